/*
 * Checks the seeded random generator: integer and float ranges, points in and on unit shapes, and
 * rotations. Each test builds its own generator from a fixed seed, so a failure repeats on the
 * next run. Bounds are checked on draw after draw, and where it matters the spread of the results
 * is checked too.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/math/Random.hpp"

using engine::Random;

TEST(Random, SameSeedReplaysTheSameSequence) {
    auto draw = [](Random& r) {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(r.Range(0, 1000)));
            out.push_back(r.Range(-5.0f, 5.0f));
            out.push_back(r.InsideUnitCircle().x);
            out.push_back(r.OnUnitSphere().z);
        }
        return out;
    };
    Random a(42), b(42), c(43);
    const auto first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));
    // The earlier draw moved a's state on, so seeding must reset all of it for the replay to
    // match.
    a.Seed(42);
    EXPECT_EQ(a.GetSeed(), 42u);
    EXPECT_EQ(draw(a), first);
}

TEST(Random, IntegerRangeExcludesTheMaximum) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(-1, 2));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));

    EXPECT_EQ(r.Range(5, 5), 5);
    // With the ends reversed or equal the minimum comes back; 5 to 6 leaves only 5, as 6 is
    // excluded.
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(5, 6), 5);
    for (int i = 0; i < 100; ++i) {
        // This span is 2^32 - 1, too wide for a 32-bit int, so a plain max - min would overflow.
        const int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangesStayInsideTheirEnds) {
    Random r(9);
    // Each starts at the opposite end of 0 to 1, so the draws pull them apart.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float w = r.Range(0.1f, 0.3f);
        ASSERT_GE(w, 0.1f);
        ASSERT_LE(w, 0.3f);
        const float reversed = r.Range(2.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    // With 5000 even draws, missing the lowest or highest hundredth is practically impossible.
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, PointsInAndOnUnitShapes) {
    Random r(11);
    float farthestInCircle = 0;
    bool negativeX = false, positiveX = false;
    for (int i = 0; i < 2000; ++i) {
        const engine::Vec2 c = r.InsideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
        farthestInCircle = std::max(farthestInCircle, c.x * c.x + c.y * c.y);
        const engine::Vec3 s = r.InsideUnitSphere();
        ASSERT_LE(engine::Vector3f::SqrMagnitude(s), 1.0f);
        const engine::Vec3 on = r.OnUnitSphere();
        ASSERT_NEAR(engine::Vector3f::Magnitude(on), 1.0f, 1e-5f);
        (on.x < 0 ? negativeX : positiveX) = true;
        const engine::Quat q = r.Rotation();
        ASSERT_NEAR(engine::Quaternions::Dot(q, q), 1.0f, 1e-5f);
    }
    // This is a squared distance: 0.95 means a point beyond about 0.975 of the radius.
    EXPECT_GT(farthestInCircle, 0.95f);
    EXPECT_TRUE(negativeX && positiveX);
}
