/*
 * Checks the mapping between metres along a built track and a place on its pieces, in both
 * directions. One test compares the index of starts and lengths with the placed tubes, one sends
 * distances through Locate and back through DistanceOf, and one feeds in values that are not
 * finite. Finite distances off either end are clamped by Locate, while infinities and NaN are
 * refused. Every test starts from the layout the fixture builds in SetUp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/TrackFixture.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/TrackQuery.hpp"

using engine::Vec3;

class TrackQueryTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        // Race 1's layout has backward pieces, the spiral and cut tubes.
        Build(1, 1200, false);
    }
    // Looked up afresh on each call, so a test that calls Build again reads the new track.
    const TrackQuery& track() { return *rig.levels->Track(); }
    std::vector<engine::Ref<TubeSceneController>>& tubes() { return gen().Tubes(); }
    // Gives -1 when every piece runs forward, so callers must check the result before indexing
    // with it.
    int FirstBackward() {
        for (int i = 0; i < static_cast<int>(tubes().size()); ++i)
            if (!tubes()[i]->IsForward()) return i;
        return -1;
    }
};

TEST_F(TrackQueryTest, PieceStartsAreKeptAsTheTrackIsBuilt) {
    ASSERT_EQ(track().PieceCount(), static_cast<int>(tubes().size()));
    float sum = 0;
    // The sum grows after the checks, so it holds the lengths before piece i: lengths 10 and 20
    // give starts 0 and 10.
    for (int i = 0; i < track().PieceCount(); ++i) {
        EXPECT_FLOAT_EQ(track().PieceStart(i), sum);
        EXPECT_FLOAT_EQ(track().PieceLength(i), tubes()[i]->m_Length);
        sum += tubes()[i]->m_Length;
    }
    EXPECT_FLOAT_EQ(track().TotalLength(), gen().SpawnedSceneLength());
    // The index one past the last piece is valid here and gives the end of the track.
    EXPECT_FLOAT_EQ(track().PieceStart(track().PieceCount()), track().TotalLength());

    // A new race rebuilds the index with its own pieces.
    Build(3, 2000, true);
    EXPECT_EQ(track().PieceCount(), static_cast<int>(tubes().size()));
    EXPECT_FLOAT_EQ(track().TotalLength(), gen().SpawnedSceneLength());
}

TEST_F(TrackQueryTest, DistanceGivesPiecePercentAndTheTubeThereAndBack) {
    const int back = FirstBackward();
    // Rules out -1, and piece 0 as well.
    ASSERT_GT(back, 0);
    const int last = track().PieceCount() - 1;
    struct Case {
        const char* what;
        float distance;
        int piece;
        float percent;
    };
    // Percent follows the spline, distance follows the ride. On a backward piece 40 m long, 10 m
    // in is percent 1 - 0.25 = 0.75. The zeros at the first two starts and the 1 at the end hold
    // because those pieces run forward.
    const Case cases[] = {
        {"start", 0, 0, 0},
        {"before the start is the start", -30, 0, 0},
        {"a joint belongs to the later piece", track().PieceStart(1), 1, 0},
        {"a quarter into a backward piece", track().PieceStart(back) + 0.25f * track().PieceLength(back),
         back, 0.75f},
        {"the end of the track", track().TotalLength(), last, 1},
        {"past the end is the end", track().TotalLength() + 50, last, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackPoint p;
        ASSERT_TRUE(track().Locate(c.distance, p));
        EXPECT_EQ(p.pieceIndex, c.piece);
        EXPECT_NEAR(p.percent, c.percent, 1e-4f);
        // Taken from the expected piece, so a wrong index from Locate can't choose the tube it is
        // judged against.
        const TubeSceneController& tube = *tubes()[c.piece];
        EXPECT_LT(engine::Vector3f::Distance(p.position, tube.splineComputer->EvaluatePosition(c.percent)),
                  1e-2f);
        // Forward is the way a racer travels, even on a piece ridden backwards.
        const float ahead =
            tube.IsForward() ? std::min(c.percent + 0.01f, 1.0f) : std::max(c.percent - 0.01f, 0.0f);
        // At percent 0.75 backward, ahead is 0.74 and behind 0.76. At a spline end one of the two
        // is clamped, which still leaves a step of 0.01 to normalize.
        const float behind =
            tube.IsForward() ? std::max(c.percent - 0.01f, 0.0f) : std::min(c.percent + 0.01f, 1.0f);
        const Vec3 travel =
            tube.splineComputer->EvaluatePosition(ahead) - tube.splineComputer->EvaluatePosition(behind);
        EXPECT_GT(glm::dot(p.forward, glm::normalize(travel)), 0.99f);
        EXPECT_NEAR(glm::length(p.up), 1, 1e-4f);
        EXPECT_NEAR(glm::dot(p.up, p.forward), 0, 1e-4f);
        EXPECT_FLOAT_EQ(p.tubeRadius, tube.tubeRadius);

        float back_ = 0;
        ASSERT_TRUE(track().DistanceOf(p.pieceIndex, p.percent, back_));
        // Distances off the track come back as the end they were clamped to: -30 returns 0.
        EXPECT_NEAR(back_, std::clamp(c.distance, 0.0f, track().TotalLength()), 1e-2f);
    }
    // Between its samples the query stays on the centre line (a tube is 5 m wide: centimetres
    // are nothing to a rider).
    float worst = 0;
    for (float d = 0; d < track().TotalLength(); d += 0.37f) {
        TrackPoint p;
        ASSERT_TRUE(track().Locate(d, p));
        // Evaluated at the percent Locate returned, so this measures only how far the position
        // strays from the curve, not an error in the percent.
        const Vec3 exact = tubes()[p.pieceIndex]->splineComputer->EvaluatePosition(p.percent);
        worst = std::max(worst, engine::Vector3f::Distance(p.position, exact));
    }
    EXPECT_LT(worst, 0.05f);
    EXPECT_FLOAT_EQ(tubes()[0]->tubeRadius, content::kTubeRadius);
    // The follower's rule: at the end there is no piece left to ride.
    EXPECT_EQ(track().PieceIndexAt(track().TotalLength()), -1);
}

TEST_F(TrackQueryTest, DistancesThatAreNotNumbersAreRefused) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    engine::GameObject& go = E().CreateObject("Rider");
    go.AddComponent<engine::SplineFollower>();
    auto& follower = go.AddComponent<PathFollower>();
    follower.InitFollower(0);
    // Puts the follower 5 m into piece 3 with pieces 0 to 2 passed, the state each refused move
    // below must leave intact.
    ASSERT_TRUE(follower.SetFollowOffsetDistance(track().PieceStart(3) + 5));
    const float percent = follower.splineFollower->Percent();
    for (float d : bad) {
        SCOPED_TRACE(d);
        TrackPoint p;
        p.pieceIndex = 42;
        EXPECT_FALSE(track().Locate(d, p));
        EXPECT_EQ(p.pieceIndex, 42) << "a refused query writes nothing";
        EXPECT_EQ(track().PieceIndexAt(d), -1);
        float out = 7;
        // Piece 2 exists, so the refusal can only come from the percent.
        EXPECT_FALSE(track().DistanceOf(2, d, out));
        EXPECT_EQ(out, 7);

        EXPECT_FALSE(follower.SetFollowOffsetDistance(d));
        EXPECT_EQ(follower.CurrentSplineIndex, 3);
        EXPECT_FLOAT_EQ(follower.TotalPassedTubesLength, track().PieceStart(3));
        EXPECT_EQ(follower.AlreadyPassedTubeScenes.size(), 3u);
        EXPECT_FLOAT_EQ(follower.splineFollower->Percent(), percent);
    }
    float out = 0;
    // Here the percent is good and the index lies just outside either end of the valid range.
    EXPECT_FALSE(track().DistanceOf(-1, 0.5f, out));
    EXPECT_FALSE(track().DistanceOf(track().PieceCount(), 0.5f, out));
}
