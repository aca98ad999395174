/*
 * Puts a path follower on a generated track and checks its bookkeeping: which piece it is on, how
 * far along that piece's spline, and how many metres lie behind it. The tests place it by
 * distance, let it ride in simulated time, or have it search for the track point nearest a rider's
 * body. Expected distances come from summing the piece lengths, so they do not depend on the
 * follower's own totals. A stub rider records the calls it gets and supplies the body position for
 * the search.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/TrackFixture.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "race/track/PathFollower.hpp"

using engine::Vec3;

namespace {
// Stands in for the racer. The counters run on through a test, so one that runs several searches
// must reset found before each; body is the point the nearest search measures from.
class RiderStub : public engine::Component, public IPathFollowerRider {
public:
    int jumps = 0, found = 0, notFound = 0;
    std::vector<bool> modes;
    Vec3 body{0, 0, 0};
    void checkFollowing360Tube(bool is360) override { modes.push_back(is360); }
    void JumpFromCutTube() override { ++jumps; }
    void NearestPositionFound() override { ++found; }
    void NearestPositionNotFound() override { ++notFound; }
    Vec3 RiderBodyPosition() const override { return body; }
};
}  // namespace

// Each test gets a fresh track with a follower initialised at distance 0, not yet moving and
// without a rider.
class PathFollowerTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        // Race 1: long, with a backward piece, the spiral and two cut tubes.
        Build(1, 1200, false);
        engine::GameObject& go = E().CreateObject("Rider");
        go.AddComponent<engine::SplineFollower>();
        follower = &go.AddComponent<PathFollower>();
        follower->InitFollower(0);
    }
    PathFollower& pf() { return *follower; }
    std::vector<engine::Ref<TubeSceneController>>& tubes() { return gen().Tubes(); }
    // Metres from the track's start to the start of piece i.
    float StartOf(int i) {
        // With lengths 30, 50 and 40, piece 2 starts at 80. Passing the number of pieces gives the
        // whole track's length.
        float a = 0;
        for (int k = 0; k < i; ++k) a += tubes()[k]->m_Length;
        return a;
    }
    // Gives -1 when no piece matches. Tests that assert a result above 0 also rule out the first
    // piece, so there is track before the one they use.
    int FirstWhere(bool (*pred)(const TubeSceneController&)) {
        for (int i = 0; i < static_cast<int>(tubes().size()); ++i)
            if (pred(*tubes()[i])) return i;
        return -1;
    }
    // Only tests that need the rider's callbacks call this. Without a rider the follower carries
    // on past a cut tube, which the ride over the whole track relies on; with one it stops there
    // and the rider jumps.
    RiderStub& AttachRider() {
        auto& rider = follower->GetGameObject().AddComponent<RiderStub>();
        follower->charController = &rider;
        return rider;
    }
    float Percent() { return follower->splineFollower->Percent(); }

    engine::Ref<PathFollower> follower;
};

TEST_F(PathFollowerTest, PlacingByDistanceFindsThePieceAndPercent) {
    const int back = FirstWhere([](const TubeSceneController& t) { return !t.IsForward(); });
    ASSERT_GT(back, 0);
    const float backLen = tubes()[back]->m_Length;
    struct Case {
        const char* what;
        float offset;
        int index;
        // Position on the spline, not the share of the piece travelled: a backward piece is ridden
        // from 1 down to 0, so a quarter of the way in is 1 - 0.25 = 0.75.
        float percent;
    };
    const Case cases[] = {
        {"start", 0, 0, 0},
        {"below the start clamps to it", -20, 0, 0},
        {"exactly on a boundary takes the later piece", StartOf(1), 1, 0},
        {"a quarter into a backward piece", StartOf(back) + 0.25f * backLen, back, 0.75f},
        {"start of a backward piece", StartOf(back), back, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(pf().SetFollowOffsetDistance(c.offset));
        EXPECT_EQ(pf().CurrentSplineIndex, c.index);
        EXPECT_NEAR(Percent(), c.percent, 1e-4f);
        // The passed length covers only the pieces before the current one; the metres ridden
        // inside it are not included.
        EXPECT_NEAR(pf().TotalPassedTubesLength, StartOf(c.index), 1e-3f);
        EXPECT_EQ(pf().AlreadyPassedTubeScenes.size(), static_cast<std::size_t>(c.index));
        EXPECT_EQ(pf().splineFollower->GetSpline(), tubes()[c.index]->splineComputer);
    }
    // A backward piece measures from its percent-1 end.
    pf().SetFollowOffsetDistance(StartOf(back) + 0.25f * backLen);
    // Follow brings FollowerDistancePassed up to date: the pieces before, plus (1 - 0.75) of this
    // one.
    pf().Follow();
    EXPECT_NEAR(pf().FollowerDistancePassed, StartOf(back) + 0.25f * backLen, 1e-2f);

    // The track's full length is already off its end, so placing there is refused, yet every piece
    // has been counted as passed by then.
    const float total = gen().SpawnedSceneLength();
    EXPECT_FALSE(pf().SetFollowOffsetDistance(total));
    EXPECT_NEAR(pf().TotalPassedTubesLength, total, 1e-2f);
}

TEST_F(PathFollowerTest, RidingTheWholeTrackCountsEveryPieceOnceAndEndsOnce) {
    int ends = 0;
    pf().SetReachedLastTubeEndCallback([&] { ++ends; });
    bool saw360 = false;
    float last = 0, biggestStep = 0;
    bool wentBack = false;
    pf().SetFollowerUpdateCallback([&] {
        const float d = pf().FollowerDistancePassed;
        if (d < last - 1e-3f) wentBack = true;
        biggestStep = std::max(biggestStep, d - last);
        last = d;
        saw360 = saw360 || pf().isFollowing360Tube;
    });
    pf().SetSpeed(40);
    pf().StartFollow();
    const float total = gen().SpawnedSceneLength();
    // Riding time at 40 m/s plus two seconds to spare: 1200 m would take 30 s, so 32 s are run.
    Seconds(total / 40 + 2);

    EXPECT_EQ(ends, 1);
    // A stray step after the end does not report it again.
    pf().Follow();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(pf().IsFollowing());
    // After the end the index is one past the last piece, so it must not be used to look up a
    // tube.
    EXPECT_EQ(pf().CurrentSplineIndex, static_cast<int>(tubes().size()));
    EXPECT_FALSE(wentBack);
    // A few frames of travel between physics steps (the step that changes piece carries the
    // overshoot over), never a piece's worth.
    EXPECT_LT(biggestStep, 4.0f);
    EXPECT_GT(last, total - 3.0f);
    EXPECT_NEAR(pf().TotalPassedTubesLength, total, 1e-2f);
    EXPECT_TRUE(saw360);
}

TEST_F(PathFollowerTest, LeavingACutTubeMakesTheRacerJumpOnce) {
    RiderStub& rider = AttachRider();
    const int cut = FirstWhere([](const TubeSceneController& t) { return t.isCutTube; });
    ASSERT_GT(cut, 0);
    // Half a metre before the cut tube's exit; at 20 m/s it is reached in 0.025 s, well inside the
    // first second.
    pf().SetFollowOffsetDistance(StartOf(cut + 1) - 0.5f);
    pf().SetSpeed(20);
    pf().StartFollow();
    Seconds(1);
    EXPECT_EQ(rider.jumps, 1);
    EXPECT_FALSE(pf().IsFollowing());
    EXPECT_EQ(pf().CurrentSplineIndex, cut + 1);
    // Another second shows that a stopped follower does not ask for the jump again.
    Seconds(1);
    EXPECT_EQ(rider.jumps, 1);
}

TEST_F(PathFollowerTest, NearestSearchFindsTheLandingPointWithoutSideEffects) {
    RiderStub& rider = AttachRider();
    const int cut = FirstWhere([](const TubeSceneController& t) { return t.isCutTube; });
    const int k = cut + 2;
    const TubeSceneController& landing = *tubes()[k];
    const float local = 0.5f;
    // Turns the share of the piece travelled into a spline percent. Both branches agree at 0.5;
    // the flip matters as soon as local is changed.
    rider.body = landing.splineComputer->EvaluatePosition(landing.IsForward() ? local : 1 - local);

    struct Case {
        const char* what;
        int from;
    };
    // From just past the landing piece (the search starts two pieces back, on the cut tube), and
    // from far ahead, where the first pass finds nothing and a later one starts over.
    for (const Case& c : {Case{"nearby", k + 1}, Case{"far ahead", k + 8}}) {
        SCOPED_TRACE(c.what);
        rider.found = 0;
        pf().SetFollowOffsetDistance(StartOf(c.from) + 1);
        pf().FindNearest();
        ASSERT_EQ(rider.found, 1);
        // The search may pass over cut tubes, but that is not riding off them, so the rider must
        // not be told to jump.
        EXPECT_EQ(rider.jumps, 0);
        EXPECT_EQ(pf().CurrentSplineIndex, k);
        EXPECT_NEAR(pf().TotalPassedTubesLength, StartOf(k), 1e-2f);
        pf().StartFollow();
        EXPECT_NEAR(pf().FollowerDistancePassed, StartOf(k) + local * landing.m_Length, 1.0f);
        pf().StopFollow();
    }

    // Far from every piece, so the search has to give up. As notFound is not reset, a count of 1
    // also shows that the two searches above reported no failure.
    rider.body = {0, 500, 0};
    pf().FindNearest();
    EXPECT_EQ(rider.notFound, 1);
    EXPECT_EQ(rider.jumps, 0);
}

TEST_F(PathFollowerTest, LandingFarFromTheFollowerPicksThePieceUnderTheBody) {
    RiderStub& rider = AttachRider();
    // The body floats 15 m above the track (beyond the first pass's 10 m) while the follower
    // was left far ahead or behind: the landing must be the track point nearest the body, not
    // the first point within the widened tolerance from the start of the track.
    for (int race : {3, 4, 5}) {
        Build(race, 2000, true);
        const int count = static_cast<int>(tubes().size());
        for (int k = 2; k + 1 < count; k += 5) {
            const TubeSceneController& piece = *tubes()[k];
            if (piece.isCutTube) continue;
            rider.body = piece.splineComputer->EvaluatePosition(0.5f) + Vec3{0, 15, 0};
            // Reference answer by brute force: every piece is sampled in steps of 0.002, which is
            // 0.2 m on a 100 m piece. All pieces are tried because a winding track may bring
            // another one closer to the body than piece k.
            float nearest = 1e9f;
            for (const auto& t : tubes())
                for (float q = 0; q <= 1; q += 0.002f)
                    nearest = std::min(nearest, engine::Vector3f::Distance(
                                                    rider.body, t->splineComputer->EvaluatePosition(q)));
            for (int from : {std::min(k + 8, count - 1), 0}) {
                SCOPED_TRACE(testing::Message() << "race " << race << " piece " << k << " from " << from);
                rider.found = 0;
                // Only the index is written, so the spline and passed length are still those of
                // the previous search; the result must not depend on them.
                pf().CurrentSplineIndex = from;
                pf().FindNearest();
                ASSERT_EQ(rider.found, 1);
                const engine::SplineFollower& sf = *pf().splineFollower;
                const float d =
                    engine::Vector3f::Distance(rider.body, sf.GetSpline()->EvaluatePosition(sf.Percent()));
                // Compares distances rather than piece numbers, since a neighbouring piece may be
                // just as near.
                EXPECT_LT(d, nearest + 1.0f);
                EXPECT_EQ(sf.GetSpline(), tubes()[pf().CurrentSplineIndex]->splineComputer);
            }
        }
    }
}

// The second InitFollower on the fixture's follower must not add it twice. Clear stops the
// surviving follower but keeps it registered, so the count goes from 2 to 1 only through the pad's
// destruction.
TEST_F(PathFollowerTest, RegistryHoldsEachFollowerOnceAndForgetsDestroyedOnes) {
    engine::GameObject& other = E().CreateObject("Pad");
    other.AddComponent<engine::SplineFollower>();
    auto& pad = other.AddComponent<PathFollower>();
    pad.InitFollower(0);
    pf().InitFollower(0);
    EXPECT_EQ(gen().Followers().size(), 2u);

    pf().SetSpeed(10);
    pf().StartFollow();
    E().Destroy(other);
    Frames(1);
    gen().Clear();
    EXPECT_EQ(gen().Followers().size(), 1u);
    EXPECT_FALSE(pf().IsFollowing());
    EXPECT_FALSE(pf().splineFollower->IsFollowing());
}

TEST_F(PathFollowerTest, StartFollowIgnoresAnIndexOutsideTheTrack) {
    // One before the first piece and one past the last; the latter is also the index a finished
    // ride leaves behind.
    for (int bad : {-1, static_cast<int>(tubes().size())}) {
        pf().CurrentSplineIndex = bad;
        pf().StartFollow();
        EXPECT_FALSE(pf().IsFollowing());
    }
}
