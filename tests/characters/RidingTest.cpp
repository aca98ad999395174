// The racer on the tube wall: the pivot's smoothed roll, the body on the hit point and joints
// between pieces (leaving over a slide's rim is ridden on the generated track, RideTest).
#include <gtest/gtest.h>

#include <cmath>

#include "RacerFixture.hpp"
#include "engine/physics/Physics.hpp"

using Type = CharController::CharType;
using engine::Vec3;

class RidingTest : public StraightTubeTest {
protected:
    float PivotRoll(CharController& c) {
        const float r = c.CharControlGO->GetTransform().LocalEulerAngles().z;
        return r > 180 ? r - 360 : r;
    }
};

TEST_F(RidingTest, PivotRollFollowsTheSteeringAngleAtTheControlRate) {
    CharController& c = Spawn(Type::Player);
    const float dt = E().GetTime().FixedDeltaTime();
    struct Case {
        const char* what;
        float delayTimesStep, from, to, afterOneStep;
    };
    const Case cases[] = {
        {"a rate of one step or more takes it at once", 1, 0, 40, 40},
        {"no rate never turns", 0, 0, 40, 0},
        {"half the way in one step", 0.5f, 0, 40, 20},
        {"170 to -170 turns through 180", 0.5f, 170, -170, 180},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.Steering().SetControlDelay(1 / dt);
        c.SetCurrentRot(k.from, false);
        c.Riding().PlacePivot();
        ASSERT_NEAR(std::fabs(PivotRoll(c)), std::fabs(k.from), 1e-3f);
        c.Steering().SetControlDelay(k.delayTimesStep / dt);
        c.SetCurrentRot(k.to, false);
        c.Riding().PlacePivot();
        EXPECT_NEAR(std::fabs(PivotRoll(c)), std::fabs(k.afterOneStep), 1e-2f);
    }
}

TEST_F(RidingTest, BodyRidesTheWallUnderThePivotAndLeansToIt) {
    CharController& c = Spawn(Type::Player);
    c.Steering().SetControlDelay(1 / E().GetTime().FixedDeltaTime());
    c.RaceStarted();
    // The middle of a face of the sixteen-sided wall, up the right-hand side: the wall's normal
    // points straight back at the axis there.
    const float roll = 90 + 11.25f;
    c.SetCurrentRot(roll, false);
    Seconds(1);
    const engine::Transform& pivot = c.CharControlGO->GetTransform();
    const Vec3 body = BodyOf(c).Position();
    const float apothem = content::kTubeRadius * std::cos(11.25f * engine::Mathf::Deg2Rad);
    EXPECT_NEAR(engine::Vector3f::Distance(body, pivot.Position()), apothem, 0.01f);
    EXPECT_GT(body.x, 2.3f);
    EXPECT_NEAR(BodyOf(c).EulerAngles().z, roll, 0.5f);
    EXPECT_TRUE(c.Riding().TubeBelow());
    EXPECT_GT(engine::Vector3f::Magnitude(c.Riding().Velocity()), 5);
}

TEST_F(RidingTest, TheWallsOwnRayMeetsTheTriangleTheWorldDoesWhateverTheTurn) {
    // The wall's ray starts from the column of its last hit: small turns stay in or next to it,
    // larger ones leave it, and the top of the closed tube is where its first and last columns
    // meet. Each must give the world's hit.
    CharController& c = Spawn(Type::Player);
    c.Steering().SetControlDelay(1 / E().GetTime().FixedDeltaTime());
    c.RaceStarted();
    const engine::Transform& pivot = c.CharControlGO->GetTransform();
    // None on a column's edge (every 22.5 degrees from the bottom), where two triangles tie.
    const float turns[] = {3, 9, 31, 100, -60, 170, 179, -179, -170, 185, 5, 93, 50};
    for (float roll : turns) {
        SCOPED_TRACE(roll);
        c.SetCurrentRot(roll, false);
        Frames(1);
        engine::RaycastHit own, world;
        ASSERT_TRUE(c.Riding().DownRay().Cast(c.pathFollower.Get(), pivot.Position(), -pivot.Up(),
                                      c.Riding().LayerMask(), own));
        ASSERT_TRUE(engine::Physics::Raycast(pivot.Position(), -pivot.Up(), world));
        EXPECT_LT(engine::Vector3f::Distance(own.point, world.point), 1e-3f);
        EXPECT_GT(engine::Vector3f::Dot(own.normal, world.normal), 0.9999f);
        EXPECT_EQ(own.triangleIndex, world.triangleIndex);
    }
}

TEST_F(RidingTest, CrossingAJointStaysOnTheTube) {
    AddPiece({0, 0, length}, 60, 360);
    CharController& c = Spawn(Type::Bot);
    std::vector<CharacterStatus> seen;
    EventBus::OnCharacterStatusChange().Add(
        [&](CharController*, CharacterStatus, CharacterStatus now) { seen.push_back(now); });
    c.RaceStarted();
    while (c.pathFollower->CurrentSplineIndex < 1) Frames(1);
    Seconds(2);
    EXPECT_EQ(c.pathFollower->CurrentSplineIndex, 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(c.characterStatus(), CharacterStatus::OnTube);
    EXPECT_GT(BodyOf(c).Position().z, length + 5);
}
