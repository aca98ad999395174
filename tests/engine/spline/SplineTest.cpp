// The spline's shape, arc-length measures, frames and nearest-point search.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/spline/Spline.hpp"
#include "support/EngineFixture.hpp"
#include "support/Near.hpp"

using namespace engine;

namespace {

using testing_support::ExpectNear;

// An S-bend that also climbs, with unevenly spaced points.
const std::vector<Vec3> kBend{{0, 0, 0}, {0, 0, 4}, {6, 1, 15}, {7, 2, 16}, {20, -3, 30}, {20, -3, 44}};

std::vector<Vec3> QuarterCircle(float radius, int points) {
    std::vector<Vec3> out;
    for (int i = 0; i < points; ++i) {
        const float a = 0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(points - 1);
        out.push_back({radius * std::sin(a), 0, radius * std::cos(a)});
    }
    return out;
}

class SplineTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(SplineTest, CurvePassesThroughEveryControlPoint) {
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        bool closed;
    };
    const std::vector<Case> cases{
        {"two points", {{1, 2, 3}, {4, 2, -3}}, false},
        {"uneven bend", kBend, false},
        {"coincident neighbours", {{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 0, 10}}, false},
        {"closed loop", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spline s(c.points, c.closed);
        float previous = -1;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const float p = s.PercentAtPoint(i);
            EXPECT_GE(p, previous);  // points come in order along the curve
            previous = p;
            ExpectNear(s.EvaluatePosition(p), c.points[i], 1e-3f);
        }
        ExpectNear(s.EvaluatePosition(0.0f), c.points.front(), 0.0f);
        ExpectNear(s.EvaluatePosition(1.0f), c.closed ? c.points.front() : c.points.back(), 0.0f);
    }
}

TEST_F(SplineTest, PercentIsTheFractionOfArcLength) {
    // Points bunched at the start: a percent uniform in the curve parameter would put 0.25 at x = 0.5.
    const std::vector<Vec3> line{{0, 0, 0}, {1, 0, 0}, {10, 0, 0}};
    Spline s(line);
    EXPECT_NEAR(s.Length(), 10.0f, 1e-4f);
    for (float p : {0.1f, 0.25f, 0.5f, 0.9f}) {
        ExpectNear(s.EvaluatePosition(p), {10.0f * p, 0, 0}, 1e-3f);
        EXPECT_NEAR(s.DistanceFromPercent(p), 10.0f * p, 1e-5f);
        EXPECT_NEAR(s.PercentFromDistance(10.0f * p), p, 1e-6f);
    }
    EXPECT_FLOAT_EQ(s.PercentAtPoint(1), 0.1f);
    EXPECT_EQ(s.PercentFromDistance(-3.0f), 0.0f);
    EXPECT_EQ(s.PercentFromDistance(12.0f), 1.0f);

    // Equal steps of percent are equal steps of distance on a curve too.
    Spline bend(kBend);
    const float step = Vector3f::Distance(bend.EvaluatePosition(0.30f), bend.EvaluatePosition(0.31f));
    for (float p : {0.05f, 0.5f, 0.8f})
        EXPECT_NEAR(Vector3f::Distance(bend.EvaluatePosition(p), bend.EvaluatePosition(p + 0.01f)), step,
                    0.02f * step);
}

TEST_F(SplineTest, LengthOfAnArcConvergesWithPrecision) {
    Spline coarse(QuarterCircle(10.0f, 7));
    coarse.SetSamplesPerSegment(2);
    Spline fine(QuarterCircle(10.0f, 7));
    fine.SetPrecision(0.98f);
    EXPECT_EQ(fine.SamplesPerSegment(), 50);
    const float arc = 0.5f * Mathf::PI * 10.0f;
    EXPECT_NEAR(fine.Length(), arc, 0.002f * arc);
    EXPECT_LT(coarse.Length(), fine.Length());  // chords are shorter than the arc
}

TEST_F(SplineTest, TravelByDistanceInBothDirectionsClampsExactly) {
    Spline s(std::vector<Vec3>{{0, 0, 0}, {0, 0, 7}, {0, 0, 20}});
    ASSERT_NEAR(s.Length(), 20.0f, 1e-4f);
    struct Case {
        float from, distance;
        int direction;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 5.0f, 1, 0.25f},   {0.5f, 5.0f, -1, 0.25f}, {0.5f, -5.0f, 1, 0.25f},
        {0.9f, 2.0f, 1, 1.0f},    {0.9f, 2.1f, 1, 1.0f},   {0.1f, 2.0f, -1, 0.0f},
        {0.1f, 900.0f, -1, 0.0f}, {1.0f, 3.0f, 1, 1.0f},   {0.0f, 3.0f, -1, 0.0f},
        {0.4f, 0.0f, -1, 0.4f},   {1.7f, 0.0f, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.direction << " * " << c.distance);
        const float got = s.Travel(c.from, c.distance, c.direction);
        if (c.expected == 0.0f || c.expected == 1.0f)
            EXPECT_EQ(got, c.expected);
        else
            EXPECT_NEAR(got, c.expected, 1e-6f);
    }
}

