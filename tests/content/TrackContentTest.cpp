/*
 * Builds the track templates anew for each test and checks what the race reads from them:
 * components, child objects, kind flags, joints, lengths and mesh heights. SetUp fills t, and the
 * tests reach a piece's data through Tube(), which goes from the template object to its
 * TubeSceneController. Middle pieces are picked from t.middle by the content::Piece constants, and
 * the fixed level layouts are lists of the same indices, so the order of that list is part of what
 * is checked. The pieces are examined as templates; no scene is loaded and no race is run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/TrackContent.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/spline/TubeGenerator.hpp"
#include "race/track/TubeSceneController.hpp"
#include "support/EngineFixture.hpp"

using content::Piece::Count;

class TrackContentTest : public testing_support::EngineTest {
protected:
    // The base set-up comes first, because the templates are built in the engine it provides.
    void SetUp() override {
        EngineTest::SetUp();
        t = content::BuildTrackTemplates(E());
    }
    // Dereferences without a check, so it may be used just on objects that carry a
    // TubeSceneController, as the start, finish and middle pieces do.
    static TubeSceneController& Tube(const engine::Ref<engine::GameObject>& go) {
        return *go->GetComponent<TubeSceneController>();
    }
    // Adds the start piece and the listed middle pieces, counting a repeated index each time: {0,
    // 0, 1} gives start + twice piece 0 + piece 1. The finish is not included. An index outside
    // the list makes at() throw, which fails the test instead of reading past the end.
    float LayoutLength(const std::vector<int>& layout) {
        float sum = Tube(t.start).m_Length;
        for (int i : layout) sum += Tube(t.middle.at(i)).m_Length;
        return sum;
    }
    content::TrackTemplates t;
};

TEST_F(TrackContentTest, EveryPieceHasItsSplineTubeWallAndVolumes) {
    // A copy is extended, so t.middle itself keeps its size and its indices.
    std::vector<engine::Ref<engine::GameObject>> all = t.middle;
    all.push_back(t.start);
    all.push_back(t.finish);
    for (const auto& go : all) {
        SCOPED_TRACE(go->Name());
        ASSERT_TRUE(go->IsTemplate());
        TubeSceneController& tube = Tube(go);
        ASSERT_TRUE(tube.splineComputer);
        EXPECT_GT(tube.m_Length, 20.0f);
        ASSERT_TRUE(tube.meshRenderer);
        EXPECT_TRUE(tube.meshRenderer->GetMesh());
        // The wall's collider sits on a child object with its own tag, not on the piece, so it is
        // looked up by the child's name. The asserts stop the test before a missing child or
        // collider is dereferenced.
        auto* wall = go->GetTransform().Find("TubeCollider");
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->GetGameObject().Tag(), "tube");
        auto* mesh = wall->GetGameObject().GetComponent<engine::MeshCollider>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->GetMesh());
        EXPECT_FALSE(mesh->IsTrigger()) << "the wall is what the riding and landing rays hit";
        EXPECT_FLOAT_EQ(tube.tubeRadius, content::kTubeRadius);
        // Only the cut tube throws racers out.
        EXPECT_EQ(go->GetTransform().Find("TubeExit") != nullptr, tube.isCutTube);
    }
    EXPECT_TRUE(Tube(t.start).isFirstScene);
    EXPECT_TRUE(Tube(t.finish).isFinishScene);
    EXPECT_NE(t.finish->GetTransform().Find("Pool"), nullptr);
}

TEST_F(TrackContentTest, MiddlePiecesCoverEveryKindTheRaceTellsApart) {
    // This has to be an assert: the loop and the lines after it index the list without a bounds
    // check.
    ASSERT_EQ(t.middle.size(), static_cast<std::size_t>(Count));
    // A piece's place in the list must equal its own index, so that a number in a layout, a Piece
    // constant and TubeSceneIndex all mean the same piece.
    for (int i = 0; i < Count; ++i) EXPECT_EQ(Tube(t.middle[i]).TubeSceneIndex, i);
    EXPECT_TRUE(Tube(t.middle[content::Piece::Spiral360]).is360Tube);
    EXPECT_TRUE(Tube(t.middle[content::Piece::Booster]).IsBooster());
    EXPECT_TRUE(Tube(t.middle[content::Piece::Brake]).IsBrake());
    EXPECT_FALSE(Tube(t.middle[content::Piece::SnakeLeft]).IsForward());

    TubeSceneController& cut = Tube(t.middle[content::Piece::CutTube]);
    EXPECT_TRUE(cut.isCutTube);
    // The connector must be set before the gap is measured. The ride's end is taken at spline
    // position 0 because this piece is ridden from 1 down to 0.
    ASSERT_TRUE(cut.useConnector && cut.connectorTransform);
    // The next piece starts across a gap: away from where the ride along the piece ends.
    const engine::Vec3 rideEnd = cut.splineComputer->EvaluatePosition(0);
    EXPECT_GT(engine::Vector3f::Distance(rideEnd, cut.GetLastPointPos()), 8.0f);

    EXPECT_EQ(t.tubeMaterials.size(), 5u);
    EXPECT_EQ(t.polishedTubeMaterials.size(), 5u);
    EXPECT_TRUE(Tube(t.middle[content::Piece::Booster]).fixedMaterial);
}

TEST_F(TrackContentTest, PiecesEndLevelSoTheNextOneJoinsWithoutAKink) {
    // The next piece keeps only the heading of this one's exit; a pitched exit would kink.
    std::vector<engine::Ref<engine::GameObject>> all = t.middle;
    // The finish is left out, since no piece has to join onto it.
    all.push_back(t.start);
    for (const auto& go : all) {
        SCOPED_TRACE(go->Name());
        const engine::Quat exit = Tube(go).GetLastPointRotation();
        const engine::Vec3 f = engine::Quaternions::Rotate(exit, engine::Vectors::Forward);
        // The rotated forward vector has length 1, so a height under 0.02 means a pitch of less
        // than about 1.2 degrees.
        EXPECT_LT(std::fabs(f.y), 0.02f);
        // A piece that is not forward is entered at the spline's end, where the spline's direction
        // points against the ride. The half turn about the up axis turns it into the riding
        // direction, so both kinds can be held to the same rule.
        const engine::Quat entry = Tube(go).IsForward()
                                       ? Tube(go).splineComputer->EvaluateRotation(0)
                                       : Tube(go).splineComputer->EvaluateRotation(1) *
                                             engine::Quaternions::AngleAxis(180, engine::Vectors::Up);
        const engine::Vec3 fe = engine::Quaternions::Rotate(entry, engine::Vectors::Forward);
        // For a unit vector, z above 0.99 allows about 8 degrees of deviation from the forward
        // axis, sideways and in pitch together.
        EXPECT_GT(fe.z, 0.99f) << "a piece must start heading along its own forward axis";
    }
}

TEST_F(TrackContentTest, FixedLayoutsReachTheirRaceLengthsAndPatternsAreKnownCodes) {
    for (int i : t.firstLevelScene) EXPECT_TRUE(i >= 0 && i < Count);
    for (int i : t.secondLevelScene) EXPECT_TRUE(i >= 0 && i < Count);
    // The lengths cover the start and the middle pieces without the finish, so the whole track is
    // longer than the sum compared here.
    EXPECT_GE(LayoutLength(t.firstLevelScene), 400.0f);
    EXPECT_GE(LayoutLength(t.secondLevelScene), 1200.0f);
    EXPECT_FALSE(t.levelPatterns.empty());
    EXPECT_FALSE(t.levelPatterns360.empty());
}

TEST_F(TrackContentTest, SlidesAreOpenChannelsDrawnAndRiddenAlikeAndTheSpiralIsClosed) {
    // Starts far below any piece, so a mesh without vertices returns -1e9 and fails the comparison
    // with the rim.
    auto highest = [](const engine::Mesh& m) {
        float y = -1e9f;
        for (const auto& p : m.positions) y = std::max(y, p.y);
        return y;
    };
    const auto& straight = t.middle[content::Piece::Straight];
    const auto* drawn = Tube(straight).meshRenderer->GetMesh().get();
    const auto* wall =
        straight->GetTransform().Find("TubeCollider")->GetGameObject().GetComponent<engine::MeshCollider>();
    ASSERT_NE(drawn, nullptr);
    // The rider's camera, above the centre line, sees over the drawn walls, and the wall racers
    // ride and land on ends at the same rim: half the tube's radius above the centre line.
    const float rim = -content::kTubeRadius * std::cos(content::kSlideArcDegrees / 2 * engine::Mathf::Deg2Rad);
    // The channel's arc is centred on the tube's lowest point, so its edges lie half the arc away
    // from it, at -radius x cos(half arc). With 120 degrees to each side the cosine is -0.5 and
    // the rim comes out at +0.5 x radius. Drawn mesh and wall are compared with the same height,
    // because a difference would let racers ride on something they cannot see.
    EXPECT_NEAR(highest(*drawn), rim, 0.05f);  // the piece slopes a little
    EXPECT_NEAR(highest(*wall->GetMesh()), rim, 0.05f);
    EXPECT_EQ(Tube(straight).drawnArcDegrees, content::kSlideArcDegrees);

    const auto& spiral = t.middle[content::Piece::Spiral360];
    // The closed spiral draws the mesh of its own TubeGenerator, the full circle, where a slide is
    // drawn with part of the arc left out.
    EXPECT_EQ(Tube(spiral).meshRenderer->GetMesh(), spiral->GetComponent<engine::TubeGenerator>()->GetMesh());
    EXPECT_EQ(Tube(spiral).drawnArcDegrees, 360);
}
