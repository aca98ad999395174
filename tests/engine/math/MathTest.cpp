/*
 * Pins down the engine's maths: Euler angle conversions, scalar helpers, vector helpers and
 * quaternion turns. Most tests run a table of inputs and expected results through a loop, with two
 * small helpers that compare within a tolerance and print both sides when they differ. Where two
 * ways of computing one result must agree, the floats are compared exactly instead. The expected
 * turns also fix the sign conventions, such as a yaw of 90 taking Forward to Right, which the
 * angle and look-rotation tests then rely on.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.hpp"
#include "engine/math/EulerReads.hpp"
#include "engine/math/Perpendicular.hpp"

using namespace engine;

namespace {

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    // A NaN distance fails this comparison, so a broken vector is reported and does not slip
    // through. Callers pass a tolerance of 0 when the result has to land exactly.
    if (Vector3f::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// Same rotation, whichever of the two signs the quaternion came out with. Compared by component:
// acos near 1 is too coarse in single precision to tell 0.01 degrees apart.
::testing::AssertionResult SameRotation(Quat a, Quat b, float tolerance = 1e-4f) {
    // q and -q are the same rotation. A negative dot product means the two came out with opposite
    // signs, so one is flipped before the components are compared.
    if (Quaternions::Dot(a, b) < 0) b = -b;
    float worst = 0;
    for (int i = 0; i < 4; ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << ") != (" << b.w << ", " << b.x
           << ", " << b.y << ", " << b.z << ")";
}

}  // namespace

TEST(Euler, TurnsAxesTheGameWay) {
    struct Case {
        Vec3 euler, in, out;
    };
    // Take {90, 90, 0}: the pitch comes first and tips Forward to Down, and the yaw then leaves
    // Down where it is. With the yaw first, Forward would go to Right, which a pitch about x does
    // not move.
    const Case cases[] = {
        {{0, 90, 0}, Vectors::Forward, Vectors::Right},  // yaw right
        {{90, 0, 0}, Vectors::Forward, Vectors::Down},   // pitch down
        {{0, 0, 90}, Vectors::Right, Vectors::Up},       // roll
        {{0, -90, 0}, Vectors::Forward, Vectors::Left},
        // z, then x, then y: another order would send these elsewhere.
        {{90, 90, 0}, Vectors::Forward, Vectors::Down},
        {{0, 90, 90}, Vectors::Right, Vectors::Up},
        {{90, 0, 90}, Vectors::Right, Vectors::Forward},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternions::Rotate(Quaternions::Euler(c.euler), c.in), c.out))
            << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
}

TEST(Euler, ReadsBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // Angles come back wrapped: -30 reads as 330, -370 + 720 as 350 and 725 - 720 as 5. In the
    // last row, with the pitch at 90, y and z turn about the same line and only their difference
    // counts, so 50 and 20 read back as 30 and 0.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 200, 10}, {330, 200, 10}},
        {{10, -370, 725}, {10, 350, 5}},
        {{0, 0, 0}, {0, 0, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        // Straight up or down: y and z share an axis, z reads as 0.
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 40, 0}, {270, 40, 0}},
        {{90, 50, 20}, {90, 30, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 back = Quaternions::ToEuler(Quaternions::Euler(c.in));
        SCOPED_TRACE("euler " + std::to_string(c.in.x) + " " + std::to_string(c.in.y) + " " +
                     std::to_string(c.in.z));
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a full turn must read as 0, never as 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // 0 and 359.99 are the same angle; compare as angles.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], c.out[i]), 0.0f, 0.02f) << "axis " << i;
        // Checks the rotation as well as the angles, since in the straight-up case different
        // angles describe the same turn.
        EXPECT_TRUE(SameRotation(Quaternions::Euler(back), Quaternions::Euler(c.in)));
    }
}

// A racer reads only its roll or its heading in every step: those reads must be the very floats
// of the whole read-back, signed zeros, the straight-up turn and unnormalised input included.
TEST(Euler, SingleAnglesAreTheWholeReadBacksOwnFloats) {
    // Picked by hand for signed zeros, half turns, lengths other than 1 and pitches at or near 90
    // degrees; the loop below adds 20,000 more.
    std::vector<Quat> cases = {Quaternions::Identity,
                               Quat(1, -0.0f, 0, -0.0f),
                               Quat(-1, 0, -0.0f, 0),
                               Quat(0, 0, 0, 1),
                               Quat(0, 0, -0.0f, -1),
                               Quat(2, 0.5f, -1, 3),
                               Quat(1.0000001f, 0, 0, 0),
                               Quaternions::Euler(90, 50, 20),
                               Quaternions::Euler(-90, 40, 0),
                               Quaternions::Euler(89.9f, -10, 200),
                               Quaternions::Euler(0, 180, 0),
                               Quaternions::Euler(0, 0, 180)};
    // A fixed seed gives the same inputs on every run, so a failure can be repeated. The generator
    // relies on unsigned arithmetic, which wraps by definition.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and
        // cannot round up to 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 20000; ++i) {
        // Pitches crowd round +-90 degrees, where the read-back changes branch.
        const float pitch = i % 4 == 0 ? 90.0f - 0.01f * next() : (next() - 0.5f) * 400.0f;
        // Every eighth pitch is negated, so both poles are reached: i = 0 lands just above -90 and
        // i = 4 just below 90.
        const Quat q = Quaternions::Euler(i % 8 == 0 ? -pitch : pitch, (next() - 0.5f) * 800.0f,
                                          (next() - 0.5f) * 800.0f);
        // A third of the cases are scaled by a factor between 0.999 and 1.001, like rotations that
        // have drifted slightly from unit length.
        cases.push_back(i % 3 == 0 ? q * (0.999f + 0.002f * next()) : q);
    }
    // Compared as bits because == would let 0.0 pass for -0.0.
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    for (const Quat& q : cases) {
        const Vec3 whole = Quaternions::ToEuler(q);
        const Vec2 xy = Quaternions::ToEulerXY(q);
        const float z = Quaternions::ToEulerZ(q);
        ASSERT_EQ(bits(xy.x), bits(whole.x)) << q.w << " " << q.x << " " << q.y << " " << q.z;
        ASSERT_EQ(bits(xy.y), bits(whole.y)) << q.w << " " << q.x << " " << q.y << " " << q.z;
        ASSERT_EQ(bits(z), bits(whole.z)) << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
}

TEST(Mathf, ScalarHelpers) {
    struct Case {
        const char* what;
        float got, want;
    };
    // Some rows worked out: LerpAngle from 350 to 10 goes 20 forward, so halfway is 360, which is
    // not wrapped back to 0. PingPong(4, 3) climbs to 3 and comes back 1, giving 2. SmoothStep at
    // 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. An empty InverseLerp range gives 0 instead of
    // dividing by zero.
    const Case cases[] = {
        {"DeltaAngle wraps forward", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle wraps back", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle many turns", Mathf::DeltaAngle(0, 725), 5},
        {"LerpAngle the short way", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle clamps t", Mathf::LerpAngle(0, 90, 2), 90},
        {"MoveTowards limited", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards arrives", Mathf::MoveTowards(0, 2, 3), 2},
        {"MoveTowards down", Mathf::MoveTowards(5, 0, 1), 4},
        {"MoveTowardsAngle short way", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"Lerp clamps", Mathf::Lerp(2, 4, 1.5f), 4},
        {"LerpUnclamped", Mathf::LerpUnclamped(2, 4, 1.5f), 5},
        {"InverseLerp", Mathf::InverseLerp(2, 4, 3), 0.5f},
        {"InverseLerp empty range", Mathf::InverseLerp(2, 2, 3), 0},
        {"Repeat negative", Mathf::Repeat(-1, 3), 2},
        {"PingPong back leg", Mathf::PingPong(4, 3), 2},
        {"Clamp01", Mathf::Clamp01(-0.5f), 0},
        {"SmoothStep middle", Mathf::SmoothStep(0, 10, 0.5f), 5},
        {"SmoothStep eases in", Mathf::SmoothStep(0, 1, 0.25f), 0.15625f},
        {"SmoothStep clamps", Mathf::SmoothStep(0, 10, 3), 10},
        {"Sign of zero", Mathf::Sign(0), 1},
        {"Round half to even", Mathf::Round(0.5f), 0},
        {"Round 1.5", Mathf::Round(1.5f), 2},
    };
    // This macro allows a difference of four units in the last place, enough for rounding and far
    // below a wrong result.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
}

TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    // Halves go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4, -2.5 gives
    // -2. 0.49999997 catches rounding done as floor(x + 0.5): in single precision that sum becomes
    // 1, so the answer would be 1 instead of 0.
    const Case cases[] = {{2.5f, 2},        {3.5f, 4}, {-2.5f, -2}, {-0.5f, 0},
                          {0.49999997f, 0}, {2.6f, 3}, {-3.5f, -4}};
    for (const Case& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    // Cutting off the fraction would give 0 for both of these; floor has to go down to -1.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, Approximately) {
    struct Case {
        float a, b;
        bool same;
    };
    // The tolerance grows with the values: 0.5 apart is the same at a million, while 0.00001 apart
    // is different at 1. Around zero a tiny fixed allowance takes over, which lets 1e-45 pass but
    // not 1e-40.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false}, {0.0f, 0.0f, true},
        {0.0f, 1e-45f, true},       {0.0f, 1e-40f, false},   {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false}, {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(Mathf, SmoothDampSettlesWithoutOvershoot) {
    float value = 0, velocity = 0;
    float previous = value;
    // 300 steps of 1/60 second make 5 seconds, over sixteen times the smoothing time of 0.3, so
    // the value has long settled.
    for (int i = 0; i < 300; ++i) {
        // velocity is both read and updated by the call, so the same variable has to be passed in
        // again at each step.
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, 1000, 1.0f / 60.0f);
        ASSERT_GE(value, previous) << "step " << i;  // critically damped: never turns back
        ASSERT_LE(value, 10.0f) << "step " << i;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    // A step far longer than the smoothing time would cross the target: it lands on it, at rest.
    value = 0;
    velocity = 50;
    value = Mathf::SmoothDamp(value, 1, velocity, 0.1f, 1000, 5);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    // A zero step at the target stays finite.
    velocity = 0;
    // A speed worked out as distance over time would be 0 / 0 here, which is NaN.
    EXPECT_EQ(Mathf::SmoothDamp(1, 1, velocity, 0.1f, 1000, 0), 1.0f);
    EXPECT_FALSE(std::isnan(velocity));
}

TEST(Mathf, SmoothDampHonoursMaxSpeed) {
    float value = 0, velocity = 0;
    const float dt = 1.0f / 60.0f;
    // The target is far away, so the limit of 2 units per second decides the movement and not the
    // smoothing.
    for (int i = 0; i < 60; ++i) value = Mathf::SmoothDamp(value, 100, velocity, 0.3f, 2, dt);
    EXPECT_LE(value, 2.0f + 1e-3f);  // one second at most 2 units per second
    // A lower bound as well, so that a limit which hardly lets the value move also fails.
    EXPECT_GT(value, 1.0f);

    Vec3 v = Vectors::Zero, vel = Vectors::Zero;
    // The limit applies to the length of the velocity. Applied to x and z separately it would
    // allow 2 * sqrt(2), about 2.83 units, and fail the check below.
    for (int i = 0; i < 60; ++i) v = Vector3f::SmoothDamp(v, Vec3(100, 0, 100), vel, 0.3f, 2, dt);
    EXPECT_LE(Vector3f::Magnitude(v), 2.0f + 1e-3f);
    EXPECT_TRUE(Near(Vector3f::Normalized(v), Vector3f::Normalized(Vec3(1, 0, 1))));
}

TEST(Vector3f, Angles) {
    EXPECT_FLOAT_EQ(Vector3f::Angle(Vectors::Right, Vectors::Up), 90);
    EXPECT_FLOAT_EQ(Vector3f::Angle(Vectors::Right, Vectors::Left), 180);
    EXPECT_FLOAT_EQ(Vector3f::Angle(Vec3(3, 0, 0), Vec3(2, 2, 0)), 45);
    // Multiplying by 0 leaves a zero vector, which has no direction; the angle then reads as 0.
    EXPECT_EQ(Vector3f::Angle(Vec3(1, 0, 0), Vec3(1, 1e-5f, 0) * 0.0f), 0);
    // Lengths whose product underflows the guard read as no angle rather than NaN.
    EXPECT_EQ(Vector3f::Angle(Vec3(1e-8f, 0, 0), Vec3(0, 1e-8f, 0)), 0);
    // The sign follows the axis: about Up, turning from Forward to Right is positive, just like a
    // positive yaw.
    EXPECT_FLOAT_EQ(Vector3f::SignedAngle(Vectors::Forward, Vectors::Right, Vectors::Up), 90);
    EXPECT_FLOAT_EQ(Vector3f::SignedAngle(Vectors::Forward, Vectors::Left, Vectors::Up), -90);
}

TEST(Vector3f, VectorHelpers) {
    // A vector this short is treated as having no direction and gives exact zero rather than being
    // scaled up.
    EXPECT_TRUE(Near(Vector3f::Normalized(Vec3(1e-6f, 0, 0)), Vectors::Zero, 0));
    EXPECT_TRUE(Near(Vector3f::Normalized(Vec3(0, 3, 4)), Vec3(0, 0.6f, 0.8f)));
    // (3, 4, 0) is 5 long, so a step of 1 covers a fifth of it: (0.6, 0.8, 0). A step of 10 would
    // pass the target and must land on it exactly, hence the tolerance of 0.
    EXPECT_TRUE(Near(Vector3f::MoveTowards(Vectors::Zero, Vec3(3, 4, 0), 1), Vec3(0.6f, 0.8f, 0)));
    EXPECT_TRUE(Near(Vector3f::MoveTowards(Vectors::Zero, Vec3(3, 4, 0), 10), Vec3(3, 4, 0), 0));
    EXPECT_TRUE(Near(Vector3f::ClampMagnitude(Vec3(0, 6, 8), 5), Vec3(0, 3, 4)));
    // Only the direction of the second vector counts, so its length of 5 does not change the
    // result. A zero vector there gives zero instead of a division by its length.
    EXPECT_TRUE(Near(Vector3f::Project(Vec3(2, 3, 0), Vec3(0, 5, 0)), Vec3(0, 3, 0)));
    EXPECT_TRUE(Near(Vector3f::Project(Vec3(2, 3, 0), Vectors::Zero), Vectors::Zero));
    EXPECT_TRUE(Near(Vector3f::ProjectOnPlane(Vec3(2, 3, 1), Vectors::Up), Vec3(2, 0, 1)));

    // Direction turns on the sphere, length goes linearly.
    const Vec3 half = Vector3f::Slerp(Vec3(2, 0, 0), Vec3(0, 0, 4), 0.5f);
    // Lengths 2 and 4 give 3 halfway. Blending the components in a straight line would give (1, 0,
    // 2), which is only about 2.24 long.
    EXPECT_NEAR(Vector3f::Magnitude(half), 3.0f, 1e-4f);
    EXPECT_TRUE(Near(Vector3f::Normalized(half), Vector3f::Normalized(Vec3(1, 0, 1))));
    // Opposite directions do not say which way round to turn, so the test asks just for a unit
    // vector square to the start.
    const Vec3 across = Vector3f::Slerp(Vectors::Right, Vectors::Left, 0.5f);
    EXPECT_NEAR(Vector3f::Magnitude(across), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3f::Dot(across, Vectors::Right), 0.0f, 1e-4f);
}

// One rule for "any perpendicular" across the engine (meshes, splines, opposite-vector turns),
// vertical input included; the half turns it gives keep what callers saw before.
TEST(Vector3f, AnyPerpendicular) {
    struct Case {
        Vec3 in, out;
    };
    // Reversing the input reverses the answer, as Up and Down show, and (0, 5, 0) shows that the
    // input's length does not matter.
    const Case cases[] = {
        {Vectors::Up, Vectors::Back},          {Vectors::Down, Vectors::Forward},
        {Vec3(0, 5, 0), Vectors::Back},        {Vectors::Forward, Vectors::Up},
        {Vectors::Right, Vectors::Forward},    {Vectors::Left, Vectors::Back},
        {Vec3(0.95f, 0.3f, 0), Vec3(0, 0, 1)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Vector3f::AnyPerpendicular(c.in), Vector3f::Normalized(c.out), 1e-4f))
            << c.in.x << " " << c.in.y << " " << c.in.z;
    // For these the exact answer is left open; it must be of unit length and square to the input.
    for (Vec3 v : {Vec3(1, 2, 3), Vec3(-0.89f, 0.1f, 0.2f), Vec3(0.91f, 0, 0.1f), Vec3(1e-3f, 1, 0)}) {
        const Vec3 p = Vector3f::AnyPerpendicular(v);
        EXPECT_NEAR(Vector3f::Magnitude(p), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3f::Dot(p, Vector3f::Normalized(v)), 0.0f, 1e-5f);
    }
    // Opposite directions turn about that perpendicular: up to down keeps forward, forward to
    // back keeps up.
    EXPECT_TRUE(
        Near(Quaternions::Rotate(Quaternions::FromToRotation(Vectors::Up, Vectors::Down), Vectors::Forward),
             Vectors::Forward));
    EXPECT_TRUE(
        Near(Quaternions::Rotate(Quaternions::FromToRotation(Vectors::Forward, Vectors::Back), Vectors::Up),
             Vectors::Up));
}

TEST(Quaternions, LookRotation) {
    struct Case {
        Vec3 forward, up;
    };
    const Case cases[] = {
        {Vectors::Right, Vectors::Up},     {Vec3(1, 1, 1), Vectors::Up},   {Vec3(0, -0.2f, -3), Vectors::Up},
        {Vectors::Forward, Vec3(1, 1, 0)}, {Vec3(0, 1, 1), Vec3(0, 5, 0)},  // up need not be unit length
    };
    for (const Case& c : cases) {
        const Quat q = Quaternions::LookRotation(c.forward, c.up);
        const Vec3 f = Quaternions::Rotate(q, Vectors::Forward);
        const Vec3 u = Quaternions::Rotate(q, Vectors::Up);
        EXPECT_TRUE(Near(f, Vector3f::Normalized(c.forward)));
        // Up is bent toward the requested up, staying square to forward.
        EXPECT_NEAR(Vector3f::Dot(u, f), 0.0f, 1e-5f);
        // The cross product is the sideways axis. If the requested up has no part along it, the
        // pose has no extra roll; the next check rules out the upside-down pose, which would pass
        // this one as well.
        EXPECT_NEAR(Vector3f::Dot(Vector3f::Cross(f, u), c.up), 0.0f, 1e-4f);
        EXPECT_GT(Vector3f::Dot(u, c.up), 0.0f);
    }
    EXPECT_TRUE(SameRotation(Quaternions::LookRotation(Vectors::Right), Quaternions::Euler(0, 90, 0)));
    // A zero direction gives no way to look, so the result must be exactly the identity.
    EXPECT_TRUE(SameRotation(Quaternions::LookRotation(Vectors::Zero), Quaternions::Identity, 0));
    // Forward along up still looks that way, without NaN.
    for (Vec3 f : {Vectors::Up, Vectors::Down, Vec3(0, 1e-3f, 0)}) {
        // When forward lies along up, the roll is undefined, so only the viewing direction is
        // checked.
        const Vec3 got = Quaternions::Rotate(Quaternions::LookRotation(f, Vectors::Up), Vectors::Forward);
        EXPECT_TRUE(Near(got, Vector3f::Normalized(f)));
    }
}

TEST(Quaternions, FromToRotation) {
    struct Case {
        Vec3 from, to;
    };
    // Two rows reverse an axis and the last reverses a slanted vector; there the cross product
    // vanishes and another axis has to be found. (2, 0, 0) to (5, 0, 0) differs in length alone
    // and must not turn.
    const Case cases[] = {
        {Vectors::Forward, Vectors::Right}, {Vectors::Up, Vec3(1, 1, 0)},
        {Vectors::Right, Vectors::Left},    {Vectors::Up, Vectors::Down},
        {Vec3(2, 0, 0), Vec3(5, 0, 0)},     {Vec3(0.3f, -1, 2), Vec3(-0.3f, 1, -2)},
    };
    for (const Case& c : cases) {
        // A rotation keeps length, so both sides are normalised before they are compared.
        const Vec3 got =
            Quaternions::Rotate(Quaternions::FromToRotation(c.from, c.to), Vector3f::Normalized(c.from));
        EXPECT_TRUE(Near(got, Vector3f::Normalized(c.to)));
    }
    // A zero vector has no direction to turn from, so no turn is made.
    EXPECT_TRUE(
        SameRotation(Quaternions::FromToRotation(Vectors::Zero, Vectors::Up), Quaternions::Identity, 0));
}

TEST(Quaternions, InterpolationTakesTheShortWay) {
    const Quat a = Quaternions::Identity, b = Quaternions::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternions::Slerp(a, b, 0.5f), Quaternions::Euler(0, 45, 0)));
    // -b is the same rotation as b but lies on the far side, so without a sign flip the path would
    // go the long way round and miss 45 degrees at the middle.
    EXPECT_TRUE(SameRotation(Quaternions::Slerp(a, -b, 0.5f), Quaternions::Euler(0, 45, 0)));
    // The factor is clamped, so 3.0 stops at b and does not turn on past it.
    EXPECT_TRUE(SameRotation(Quaternions::Slerp(a, b, 3.0f), b));
    // Halfway between two rotations a normalised straight blend meets the spherical one by
    // symmetry, so 45 degrees is exact here; at other fractions they would differ.
    EXPECT_TRUE(SameRotation(Quaternions::Lerp(a, -b, 0.5f), Quaternions::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternions::RotateTowards(a, b, 30), Quaternions::Euler(0, 30, 0)));
    // Just 90 degrees are left, so a step of 200 stops at the target.
    EXPECT_TRUE(SameRotation(Quaternions::RotateTowards(a, b, 200), b));
    EXPECT_NEAR(Quaternions::Angle(a, -b), 90.0f, 1e-3f);
    // Rounding can leave the dot product a hair away from 1, yet the angle must be exactly 0 and
    // not a tiny turn.
    EXPECT_NEAR(Quaternions::Angle(b, b), 0.0f, 0);
}

TEST(Quaternions, InverseAndDegenerateInput) {
    const Quat q = Quaternions::Euler(10, 20, 30);
    EXPECT_TRUE(SameRotation(q * Quaternions::Inverse(q), Quaternions::Identity));
    EXPECT_TRUE(Near(Quaternions::Rotate(Quaternions::Inverse(q), Quaternions::Rotate(q, Vec3(1, 2, 3))),
                     Vec3(1, 2, 3)));
    // A zero quaternion has no length to divide by and becomes the identity.
    EXPECT_TRUE(SameRotation(Quaternions::Normalize(Quat(0, 0, 0, 0)), Quaternions::Identity, 0));
    // The axis need not be of unit length: (0, 2, 0) turns like Up. A zero axis gives no turn.
    EXPECT_TRUE(SameRotation(Quaternions::AngleAxis(90, Vec3(0, 2, 0)), Quaternions::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternions::AngleAxis(90, Vectors::Zero), Quaternions::Identity, 0));

    // Every pose in a race goes through these: they must give the very numbers of the plain
    // division by the length, bit for bit, for unit, nearly unit and scaled quaternions alike.
    const Quat cases[] = {Quaternions::Euler(10, 20, 30), Quaternions::Euler(0, 90, 0),
                          Quaternions::Euler(33.3f, 271, -12.5f), Quat(1.0000001f, 0, 0, 0),
                          Quat(0.70710677f, 0, 0.70710683f, 0), Quat(2, 0.5f, -1, 3)};
    for (const Quat& c : cases) {
        // The inverse is the conjugate over the squared length, which matters once the length is
        // not 1: for (2, 0.5, -1, 3) the divisor is 4 + 0.25 + 1 + 9 = 14.25.
        const Quat inverse = Quaternions::Inverse(c), plain = glm::conjugate(c) / glm::dot(c, c);
        const float n = std::sqrt(glm::dot(c, c));
        const Quat unit = Quaternions::Normalize(c), divided(c.w / n, c.x / n, c.y / n, c.z / n);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(inverse[i], plain[i]) << "inverse of (" << c.w << ", " << c.x << ", " << c.y << ", " << c.z << ")";
            EXPECT_EQ(unit[i], divided[i]) << "normal of (" << c.w << ", " << c.x << ", " << c.y << ", " << c.z << ")";
        }
    }
}
