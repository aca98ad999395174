#include <gtest/gtest.h>

#include "CanvasFixture.hpp"
#include "engine/canvas/ContentSizeFitter.hpp"
#include "engine/canvas/GridLayoutGroup.hpp"
#include "engine/canvas/HorizontalLayoutGroup.hpp"
#include "engine/canvas/LayoutElement.hpp"
#include "engine/canvas/VerticalLayoutGroup.hpp"

using namespace engine;
using canvas_test::CanvasTest;

namespace {

// Left edge and top edge of a child, measured from its parent's left and top edges (down is
// positive), which is how layout groups think.
Vec2 FromTopLeft(const RectTransform& child) {
    const UiRect parent = child.ParentRect()->Rect();
    const Vec3 local = child.LocalPosition();
    const UiRect own = child.Rect();
    return Vec2(local.x + own.XMin() - parent.XMin(), parent.YMax() - (local.y + own.YMax()));
}

LayoutElement& Prefer(RectTransform& rt, float width, float minWidth = -1) {
    auto& le = rt.GetGameObject().AddComponent<LayoutElement>();
    le.SetPreferredWidth(width);
    le.SetMinWidth(minWidth);
    return le;
}

}  // namespace

TEST_F(CanvasTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    RectTransform& row = Element("Row", root, {0, 0}, {500, 100});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetPadding({10, 10, 5, 5});
    group.SetSpacing(20);
    group.SetChildControlWidth(false);
    group.SetChildControlHeight(false);
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    RectTransform& a = Element("A", &row, {0, 0}, {50, 30});
    RectTransform& b = Element("B", &row, {0, 0}, {60, 40});
    RectTransform& c = Element("C", &row, {0, 0}, {70, 20});
    Canvases().ForceUpdateCanvases();

    EXPECT_EQ(FromTopLeft(a), Vec2(10, 5));
    EXPECT_EQ(FromTopLeft(b), Vec2(80, 5));
    EXPECT_EQ(FromTopLeft(c), Vec2(160, 5));
    EXPECT_EQ(b.Size(), Vec2(60, 40));  // sizes left alone

    // Centred: the 240 px the row needs sit in the middle of 500, each child centred in 90.
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    Canvases().ForceUpdateCanvases();
    EXPECT_EQ(FromTopLeft(a), Vec2(140, 35));
    EXPECT_EQ(FromTopLeft(b), Vec2(210, 30));
    EXPECT_EQ(FromTopLeft(c), Vec2(290, 40));

    // The group reports what it needs, for a parent layout or a size fitter.
    const LayoutValues v = group.GetLayoutValues(0);
    EXPECT_FLOAT_EQ(v.min, 240);
    EXPECT_FLOAT_EQ(v.preferred, 240);
    EXPECT_FLOAT_EQ(group.GetLayoutValues(1).preferred, 50);
}

TEST_F(CanvasTest, HorizontalGroupSharesSpaceByFlexibleAndShrinksTowardsMinimum) {
    RectTransform& row = Element("Row", root, {0, 0}, {500, 100});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetSpacing(10);
    RectTransform& a = Element("A", &row, {0, 0}, {1, 1});
    RectTransform& b = Element("B", &row, {0, 0}, {1, 1});
    RectTransform& c = Element("C", &row, {0, 0}, {1, 1});
    for (RectTransform* rt : {&a, &b, &c}) Prefer(*rt, 100, 40);
    Canvases().ForceUpdateCanvases();

    // Control size and force expand: 180 px of surplus, 60 each.
    EXPECT_EQ(a.Size(), Vec2(160, 100));
    EXPECT_EQ(FromTopLeft(b), Vec2(170, 0));
    EXPECT_EQ(FromTopLeft(c), Vec2(340, 0));

    c.GetGameObject().GetComponent<LayoutElement>()->SetFlexibleWidth(2);
    Canvases().ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(a.Size().x, 145);
    EXPECT_FLOAT_EQ(c.Size().x, 190);

    // Less room than preferred: each child goes a third of the way from 40 to 100.
    row.SetSizeDelta({200, 100});
    Canvases().ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(a.Size().x, 60);
    EXPECT_FLOAT_EQ(FromTopLeft(c).x, 140);
}

TEST_F(CanvasTest, GridFillsRowsFromTheStartCorner) {
    RectTransform& gridRect = Element("Grid", root, {0, 0}, {320, 400});
    auto& grid = gridRect.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.SetPadding({10, 10, 10, 10});
    grid.SetCellSize({100, 50});
    grid.SetSpacing({5, 5});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&Element("Cell" + std::to_string(i), &gridRect, {0, 0}, {1, 1}));
    Canvases().ForceUpdateCanvases();

    // Two columns fit in 300 px: (100 + 5) x 2 - 5.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(FromTopLeft(*cells[i]), Vec2(10 + 105 * (i % 2), 10 + 55 * (i / 2))) << i;
        EXPECT_EQ(cells[i]->Size(), Vec2(100, 50)) << i;
    }
    EXPECT_FLOAT_EQ(grid.GetLayoutValues(1).preferred, 10 + 55 * 3 - 5 + 10);

    // Three fixed columns, from the upper right, centred as a block.
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    grid.SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    grid.SetChildAlignment(TextAnchor::MiddleCenter);
    Canvases().ForceUpdateCanvases();
    const float left = 10 + (320 - 20 - 310) * 0.5f;  // the block is wider than the padded width
    const float top = 10 + (400 - 20 - 105) * 0.5f;
    EXPECT_EQ(FromTopLeft(*cells[0]), Vec2(left + 210, top));
    EXPECT_EQ(FromTopLeft(*cells[2]), Vec2(left, top));
    EXPECT_EQ(FromTopLeft(*cells[3]), Vec2(left + 210, top + 55));
}

TEST_F(CanvasTest, SizeFitterGrowsAColumnToItsChildren) {
    RectTransform& list = Element("List", root, {0, 0}, {300, 10}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    auto& column = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    column.SetPadding({0, 0, 20, 20});
    column.SetSpacing(10);
    column.SetChildForceExpandHeight(false);
    list.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) {
        RectTransform& item = Element("Item" + std::to_string(i), &list, {0, 0}, {1, 1});
        item.GetGameObject().AddComponent<LayoutElement>().SetPreferredHeight(100);
    }
    Canvases().ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(list.Size().y, 20 + 300 + 20 + 20);
    EXPECT_EQ(FromTopLeft(*static_cast<RectTransform*>(list.GetChild(2))), Vec2(0, 20 + 2 * 110));
    EXPECT_FLOAT_EQ(static_cast<RectTransform*>(list.GetChild(0))->Size().x, 300);  // expanded across
}

TEST_F(CanvasTest, LayoutLeavesAMovedChildAloneUntilTheGroupChanges) {
    RectTransform& row = Element("Row", root, {0, 0}, {500, 100});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    RectTransform& a = Element("A", &row, {0, 0}, {1, 1});
    Element("B", &row, {0, 0}, {1, 1});
    Canvases().ForceUpdateCanvases();
    const Vec2 placed = a.AnchoredPosition();

    // A bounce animation on a laid-out child is not undone every frame...
    a.SetAnchoredPosition(placed + Vec2(0, 30));
    Frames(2);
    EXPECT_EQ(a.AnchoredPosition(), placed + Vec2(0, 30));
    // ...but a change to the group lays everything out again.
    group.SetSpacing(10);
    Frames(1);
    EXPECT_EQ(a.AnchoredPosition().y, placed.y);
}
