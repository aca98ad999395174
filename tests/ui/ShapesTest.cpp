// Procedural circles, arcs and the index lists behind them.
#include <gtest/gtest.h>

#include <numbers>

#include "UiFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/DrawUtils.hpp"
#include "ui/ProceduralShapes.hpp"
#include "ui/ShapeTopology.hpp"

using engine::Vec2;
using engine::Vec3;

namespace {

// Compares generated vertices and index lists with values worked out by hand. The index builders
// run first as plain functions; the circle's fan then shows the same pattern. The fixture puts a
// circle or an arc on a canvas object, and each GenerateMesh call reflects the fields as they
// stand at that moment, so tests change a field and generate again. The last test draws into a
// bare buffer with no canvas. Positions are compared within a tolerance, indices exactly.
TEST(ShapeTopologyTest, FanStripAndQuadIndices) {
    EXPECT_EQ(ShapeTopology::TringleFan(3), (std::vector<int>{0, 2, 1, 0, 3, 2, 0, 4, 3}));
    EXPECT_EQ(ShapeTopology::TringleStrip(3), (std::vector<int>{0, 1, 2, 1, 3, 2, 2, 3, 4}));
    EXPECT_EQ(ShapeTopology::TriangleQuad(2), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    // The 9 already in the list must survive: the builder appends. Two triangles starting at
    // vertex 10 give 10, 11, 12 and then 11, 13, 12, the second one swapped to keep the winding.
    std::vector<int> strip{9};
    ShapeTopology::BuildTriangleStrip(2, 10, strip);
    EXPECT_EQ(strip, (std::vector<int>{9, 10, 11, 12, 11, 13, 12}));
    for (int bad : {0, -5}) {
        EXPECT_TRUE(ShapeTopology::TringleFan(bad).empty());
        EXPECT_TRUE(ShapeTopology::TringleStrip(bad).empty());
        EXPECT_TRUE(ShapeTopology::TriangleQuad(bad).empty());
    }
}

class ShapesTest : public ui_test::UiTest {
protected:
    // The new object owns the component, so the reference is good only while that object lives.
    // Size and pivot are set before the component is added.
    template <class G>
    G& Make(Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        engine::GameObject& obj = engine::CreateUiObject(E(), "Shape", CanvasT());
        auto& rt = static_cast<engine::RectTransform&>(obj.GetTransform());
        rt.SetSizeDelta(size);
        rt.SetPivot(pivot);
        return obj.AddComponent<G>();
    }
    static void ExpectAt(const engine::UiVertex& v, Vec2 p) {
        EXPECT_NEAR(v.position.x, p.x, 1e-3f);
        EXPECT_NEAR(v.position.y, p.y, 1e-3f);
    }
};

TEST_F(ShapesTest, CircleFanWithItsFadingFringe) {
    auto& circle = Make<UICircle>({100, 50});
    circle.Sides = 4;
    circle._antialias = false;
    engine::VertexBuffer plain = circle.GenerateMesh();
    // Four sides need six vertices: the centre plus five rim points, the last repeating the first
    // to close the fan. The 100 x 50 rect gives radii of 50 and 25, hence an ellipse.
    ASSERT_EQ(plain.CurrentVertCount(), 6);
    const std::vector<Vec2> rim{{0, 0}, {50, 0}, {0, 25}, {-50, 0}, {0, -25}, {50, 0}};
    for (int i = 0; i < 6; ++i) ExpectAt(plain.Vertices()[static_cast<std::size_t>(i)], rim[static_cast<std::size_t>(i)]);
    EXPECT_EQ(plain.Indices(), (std::vector<int>{0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 5, 4}));

    circle._antialias = true;
    engine::VertexBuffer soft = circle.GenerateMesh();
    ASSERT_EQ(soft.CurrentVertCount(), 11);
    // The fringe adds five vertices and four quads: 12 fan indices plus 4 x 6 makes 36.
    EXPECT_EQ(soft.CurrentIndexCount(), 12 + 8 * 3);
    // Each fringe point lies one unit outside its rim point on the same axis, so 50 becomes 51 and
    // 25 becomes 26. Alpha 0 there makes the edge fade out.
    const std::vector<Vec2> fringe{{51, 0}, {0, 26}, {-51, 0}, {0, -26}, {51, 0}};
    for (int k = 0; k < 5; ++k) {
        const auto& v = soft.Vertices()[static_cast<std::size_t>(6 + k)];
        ExpectAt(v, fringe[static_cast<std::size_t>(k)]);
        EXPECT_EQ(v.color.a, 0);
    }
    // First fringe quad: (1, 2, 6) and (2, 7, 6).
    EXPECT_EQ(std::vector<int>(soft.Indices().begin() + 12, soft.Indices().begin() + 18),
              (std::vector<int>{1, 2, 6, 2, 7, 6}));
}

TEST_F(ShapesTest, CircleEdgeCases) {
    auto& corner = Make<UICircle>({200, 200}, {0, 0});
    // With the pivot in the corner, the middle of a 200 x 200 rect is at (100, 100), and the fan's
    // centre must follow it.
    ExpectAt(corner.GenerateMesh().Vertices()[0], {100, 100});

    corner.SetColor({1, 1, 1, 0});
    EXPECT_EQ(corner.GenerateMesh().CurrentVertCount(), 4) << "the transparent default quad stays";

    // Alpha has to be back before the bad side counts are tried, or the transparent case would
    // return its four vertices instead of none.
    corner.SetColor({1, 1, 1, 1});
    for (int bad : {0, -3}) {
        corner.Sides = bad;
        engine::VertexBuffer vb = corner.GenerateMesh();
        EXPECT_EQ(vb.CurrentVertCount(), 0);
        EXPECT_EQ(vb.CurrentIndexCount(), 0);
    }
}

TEST_F(ShapesTest, ArcRunsFromToBackToFromWithCentreAndRimColours) {
    auto& arc = Make<UIArc>({300, 300});
    arc.Radius = 200;
    arc.centreColor = {1, 0, 0, 1};
    arc.edgeColor = {0, 0, 1, 0.5f};
    engine::VertexBuffer vb = arc.GenerateMesh();
    // Centre plus 11 rim points, so 10 triangles and 30 indices. Radius 200 puts the rim 100 from
    // the centre: it acts as a diameter, and the 300 wide rect does not stretch it.
    ASSERT_EQ(vb.CurrentVertCount(), 12);
    EXPECT_EQ(vb.CurrentIndexCount(), 30);
    ExpectAt(vb.Vertices()[1], {0, 100});
    ExpectAt(vb.Vertices()[11], {100, 0});
    EXPECT_EQ(vb.Vertices()[0].color, (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(vb.Vertices()[5].color, (engine::Color32{0, 0, 255, 128})) << "0.5 x 255 rounds half to even";

    arc.From = 0;
    arc.To = 2 * std::numbers::pi_v<float>;
    // Over a full turn the first and last rim points coincide but stay separate vertices.
    vb = arc.GenerateMesh();
    ExpectAt(vb.Vertices()[1], {100, 0});
    ExpectAt(vb.Vertices()[11], {100, 0});
}

TEST(DrawUtilsTest, RingBandAndPolyline) {
    engine::VertexBuffer vb;
    DrawUtils::DrawCone(vb, {0, 0}, {10, 10}, 2, 0, std::numbers::pi_v<float> / 2, 2, {1, 1, 1, 1});
    ASSERT_EQ(vb.CurrentVertCount(), 6);
    // Vertices come in outer and inner pairs, so index 1 is on the inner edge: 10 - 2 = 8. Its uv
    // follows the same ratio, 8 / 10, around the middle 0.5.
    EXPECT_NEAR(vb.Vertices()[1].position.x, 8.0f, 1e-4f);
    EXPECT_NEAR(vb.Vertices()[1].uv0.x, 0.5f + 0.5f * 0.8f, 1e-5f);
    EXPECT_EQ(vb.CurrentIndexCount(), 12);
    DrawUtils::DrawCone(vb, {0, 0}, {0, 0}, 2, 0, 1, 2, {1, 1, 1, 1});  // zero radius: no NaN
    for (const auto& v : vb.Vertices()) EXPECT_FALSE(std::isnan(v.uv0.x));

    const std::vector<Vec2> line{{0, 0}, {10, 0}, {20, 0}};
    DrawUtils::DrawLine(vb, line, 3, {1, 1, 1, 1});
    // Three points give two vertices each. The ring's vertices are gone, so DrawLine replaces what
    // the buffer held; a single point therefore leaves it empty.
    ASSERT_EQ(vb.CurrentVertCount(), 6);
    EXPECT_NEAR(vb.Vertices()[1].position.y, 3.0f, 1e-5f) << "the band lies left of the direction";
    EXPECT_EQ(vb.CurrentIndexCount(), 4 * 3);
    const std::vector<Vec2> one{{0, 0}};
    DrawUtils::DrawLine(vb, one, 3, {1, 1, 1, 1});
    EXPECT_EQ(vb.CurrentVertCount(), 0);
}

}  // namespace
