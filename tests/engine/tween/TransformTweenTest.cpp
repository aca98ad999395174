/*
 * Runs the ready-made transform tweens, for moving, scaling, rotating, punching, shaking and
 * following a path, and reads the transform back part way or at the end. Make supplies fresh
 * transforms and Tick steps the manager by exact seconds, so the expected numbers follow from the
 * start, the end and a linear ease. Tweens play on inside the manager until they finish or are
 * killed, so a test that reuses a transform has to mind what is still running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Tweens.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class TransformTweenTest : public testing_support::EngineTest {
protected:
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return E().CreateObject(name, parent).GetTransform();
    }
    void Tick(float dt) { E().GetSystem<TweenManager>().Tick(dt, dt); }
};

void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TransformTweenTest, MovesInWorldAndLocalSpaceAndOneAxisAtATime) {
    Transform& parent = Make("parent");
    parent.SetPosition({10, 0, 0});
    Transform& child = Make("child", &parent);
    child.SetLocalPosition({0, 0, 0});

    Tweens::Move(child, {12, 2, 0}, 1.0f).SetEase(Ease::Linear);
    Tick(0.5f);
    // The child starts at world x 10 through its parent, so half way to 12 is 11, which is 1 in
    // the parent's space.
    ExpectVec(child.Position(), {11, 1, 0});
    ExpectVec(child.LocalPosition(), {1, 1, 0});
    // Without this the move would keep writing the position that the axis tweens below work on.
    // The killed tween leaves x at 1, and that is what the later check expects.
    Tweens::Kill(child);

    // Single axis tweens leave the other axes free, so two of them can run side by side.
    Tweens::LocalMoveY(child, 5.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMoveZ(child, -2.0f, 1.0f).SetEase(Ease::Linear);
    Tick(1.0f);
    ExpectVec(child.LocalPosition(), {1, 5, -2});

    Tweens::Scale(child, 3.0f, 1.0f).SetEase(Ease::Linear);
    // Relative makes 2 an amount to add: the goal is 1 + 2 = 3, and half way is 2. As a plain goal
    // it would read 1.5 there.
    Tweens::ScaleX(parent, 2.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    Tick(0.5f);
    ExpectVec(child.LocalScale(), {2, 2, 2});
    ExpectVec(parent.LocalScale(), {2, 1, 1});
}

TEST_F(TransformTweenTest, RotationModes) {
    struct Case {
        const char* name;
        Vec3 startEuler;
        Vec3 end;
        RotateMode mode;
        bool relative;
        float at;
        float expectedYaw;  // yaw at `at` of a linear one-second tween, in [0, 360)
    };
    // Fast goes from 10 to 350 by turning -20, so half way is 0, while FastBeyond360 turns +340
    // and stands at 180. The double spin is read at 0.375, where 720 * 0.375 = 270; at one half it
    // would be back at 0 and look unmoved. Relative gives 30 + 400 = 430, which is 70.
    const std::vector<Case> cases = {
        {"fast takes the short way", {0, 10, 0}, {0, 350, 0}, RotateMode::Fast, false, 0.5f, 0},
        {"beyond 360 goes the long way",
         {0, 10, 0},
         {0, 350, 0},
         RotateMode::FastBeyond360,
         false,
         0.5f,
         180},
        {"beyond 360 spins twice", {0, 0, 0}, {0, 720, 0}, RotateMode::FastBeyond360, false, 0.375f, 270},
        {"relative adds", {0, 30, 0}, {0, 400, 0}, RotateMode::Fast, true, 1.0f, 70},
        {"local axis add", {0, 90, 0}, {0, -180, 0}, RotateMode::LocalAxisAdd, false, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Make(c.name);
        t.SetLocalEulerAngles(c.startEuler);
        Tween r = Tweens::LocalRotate(t, c.end, 1.0f, c.mode).SetEase(Ease::Linear).SetRelative(c.relative);
        Tick(c.at);
        const float yaw = t.LocalEulerAngles().y;
        // Compares around the circle, so a yaw of 359.999 still counts as 0.
        EXPECT_NEAR(Mathf::DeltaAngle(yaw, c.expectedYaw), 0.0f, 1e-2f) << yaw;
        r.Kill();
    }

    Transform& q = Make("quaternion");
    Tweens::Rotate(q, Quaternions::Euler(0, 90, 0), 1.0f).SetEase(Ease::Linear);
    Tick(0.5f);
    EXPECT_NEAR(Quaternions::Angle(q.Rotation(), Quaternions::Euler(0, 45, 0)), 0.0f, 1e-2f);
}

TEST_F(TransformTweenTest, PunchesSwingAndSettleWhereTheyBegan) {
    Transform& t = Make("punched");
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1, 1, 1});
    Tweens::PunchPosition(t, {0, 1, 0}, 1.0f, 4, 0).SetEase(Ease::Linear);
    Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1.0f).SetEase(Ease::Linear);
    float highest = 0, lowest = 0;
    // A hundred steps of 0.01 cover the one-second punches; the extremes are taken relative to the
    // resting height of 2.
    for (int i = 0; i < 100; ++i) {
        Tick(0.01f);
        highest = std::max(highest, t.LocalPosition().y - 2.0f);
        lowest = std::min(lowest, t.LocalPosition().y - 2.0f);
        EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);  // only along the punch
    }
    EXPECT_GT(highest, 0.8f);   // a real kick towards the punch
    EXPECT_GE(lowest, -1e-6f);  // elasticity 0: never past the start
    ExpectVec(t.LocalPosition(), {1, 2, 3}, 1e-6f);
    ExpectVec(t.LocalScale(), {1, 1, 1}, 1e-6f);
}

TEST_F(TransformTweenTest, ShakesAreSeededReturnHomeAndStayWithinStrength) {
    auto run = [&](std::uint32_t seed) {
        // Seeding the engine's generator before the shake is made is what lets two runs with one
        // seed be compared exactly.
        E().GetRandom().Seed(seed);
        Transform& t = Make("shaken");
        t.SetLocalPosition({5, 0, 0});
        Tweens::ShakePosition(t, 1.0f, Vec3{1, 2, 0}, 20).SetEase(Ease::Linear);
        std::vector<Vec3> track;
        for (int i = 0; i < 20; ++i) {
            Tick(0.05f);
            track.push_back(t.LocalPosition());
            const Vec3 off = t.LocalPosition() - Vec3{5, 0, 0};
            EXPECT_LE(std::abs(off.x), 1.0f + 1e-5f);
            EXPECT_LE(std::abs(off.y), 2.0f + 1e-5f);
            EXPECT_EQ(off.z, 0.0f);  // no strength on z
        }
        ExpectVec(t.LocalPosition(), {5, 0, 0}, 1e-6f);
        return track;
    };
    const auto first = run(7);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
    // Guards against a shake so faint that it keeps within the limits above by hardly moving.
    float moved = 0;
    for (Vec3 p : first) moved = std::max(moved, Vector3f::Distance(p, {5, 0, 0}));
    EXPECT_GT(moved, 0.3f);
}

TEST_F(TransformTweenTest, PathsRunAtConstantSpeedThroughTheirPoints) {
    Transform& t = Make("rider");
    // Uneven spacing along a line: constant speed still covers equal distances in equal times.
    const std::vector<Vec3> line = {{1, 0, 0}, {4, 0, 0}};
    PathOptions facing;
    facing.orientToPath = true;
    Tweens::Path(t, line, 1.0f, facing).SetEase(Ease::Linear);
    Tick(0.5f);
    // The way is 4 long from the origin, so half the time gives x = 2. Sharing the time equally
    // between the waypoints would give 1 instead.
    ExpectVec(t.Position(), {2, 0, 0}, 2e-2f);
    EXPECT_NEAR(Vector3f::Dot(t.Forward(), Vectors::Right), 1.0f, 1e-3f);
    Tick(0.5f);
    ExpectVec(t.Position(), {4, 0, 0}, 1e-5f);

    // A closed path through a corner comes back to its start, passing the corner on the way.
    Transform& loop = Make("looper");
    const std::vector<Vec3> corner = {{2, 0, 0}, {2, 0, 2}};
    PathOptions closed;
    closed.closed = true;
    Tweens::Path(loop, corner, 1.0f, closed).SetEase(Ease::Linear);
    float nearest = 10;
    // The steps must be small for the corner check: with straight legs the loop would be about
    // 6.83 long, one step would cover about 0.034, and some sample would lie within about 0.017 of
    // the corner.
    for (int i = 0; i < 200; ++i) {
        Tick(0.005f);
        nearest = std::min(nearest, Vector3f::Distance(loop.Position(), {2, 0, 0}));
    }
    EXPECT_LT(nearest, 0.02f);
    ExpectVec(loop.Position(), {0, 0, 0}, 1e-5f);

    EXPECT_FALSE(Tweens::Path(loop, std::vector<Vec3>{}, 1.0f).IsActive());
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "at least one waypoint"));
}

TEST_F(TransformTweenTest, TransformTweensTargetTheirTransform) {
    Transform& t = Make("target");
    Tween m = Tweens::Move(t, {1, 1, 1}, 1.0f);
    // No SetTarget was called: a transform tween can be found and killed through its transform
    // from the start.
    EXPECT_TRUE(Tweens::IsTweening(t));
    EXPECT_EQ(Tweens::Kill(t), 1);
    EXPECT_FALSE(m.IsActive());

    E().Destroy(t.GetGameObject());
    EXPECT_FALSE(Tweens::Move(t, {1, 1, 1}, 1.0f).IsActive());
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "destroyed transform"));
}

}  // namespace
