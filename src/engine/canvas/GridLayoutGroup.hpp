#pragma once
// Lays its children out in a grid of equal cells: cells fill along the start axis from the
// start corner, wrapping into the next row (or column); the number of columns comes from the
// width (flexible), or is fixed, or follows from a fixed number of rows. The whole block of
// cells is aligned by the child alignment inside the padded rectangle.
#include "engine/canvas/LayoutGroup.hpp"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Vec2 CellSize() const { return m_CellSize; }
    void SetCellSize(Vec2 s) { m_CellSize = s; }
    Vec2 Spacing() const { return m_Spacing; }
    void SetSpacing(Vec2 s) { m_Spacing = s; }
    Corner StartCorner() const { return m_StartCorner; }
    void SetStartCorner(Corner c) { m_StartCorner = c; }
    Axis StartAxis() const { return m_StartAxis; }
    void SetStartAxis(Axis a) { m_StartAxis = a; }
    Constraint GetConstraint() const { return m_Constraint; }
    void SetConstraint(Constraint c) { m_Constraint = c; }
    int ConstraintCount() const { return m_ConstraintCount; }
    void SetConstraintCount(int n) { m_ConstraintCount = n < 1 ? 1 : n; }

    LayoutValues GetLayoutValues(int axis) const override;

protected:
    void SetLayoutAlongAxis(int axis) override;
    void AppendSettings(std::vector<std::uint32_t>& out) const override;

private:
    Vec2 m_CellSize{100, 100};
    Vec2 m_Spacing{0, 0};
    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
};

}  // namespace engine
