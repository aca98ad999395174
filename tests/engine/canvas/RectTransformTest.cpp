#include <gtest/gtest.h>

#include "CanvasFixture.hpp"
#include "engine/canvas/CanvasScaler.hpp"
#include "engine/canvas/SafeAreaPanel.hpp"
#include "engine/core/Engine.hpp"

using namespace engine;
using canvas_test::CanvasTest;

namespace {

void ExpectVec(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

}  // namespace

// The canvas covers 1080 x 1920 with the screen centre at the world origin, so world corners
// read as offsets from the centre.
TEST_F(CanvasTest, AnchorsPivotAndSizePlaceTheWorldCorners) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Vec3 bottomLeft, topRight;
    };
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 0}, {50, 25, 0}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-530, -940, 0}, {-430, -890, 0}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {330, 850, 0}, {530, 950, 0}},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {-520, -940, 0}, {520, 940, 0}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 120}, {-540, 810, 0}, {540, 930, 0}},
    };
    for (const Case& c : cases) {
        RectTransform& rt = Element(c.name, root, c.pos, c.size, c.anchorMin, c.anchorMax, c.pivot);
        const auto corners = rt.WorldCorners();
        ExpectVec(corners[0], c.bottomLeft, c.name);
        ExpectVec(corners[2], c.topRight, c.name);
        EXPECT_EQ(rt.AnchoredPosition(), c.pos) << c.name;
        const Vec2 size(c.topRight.x - c.bottomLeft.x, c.topRight.y - c.bottomLeft.y);
        EXPECT_EQ(rt.Size(), size) << c.name;
        EXPECT_EQ(rt.Rect().Min(), -c.pivot * size) << c.name;
    }
}

TEST_F(CanvasTest, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
    RectTransform& panel = Element("Panel", root, {0, 0}, {400, 400});
    RectTransform& badge = Element("Badge", &panel, {10, -10}, {50, 50}, {0, 1}, {0, 1}, {0, 1});
    RectTransform& fill = Element("Fill", &panel, {0, 0}, {-20, -20}, {0, 0}, {1, 1});
    ExpectVec(badge.Position(), {-190, 190, 0}, "before");

    panel.SetSizeDelta({600, 800});
    // Read through the plain transform: the stored local position was brought along.
    ExpectVec(badge.Position(), {-290, 390, 0}, "after resize");
    EXPECT_EQ(badge.AnchoredPosition(), Vec2(10, -10));
    EXPECT_EQ(fill.Size(), Vec2(580, 780));

    // A pivot change keeps the anchored position, so the panel itself moves.
    panel.SetPivot({0, 0});
    ExpectVec(panel.WorldCorners()[0], {0, 0, 0}, "pivot");
    ExpectVec(badge.Position(), {10, 790, 0}, "badge after pivot");
}

TEST_F(CanvasTest, MovesThroughThePlainTransformWin) {
    RectTransform& panel = Element("Panel", root, {0, 0}, {400, 400});
    RectTransform& item = Element("Item", &panel, {0, 0}, {50, 50}, {0, 0}, {0, 0});
    item.SetPosition({-100, -50, 0});
    EXPECT_EQ(item.AnchoredPosition(), Vec2(100, 150));

    // Reparent keeping the world pose: the anchored position is taken against the new parent.
    item.SetParent(root, true);
    ExpectVec(item.Position(), {-100, -50, 0}, "world kept");
    EXPECT_EQ(item.AnchoredPosition(), Vec2(440, 910));
    // Keeping local values instead keeps the anchored position.
    item.SetParent(&panel, false);
    EXPECT_EQ(item.AnchoredPosition(), Vec2(440, 910));
    ExpectVec(item.Position(), {240, 710, 0}, "local kept");
}

TEST_F(CanvasTest, CopiesKeepTheirAnchoredPositionUnderANewParent) {
    GameObject& tpl = E().CreateTemplate("Row");
    auto& rt = tpl.UseTransform<RectTransform>();
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({200, 100});
    rt.SetAnchoredPosition({0, -100});

    GameObject& copy = E().Instantiate(tpl, root);
    auto& crt = static_cast<RectTransform&>(copy.GetTransform());
    EXPECT_EQ(crt.AnchoredPosition(), Vec2(0, -100));
    ExpectVec(crt.WorldCorners()[1], {-100, 860, 0}, "top-left of the copy");
}