TEST_F(SplineTest, NearestPercentFindsTheClosestPointOfTheCurve) {
    Spline s(kBend);
    for (float p : {0.0f, 0.07f, 0.33f, 0.5f, 0.71f, 0.96f, 1.0f}) {
        SCOPED_TRACE(p);
        const SplineSample at = s.Evaluate(p);
        // Off the curve along the normal plane, the nearest point is still the one at p.
        const Vec3 away = at.position + 0.8f * at.up + 0.3f * at.Right();
        EXPECT_NEAR(s.NearestPercent(away), p, 1e-3f);
    }
    // Beyond the ends the nearest point is the end itself.
    EXPECT_EQ(s.NearestPercent({0, 0, -30}), 0.0f);
    EXPECT_EQ(s.NearestPercent({20, -3, 90}), 1.0f);
}

TEST_F(SplineTest, FramesAreOrthonormalAndFollowTheCurve) {
    Spline flat(QuarterCircle(10.0f, 5));
    for (float p : {0.0f, 0.3f, 0.77f, 1.0f}) {
        SCOPED_TRACE(p);
        const SplineSample s = flat.Evaluate(p);
        // Unit tangent along increasing percent.
        const Vec3 ahead = flat.EvaluatePosition(std::min(1.0f, p + 0.001f));
        const Vec3 behind = flat.EvaluatePosition(std::max(0.0f, p - 0.001f));
        ExpectNear(s.direction, glm::normalize(ahead - behind), 2e-3f);
        // A flat curve keeps world up.
        ExpectNear(s.up, Vectors::Up, 1e-4f);
        const Quat q = s.Rotation();
        ExpectNear(Quaternions::Rotate(q, Vectors::Forward), s.direction, 1e-4f);
        ExpectNear(Quaternions::Rotate(q, Vectors::Up), s.up, 1e-4f);
    }
    // Start heading at the second point, end heading away from the one before last.
    const std::vector<Vec3> arc = QuarterCircle(10.0f, 5);
    ExpectNear(flat.EvaluateDirection(0.0f), glm::normalize(arc[1] - arc[0]), 1e-4f);
    ExpectNear(flat.EvaluateDirection(1.0f), glm::normalize(arc[4] - arc[3]), 1e-4f);
}

TEST_F(SplineTest, UpModes) {
    // A climbing helix: the per-point up stays as close to world up as the tangent allows, the
    // rotation-minimising up starts there and then twists as little as possible.
    std::vector<Vec3> helix;
    for (int i = 0; i <= 12; ++i) {
        const float a = 0.5f * static_cast<float>(i);
        helix.push_back({8.0f * std::cos(a), 1.5f * static_cast<float>(i), 8.0f * std::sin(a)});
    }
    Spline perPoint(helix);
    Spline minimal(helix);
    minimal.SetUpMode(SplineUpMode::RotationMinimising);
    Vec3 previous = minimal.EvaluateUp(0.0f);
    ExpectNear(previous, perPoint.EvaluateUp(0.0f), 1e-4f);
    for (int i = 0; i <= 200; ++i) {
        const float p = static_cast<float>(i) / 200.0f;
        for (const Spline* s : {&perPoint, &minimal}) {
            const SplineSample f = s->Evaluate(p);
            EXPECT_NEAR(glm::length(f.up), 1.0f, 1e-4f);
            EXPECT_NEAR(glm::dot(f.up, f.direction), 0.0f, 1e-4f);
        }
        const Vec3 worldish = Vector3f::ProjectOnPlane(Vectors::Up, perPoint.EvaluateDirection(p));
        EXPECT_GT(glm::dot(perPoint.EvaluateUp(p), glm::normalize(worldish)), 0.999f);
        const Vec3 up = minimal.EvaluateUp(p);
        EXPECT_GT(glm::dot(up, previous), 0.99f);  // no sudden flips
        previous = up;
    }

    // An up set on a point holds there: a banked turn.
    Spline banked(QuarterCircle(10.0f, 5));
    const Vec3 bank = glm::normalize(Vec3{-1, 1, 0});
    banked.SetPointUp(2, bank);
    const SplineSample mid = banked.Evaluate(banked.PercentAtPoint(2));
    ExpectNear(mid.up, Vector3f::Normalized(Vector3f::ProjectOnPlane(bank, mid.direction)), 1e-3f);
    ExpectNear(banked.EvaluateUp(0.0f), Vectors::Up, 1e-4f);
}

