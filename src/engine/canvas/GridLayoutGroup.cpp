/*
 * Works out how much room a grid of equal cells asks for, and puts the children into their cells.
 * The horizontal pass only sets anchors and sizes; the vertical pass computes both coordinates, so
 * it has to come second, once width and height are settled. In flexible mode the rows asked for
 * depend on the current width, so the width must also be final before the vertical layout values
 * are read.
 */
#include "engine/canvas/GridLayoutGroup.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "engine/canvas/RectTransform.hpp"

namespace engine {

// Appends the settings as raw 32-bit words, floats bit for bit. The three enums share one word,
// four bits apart, so the corner and axis values must stay below 16: LowerRight, Vertical and
// FixedRowCount give 3 + 16 + 512 = 531.
void GridLayoutGroup::AppendSettings(std::vector<std::uint32_t>& out) const {
    for (float f : {m_CellSize.x, m_CellSize.y, m_Spacing.x, m_Spacing.y})
        out.push_back(std::bit_cast<std::uint32_t>(f));
    out.push_back(static_cast<std::uint32_t>(m_StartCorner) | static_cast<std::uint32_t>(m_StartAxis) << 4 |
                  static_cast<std::uint32_t>(m_Constraint) << 8);
    out.push_back(static_cast<std::uint32_t>(m_ConstraintCount));
}

LayoutValues GridLayoutGroup::GetLayoutValues(int axis) const {
    const RectOffset pad = Padding();
    const int count = RectChildCount();
    if (axis == 0) {
        int minColumns = 0, preferredColumns = 0;
        if (m_Constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = m_ConstraintCount;
        } else if (m_Constraint == Constraint::FixedRowCount) {
            // Rounds up to whole columns; the 0.001 keeps float error from adding one when the
            // division is exact. With 3 rows, 7 children need 3 columns and 6 need 2.
            minColumns = preferredColumns = static_cast<int>(
                std::ceil(static_cast<float>(count) / static_cast<float>(m_ConstraintCount) - 0.001f));
        } else {
            // A flexible grid can shrink to one column but prefers a roughly square block: 10
            // children ask for 4 columns.
            minColumns = 1;
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        // Each step includes a spacing, and the last cell has none after it, so one is taken off:
        // 3 columns of 100 with spacing 10 take 320.
        const float step = m_CellSize.x + m_Spacing.x;
        return LayoutValues{pad.Horizontal() + step * static_cast<float>(minColumns) - m_Spacing.x,
                            pad.Horizontal() + step * static_cast<float>(preferredColumns) - m_Spacing.x, -1};
    }
    int minRows = 0;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(
            std::ceil(static_cast<float>(count) / static_cast<float>(m_ConstraintCount) - 0.001f));
    } else if (m_Constraint == Constraint::FixedRowCount) {
        minRows = m_ConstraintCount;
    } else {
        const float width = GetRectTransform().Size().x;
        // The extra spacing makes up for the last cell having none: a width of 320 without padding
        // fits (320 + 10) / 110 = 3 cells. At least one column is counted even when the width is
        // too small for a cell.
        const int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - pad.Horizontal() + m_Spacing.x + 0.001f) /
                                                    (m_CellSize.x + m_Spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
    }
    const float space =
        pad.Vertical() + (m_CellSize.y + m_Spacing.y) * static_cast<float>(minRows) - m_Spacing.y;
    return LayoutValues{space, space, -1};
}

void GridLayoutGroup::SetLayoutAlongAxis(int axis) {
    const std::vector<RectTransform*> children = RectChildren();
    if (axis == 0) {
        // Cell sizes first; positions need both axes and are set with the vertical pass.
        for (RectTransform* child : children) {
            // With both anchors on the top-left point, the size delta is the child's whole size,
            // whatever the parent measures.
            const Vec2 up(0, 1);
            if (child->AnchorMin() != up || child->AnchorMax() != up) child->SetAnchors(up, up);
            child->SetSizeDelta(m_CellSize);
        }
        return;
    }
    const RectOffset pad = Padding();
    const Vec2 size = GetRectTransform().Size();
    const int count = static_cast<int>(children.size());
    // The clamps below need an upper bound of at least 1, so an empty grid must leave here.
    if (count == 0) return;
    int cellCountX = 1, cellCountY = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cellCountX = m_ConstraintCount;
        // Whole-number rounding up: 7 children in 3 columns make 2 full rows and 1 more. A count
        // that fits in one row keeps the initial 1.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        cellCountY = m_ConstraintCount;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A step of zero or less cannot be divided by, so the line is treated as endless; the
        // clamps below bring the count back to the number of children.
        cellCountX =
            m_CellSize.x + m_Spacing.x <= 0
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor((size.x - pad.Horizontal() + m_Spacing.x + 0.001f) /
                                                          (m_CellSize.x + m_Spacing.x))));
        cellCountY =
            m_CellSize.y + m_Spacing.y <= 0
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor((size.y - pad.Vertical() + m_Spacing.y + 0.001f) /
                                                          (m_CellSize.y + m_Spacing.y))));
    }
    // Relies on the order of the Corner values: odd ones are on the right, and those from 2 up are
    // at the bottom.
    const int cornerX = static_cast<int>(m_StartCorner) % 2;
    const int cornerY = static_cast<int>(m_StartCorner) / 2;
    // The main axis count decides where a line wraps; actualX and actualY are the extent of the
    // block, used for alignment and mirroring. Five children, 3 to a row with room for 2 rows,
    // give a block of 3 by 2.
    int cellsPerMainAxis = 0, actualX = 0, actualY = 0;
    if (m_StartAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(
            cellCountY, 1,
            static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(
            cellCountX, 1,
            static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    }
    const Vec2 required(
        static_cast<float>(actualX) * m_CellSize.x + static_cast<float>(actualX - 1) * m_Spacing.x,
        static_cast<float>(actualY) * m_CellSize.y + static_cast<float>(actualY - 1) * m_Spacing.y);
    const Vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int posX = 0, posY = 0;
        if (m_StartAxis == Axis::Horizontal) {
            // With 3 to a row, child 4 goes to column 1 of row 1, counting from 0.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors within the block rather than the rectangle, so alignment still holds: in 3
        // columns, column 0 becomes 2.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(posX),
                          m_CellSize.x);
        SetChildAlongAxis(child, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(posY),
                          m_CellSize.y);
    }
}

}  // namespace engine
