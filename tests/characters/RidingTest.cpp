// The racer on the tube wall: the pivot's smoothed roll, the body on the hit point, joints
// between pieces, and leaving over the rim.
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
        c.ControlDelay = 1 / dt;
        c.SetCurrentRot(k.from, false);
        c.CharControlUpdatePos();
        ASSERT_NEAR(std::fabs(PivotRoll(c)), std::fabs(k.from), 1e-3f);
        c.ControlDelay = k.delayTimesStep / dt;
        c.SetCurrentRot(k.to, false);
        c.CharControlUpdatePos();
        EXPECT_NEAR(std::fabs(PivotRoll(c)), std::fabs(k.afterOneStep), 1e-2f);
    }
}

TEST_F(RidingTest, BodyRidesTheWallUnderThePivotAndLeansToIt) {
    CharController& c = Spawn(Type::Player);
    c.ControlDelay = 1 / E().GetTime().FixedDeltaTime();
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
    EXPECT_TRUE(c.TubeAtBottomExists);
    EXPECT_GT(engine::Vector3f::Magnitude(c.velocity), 5);
}

TEST_F(RidingTest, TheWallsOwnRayMeetsTheTriangleTheWorldDoesWhateverTheTurn) {
    // The wall's ray starts from the column of its last hit: small turns stay in or next to it,
    // larger ones leave it, and the top of the closed tube is where its first and last columns
    // meet. Each must give the world's hit.
    CharController& c = Spawn(Type::Player);
    c.ControlDelay = 1 / E().GetTime().FixedDeltaTime();
    c.RaceStarted();
    const engine::Transform& pivot = c.CharControlGO->GetTransform();
    // None on a column's edge (every 22.5 degrees from the bottom), where two triangles tie.
    const float turns[] = {3, 9, 31, 100, -60, 170, 179, -179, -170, 185, 5, 93, 50};
    for (float roll : turns) {
        SCOPED_TRACE(roll);
        c.SetCurrentRot(roll, false);
        Frames(1);
        engine::RaycastHit own, world;
        ASSERT_TRUE(c.DownRay().Cast(c.pathFollower.Get(), pivot.Position(), -pivot.Up(), c.layerMask, own));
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

TEST_F(RidingTest, SteeringOverTheRimOfAnOpenChannelIsAJump) {
    // Part of a tube: a channel whose riding volume ends at the rim.
    track->tubes.clear();
    track->query.Clear();
    AddPiece({20, 0, 0}, 200, 200, 0.5f);
    CharController& c = Spawn(Type::Player);
    int jumped = 0;
    c.jumpedCallback = [&](bool suicide, CharController*, bool, bool) { jumped += suicide ? 1 : 100; };
    std::vector<CharacterStatus> seen;
    EventBus::OnCharacterStatusChange().Add(
        [&](CharController*, CharacterStatus, CharacterStatus now) { seen.push_back(now); });
    c.RaceStarted();
    Seconds(1);
    ASSERT_TRUE(seen.empty());
    c.ControlCharacter(170, 0, false, 0);
    Seconds(0.6f);
    // Over the rim with nothing below: an own exit, the follower stopped, the body flying.
    ASSERT_EQ(seen, std::vector<CharacterStatus>{CharacterStatus::ControlJumped});
    EXPECT_EQ(jumped, 1);
    EXPECT_FALSE(c.pathFollower->IsFollowing());
    EXPECT_FALSE(c.rb->IsKinematic());
    // It comes down into the channel further on and rides again.
    Seconds(3);
    EXPECT_EQ(seen.back(), CharacterStatus::OnTube);
    EXPECT_TRUE(c.pathFollower->IsFollowing());
}

TEST_F(RidingTest, OnASlideDrawnOpenTheRollStaysOnTheDrawnWall) {
    // The collider is closed all round; only the drawing differs between the cases.
    TubeSceneController& piece = *track->tubes.front();
    CharController& c = Spawn(Type::Player);
    c.ControlDelay = 1 / E().GetTime().FixedDeltaTime();
    c.RaceStarted();
    // Half the drawn arc less the floatie's half width (0.5 m on a 2.5 m wall: 11.46 degrees).
    const float edge = 120 - 0.5f / content::kTubeRadius * engine::Mathf::Rad2Deg;
    struct Case {
        const char* what;
        float drawnArc, asked, rides;
    };
    const Case cases[] = {
        {"within the channel: as asked", 240, 60, 60},
        {"past the rim: at the drawn edge", 240, 170, edge},
        {"the other way round: at the nearer edge", 240, -200, edge},
        {"to the left", 240, -150, -edge},
        {"a closed piece rides all round", 360, 170, 170},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        piece.drawnArcDegrees = k.drawnArc;
        c.SetCurrentRot(k.asked, false);
        EXPECT_NEAR(c.GetCurrentRot(), k.rides, 0.01f);
        Seconds(0.5f);
        EXPECT_EQ(c.characterStatus(), CharacterStatus::OnTube);
        // The body where the roll puts it, on the wall: its angle from the bottom of the tube.
        const Vec3 off = BodyOf(c).Position() - c.CharControlGO->GetTransform().Position();
        const float at = std::atan2(off.x, -off.y) * engine::Mathf::Rad2Deg;
        EXPECT_NEAR(std::fabs(at), std::fabs(k.rides), 1.0f);
    }
}