TEST_F(CanvasTest, ScreenPointsMapThroughTheCanvasScale) {
    auto& scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler.SetScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    E().GetInput().SetScreen(540, 960);
    Canvases().ForceUpdateCanvases();

    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(root->Size(), Vec2(1080, 1920));
    ExpectVec(root->WorldCorners()[2], {270, 480, 0}, "canvas corner in screen pixels");

    RectTransform& button = Element("Button", root, {100, 0}, {200, 100});
    ExpectVec(button.Position(), {50, 0, 0}, "world units are pixels");
    Vec2 local;
    ASSERT_TRUE(button.ScreenPointToLocalPoint({270 + 50 + 25, 480}, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    EXPECT_TRUE(button.ContainsScreenPoint({270 + 99, 480}));
    EXPECT_FALSE(button.ContainsScreenPoint({270 + 101, 480}));
    // Padding is in the element's own units and shrinks the area (negative grows it).
    EXPECT_FALSE(button.ContainsScreenPoint({270 + 99, 480}, {0, 0, 10, 0}));
    EXPECT_TRUE(button.ContainsScreenPoint({270 + 101, 480}, {0, 0, -10, 0}));
    EXPECT_EQ(button.ScreenRect(), (UiRect{270, 455, 100, 50}));
}

TEST_F(CanvasTest, SafeAreaPanelKeepsClearOfTheNotch) {
    RectTransform& safe = Element("Safe", root, {0, 0}, {10, 10});
    safe.GetGameObject().AddComponent<SafeAreaPanel>();
    Canvases().SetSafeArea(UiRect{0, 60, 1080, 1780});  // 60 px at the bottom, 80 at the top
    Canvases().ForceUpdateCanvases();
    ExpectVec(safe.WorldCorners()[0], {-540, -900, 0}, "bottom-left");
    ExpectVec(safe.WorldCorners()[2], {540, 880, 0}, "top-right");

    // Unset, it is the whole screen again, and follows the screen.
    Canvases().ResetSafeArea();
    E().GetInput().SetScreen(720, 1280);
    Frames(1);
    EXPECT_EQ(safe.ScreenRect(), (UiRect{0, 0, 720, 1280}));
}

TEST_F(CanvasTest, TheFramePlacesWhatChangedOutsideTheRectCalls) {
    // Each change below leaves a plain local position out of line with the anchors; the next
    // frame's update brings it back, read through the plain transform.
    RectTransform& panel = Element("Panel", root, {0, 0}, {400, 400});
    GameObject& plain = E().CreateObject("Plain", root);
    RectTransform& corner = Element("Corner", &plain.GetTransform(), {0, 0}, {10, 10}, {1, 1}, {1, 1});
    RectTransform& badge = Element("Badge", root, {0, 0}, {10, 10}, {0, 1}, {0, 1});
    RectTransform& stretch = Element("Stretch", root, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    RectTransform& edge = Element("Edge", &stretch, {0, 0}, {10, 10}, {1, 0.5f}, {1, 0.5f});
    E().Step();
    ExpectVec(corner.LocalPosition(), {0, 0, 0}, "under a plain parent");

    // A parent that turns into a rect: its rect children are placed against it from then on.
    plain.UseTransform<RectTransform>().SetSizeDelta({100, 100});
    // A reparent through the plain transform that keeps the local values.
    static_cast<Transform&>(badge).SetParent(&panel, false);
    // A stretched parent moved under a smaller one: its child's anchors read a new rectangle.
    static_cast<Transform&>(stretch).SetParent(&panel, false);

    E().Step();
    ExpectVec(corner.LocalPosition(), {50, 50, 0}, "parent became a rect");
    ExpectVec(badge.LocalPosition(), {-200, 200, 0}, "plain reparent");
    ExpectVec(edge.LocalPosition(), {200, 0, 0}, "grandparent's reparent");
}