TEST_F(SplineTest, EditsRebuildAtOnce) {
    Spline s(std::vector<Vec3>{{0, 0, 0}, {0, 0, 10}});
    s.AddPoint({0, 0, 25});
    EXPECT_NEAR(s.Length(), 25.0f, 1e-4f);
    s.SetPoint(0, {0, 0, 5});
    EXPECT_NEAR(s.Length(), 20.0f, 1e-4f);
    s.RemovePoint(2);
    EXPECT_NEAR(s.Length(), 5.0f, 1e-4f);
    s.InsertPoint(0, {0, 0, -5});
    EXPECT_NEAR(s.Length(), 15.0f, 1e-4f);
    ExpectNear(s.EvaluatePosition(0.0f), {0, 0, -5}, 0.0f);
}

TEST_F(SplineTest, LocalSpaceFollowsItsObjectWhileEnabled) {
    GameObject& piece = E().CreateObject("Piece");
    Spline& s = piece.AddComponent<Spline>();
    s.SetSpace(SplineSpace::Local);
    s.SetPoints(std::vector<Vec3>{{0, 0, 0}, {0, 0, 10}});
    Frames(1);

    // Moved and rebuilt in the same call, as a placed tube piece is.
    piece.GetTransform().SetPositionAndRotation({5, 0, 0}, Quaternions::Euler(0, 90, 0));
    s.Rebuild();
    ExpectNear(s.EvaluatePosition(1.0f), {15, 0, 0}, 1e-4f);
    ExpectNear(s.GetPointWorld(1), {15, 0, 0}, 1e-4f);
    ExpectNear(s.GetPoint(1), {0, 0, 10}, 0.0f);

    // Moved without a rebuild: the next frame picks it up.
    piece.GetTransform().SetPosition({5, 2, 0});
    Frames(1);
    ExpectNear(s.EvaluatePosition(0.0f), {5, 2, 0}, 1e-4f);

    // Moved through its parent: the piece's own transform was not written, yet it moved.
    GameObject& holder = E().CreateObject("Holder");
    piece.GetTransform().SetParent(&holder.GetTransform());
    Frames(1);
    holder.GetTransform().SetPosition({0, 0, 3});
    Frames(1);
    ExpectNear(s.EvaluatePosition(0.0f), {5, 2, 3}, 1e-4f);

    // A disabled spline keeps its shape and still evaluates; enabled again, it catches up.
    s.SetEnabled(false);
    piece.GetTransform().SetPosition({0, -50, 0});
    Frames(1);
    ExpectNear(s.EvaluatePosition(0.0f), {5, 2, 3}, 1e-4f);
    s.SetEnabled(true);
    Frames(1);
    ExpectNear(s.EvaluatePosition(0.0f), {0, -50, 0}, 1e-4f);
}

TEST_F(SplineTest, BadInputIsLoggedAndGetsSafeValues) {
    Spline empty;
    ExpectNear(empty.EvaluatePosition(0.5f), Vectors::Zero, 0.0f);
    ExpectNear(empty.EvaluateDirection(0.5f), Vectors::Forward, 0.0f);
    EXPECT_EQ(empty.Length(), 0.0f);
    EXPECT_EQ(empty.NearestPercent({1, 2, 3}), 0.0f);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "needs at least two control points"));

    Spline s(std::vector<Vec3>{{0, 0, 0}, {0, 0, NAN}, {0, 0, 10}});
    EXPECT_TRUE(LogLines().Contains(LogLevel::Error, "not finite"));
    EXPECT_EQ(s.PointCount(), 2u);
    EXPECT_NEAR(s.Length(), 10.0f, 1e-4f);

    LogLines().Clear();
    ExpectNear(s.GetPoint(7), Vectors::Zero, 0.0f);
    s.SetPoint(7, {1, 1, 1});
    s.RemovePoint(9);
    EXPECT_EQ(LogLines().Count(LogLevel::Error), 3u);
    EXPECT_NEAR(s.Length(), 10.0f, 1e-4f);

    s.SetPrecision(1.5f);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "precision"));
    EXPECT_EQ(s.SamplesPerSegment(), Spline::kMaxSamplesPerSegment);
    s.SetSamplesPerSegment(0);
    EXPECT_EQ(s.SamplesPerSegment(), 1);

    // Percent outside [0, 1] or not a number reads as the nearest end.
    ExpectNear(s.EvaluatePosition(-2.0f), {0, 0, 0}, 0.0f);
    ExpectNear(s.EvaluatePosition(3.0f), {0, 0, 10}, 0.0f);
    ExpectNear(s.EvaluatePosition(NAN), {0, 0, 0}, 0.0f);
}
