// The tube swept along a spline: its rings, its mesh and its wall collider.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/TubeGenerator.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// A 90-degree turn that drops 4 m, about 24 m long.
const std::vector<Vec3> kTurn{{0, 0, 0}, {0, 0, 8}, {4, -2, 14}, {10, -4, 16}, {16, -4, 16}};

// Sweeps tubes along a bent spline and checks the result at three levels: the sampled rings, the
// mesh built from them and the wall collider made from that mesh. The tests set up the spline and
// the tube's settings first and then call Rebuild, whose return value tells whether a mesh was
// built. Pieces are mostly moved and turned away from the origin, so a mix-up of local and world
// space shows. The last test copies a finished template and expects the copy to have a working
// wall without a rebuild.
class TubeGeneratorTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(TubeGeneratorTest, RingsAreEvenlySpacedFromEndToEnd) {
    Spline s(kTurn);
    const std::vector<TubeFrame> frames = TubeGenerator::SampleFrames(s, 0.5f);
    ASSERT_GE(frames.size(), 2u);
    // The interval count is rounded up, so the real spacing never exceeds the requested one: a
    // length of 24.2 at 0.5 gives 48.4, hence 49 intervals and 50 rings.
    EXPECT_EQ(frames.size() - 1, static_cast<std::size_t>(std::ceil(s.Length() / 0.5f)));
    EXPECT_EQ(frames.front().position, kTurn.front());
    EXPECT_EQ(frames.back().position, kTurn.back());
    // The expected step is the length shared out over the intervals, not the requested 0.5. The 1%
    // tolerance leaves room for straight distances being shorter than the arc between rings.
    const float step = s.Length() / static_cast<float>(frames.size() - 1);
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_NEAR(Vector3f::Distance(frames[i].position, frames[i - 1].position), step, 0.01f * step);

    // A short spline with sharp segments still gets two rings per segment.
    Spline kink(std::vector<Vec3>{{0, 0, 0}, {0, 0, 0.3f}, {0.3f, 0, 0.3f}});
    // Spacing alone would give one interval here, as the curve is far shorter than 5. The minimum
    // of two for each of the two segments gives four intervals, so five rings.
    EXPECT_EQ(TubeGenerator::SampleFrames(kink, 5.0f).size(), 5u);
}

TEST_F(TubeGeneratorTest, MeshWrapsTheSplineAtTheRadius) {
    GameObject& piece = E().CreateObject("Piece");
    piece.GetTransform().SetPositionAndRotation({100, 5, -20}, Quaternions::Euler(0, 30, 0));
    Spline& s = piece.AddComponent<Spline>();
    s.SetSpace(SplineSpace::Local);
    s.SetPoints(kTurn);
    TubeGenerator& tube = piece.AddComponent<TubeGenerator>();
    tube.SetBuildCollider(false);
    tube.SetRadius(2.5f);
    tube.SetSides(12);
    tube.SetRingSpacing(1.0f);
    ASSERT_TRUE(tube.Rebuild());

    const auto mesh = tube.GetMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Validate(), "");
    const std::size_t rings = TubeGenerator::SampleFrames(s, 1.0f).size();
    EXPECT_EQ(mesh->VertexCount(), rings * 13);  // one extra column for the uv seam
    // Each side between neighbouring rings is a quad of two triangles: 25 rings would give 2 * 12
    // * 24 = 576.
    EXPECT_EQ(mesh->TriangleCount(), 2 * 12 * (rings - 1));

    // The mesh is in the piece's local space: back in world space every vertex lies on the
    // tube wall, and its normal faces the axis.
    for (std::size_t i = 0; i < mesh->VertexCount(); i += 7) {
        // The loop's step of 7 shares no factor with the 13 vertices of a ring, so the samples
        // wander over all columns instead of staying on one.
        const Vec3 world = piece.GetTransform().TransformPoint(mesh->positions[i]);
        const Vec3 axis = s.EvaluatePosition(s.NearestPercent(world));
        EXPECT_NEAR(Vector3f::Distance(world, axis), 2.5f, 0.02f);
        const Vec3 normal = piece.GetTransform().TransformDirection(mesh->normals[i]);
        EXPECT_GT(glm::dot(normal, glm::normalize(axis - world)), 0.98f);
    }
}

TEST_F(TubeGeneratorTest, BadSettingsAreLoggedAndKeepTheOldMesh) {
    GameObject& piece = E().CreateObject("Piece");
    TubeGenerator& tube = piece.AddComponent<TubeGenerator>();  // wakes with no spline
    // The error is expected straight after AddComponent, with no frame run in between.
    EXPECT_TRUE(LogLines().Contains(LogLevel::Error, "no spline"));
    EXPECT_FALSE(tube.GetMesh());

    Spline& s = piece.AddComponent<Spline>();
    s.SetPoints(kTurn);
    tube.SetBuildCollider(false);
    tube.SetSides(1);
    tube.SetRingSpacing(-2.0f);
    // Too few sides and a negative spacing are replaced by usable values, so the build still
    // succeeds; a zero radius, below, makes it fail.
    ASSERT_TRUE(tube.Rebuild());
    EXPECT_EQ(tube.Sides(), 3);
    EXPECT_EQ(tube.RingSpacing(), TubeGenerator::kDefaultRingSpacing);
    const auto built = tube.GetMesh();

    // Clearing the log ensures the "radius" error comes from the failed rebuild and not from
    // earlier steps.
    LogLines().Clear();
    tube.SetRadius(0.0f);
    EXPECT_FALSE(tube.Rebuild());
    EXPECT_TRUE(LogLines().Contains(LogLevel::Error, "radius"));
    EXPECT_EQ(tube.GetMesh(), built);
}

