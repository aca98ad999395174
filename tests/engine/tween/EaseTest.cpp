#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Ease.hpp"

using namespace engine;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        // Outside the range holds the ends (NaN reads as the start).
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 2.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(Ease, ValuesInsideMatchTheClassicCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const std::vector<Case> cases = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.75f, 0.8828125f},
        // Three blinks: on the end value at a third, back on the start at two thirds.
        {Ease::Flash, 1.0f / 3.0f, 1.0f},
        {Ease::Flash, 2.0f / 3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-5f);
    }
}

TEST(Ease, ParametersShapeBackAndElastic) {
    EaseParams flat;
    flat.overshoot = 0.0f;  // Back without overshoot is a cubic
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, flat), 0.125f, 1e-6f);
    EaseParams slow;
    slow.period = 1.0f;
    EXPECT_NE(Evaluate(Ease::OutElastic, 0.3f, slow), Evaluate(Ease::OutElastic, 0.3f));
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(static_cast<Ease>(i)), parsed));
        EXPECT_EQ(parsed, static_cast<Ease>(i));
    }
    Ease untouched = Ease::OutBack;
    EXPECT_FALSE(ParseEase("Wobbly", untouched));
    EXPECT_EQ(untouched, Ease::OutBack);
}

TEST(AnimationCurve, LinearKeysAreStraightSegments) {
    const std::vector<Vec2> pts = {{0, 0}, {0.5f, 1}, {1, 0.5f}};
    const AnimationCurve c = AnimationCurve::Linear(pts);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 0.75f);
    // Outside the keys it holds the end values.
    EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 0.5f);
}

TEST(AnimationCurve, HermiteTangentsShapeTheSegment) {
    // Flat ends give the smooth S: symmetric about the middle, slow at the ends.
    const AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3t^2 - 2t^3
    EXPECT_NEAR(s.Evaluate(0.25f) + s.Evaluate(0.75f), 1.0f, 1e-6f);

    // Explicit tangents: slope 2 leaving the first key of a flat segment bulges above it.
    const AnimationCurve bulge({Keyframe{0, 0, 0, 2}, Keyframe{1, 0, 0, 0}});
    EXPECT_GT(bulge.Evaluate(0.3f), 0.2f);

    // An infinite tangent holds the value until the next key (a step).
    const AnimationCurve step(
        {Keyframe{0, 1, 0, std::numeric_limits<float>::infinity()}, Keyframe{1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, SmoothPassesThroughItsPointsAndKeysStaySorted) {
    const std::vector<Vec2> pts = {{1, 3}, {0, 0}, {0.5f, 2}};  // out of order on purpose
    AnimationCurve c = AnimationCurve::Smooth(pts);
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 3.0f);
    c.AddKey(Keyframe{0.5f, 7, 0, 0});  // same time replaces
    ASSERT_EQ(c.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 7.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}