TEST_F(TubeGeneratorTest, ColliderIsTaggedAndARayFromTheAxisHitsTheWall) {
    GameObject& piece = E().CreateObject("Piece");
    piece.GetTransform().SetPositionAndRotation({-40, 12, 7}, Quaternions::Euler(0, -60, 0));
    Spline& s = piece.AddComponent<Spline>();
    s.SetSpace(SplineSpace::Local);
    s.SetPoints(kTurn);
    TubeGenerator& tube = piece.AddComponent<TubeGenerator>();
    tube.SetRadius(2.0f);
    tube.SetSides(16);
    tube.SetColliderTag("slide");
    tube.SetColliderLayer(3);
    ASSERT_TRUE(tube.Rebuild());

    GameObject* wall = tube.ColliderObject().Get();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->Tag(), "slide");
    EXPECT_EQ(wall->Layer(), 3);
    EXPECT_EQ(wall->GetTransform().Parent(), &piece.GetTransform());
    ASSERT_NE(tube.GetCollider(), nullptr);
    EXPECT_EQ(tube.GetCollider()->GetMesh(), tube.GetMesh());  // one mesh for both

    // The wall is a 16-gon between rings a metre apart: from the inscribed radius to a little
    // beyond the radius where a bend's flat quads bulge outwards.
    const float inner = 2.0f * std::cos(Mathf::PI / 16.0f) - 1e-3f;
    // With a radius of 2, hits must lie between about 1.961 and 2.02.
    const float outer = 2.0f * 1.01f;
    for (float p : {0.1f, 0.45f, 0.8f}) {
        const SplineSample at = s.Evaluate(p);
        for (float degrees : {0.0f, 70.0f, 180.0f, 250.0f}) {
            SCOPED_TRACE(testing::Message() << "percent " << p << ", " << degrees << " degrees");
            const float a = degrees * Mathf::Deg2Rad;
            // Zero degrees points down from the axis, 90 to the right and 180 up, all within the
            // plane across the tube.
            const Vec3 dir = std::cos(a) * -at.up + std::sin(a) * at.Right();
            const auto hit = Physics::Raycast(at.position, dir, 10.0f, 1u << 3);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->gameObject.Get(), wall);
            EXPECT_GE(hit->distance, inner);
            EXPECT_LE(hit->distance, outer);
            // A negative dot product means the surface faces the ray's origin, so the wall is
            // solid from the inside.
            EXPECT_LT(glm::dot(hit->normal, dir), 0.0f);
        }
    }
    // The inverted mask covers all layers but 3, so a hit would mean the wall also sits on another
    // layer.
    EXPECT_FALSE(Physics::Raycast(s.EvaluatePosition(0.5f), Vectors::Down, 10.0f, ~(1u << 3)).has_value());
}

TEST_F(TubeGeneratorTest, CopiesOfATemplateGetTheirOwnWall) {
    GameObject& model = E().CreateTemplate("Piece");
    Spline& s = model.AddComponent<Spline>();
    s.SetSpace(SplineSpace::Local);
    s.SetPoints(kTurn);
    TubeGenerator& tube = model.AddComponent<TubeGenerator>();
    tube.SetColliderTag("slide");
    ASSERT_TRUE(tube.Rebuild());

    // The copy stands 500 units along z, far from the model, so the ray below can only meet the
    // copy's own wall.
    GameObject& copy = E().Instantiate(model, {0, 0, 500}, Quaternions::Identity);
    TubeGenerator* copied = copy.GetComponent<TubeGenerator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetMesh(), tube.GetMesh());  // shared, not swept again
    GameObject* wall = copied->ColliderObject().Get();
    ASSERT_NE(wall, nullptr);
    EXPECT_NE(wall, tube.ColliderObject().Get());
    EXPECT_EQ(wall->GetTransform().Parent(), &copy.GetTransform());

    // No frame or rebuild happens after Instantiate: the copy's local spline must already evaluate
    // at its new place and its collider must already answer rays.
    const SplineSample at = copy.GetComponent<Spline>()->Evaluate(0.5f);
    const auto hit = Physics::Raycast(at.position, -at.up, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject.Get(), wall);
    // The tag was set only on the template's generator, so the copy must carry it over to its own
    // wall.
    EXPECT_EQ(hit->gameObject->Tag(), "slide");
}
