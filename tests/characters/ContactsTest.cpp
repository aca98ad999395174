// Brakes, boosts, bumps, freezes and the pool.
#include <gtest/gtest.h>

#include <cmath>

#include "RacerFixture.hpp"
#include "race/track/PoolController.hpp"

using Type = CharController::CharType;
using engine::Vec3;

// Gives every contact test the same plain braking numbers, so an expected speed can be worked out
// by hand as MaxBraking times a multiplier.
class ContactsTest : public StraightTubeTest {
protected:
    void SetUp() override {
        StraightTubeTest::SetUp();
        InteractionTuning& k = link().tuning;
        // A curve that stays at 1 from start to end makes a brake hold one constant speed until
        // its time is up. That lets a test demand the same value at the hit and again just before
        // the end.
        k.BrakingCurve = engine::AnimationCurve({{0, 1}, {1, 1}});
        k.MaxBraking = -1;
        k.BrakingDuration = 0.5f;
    }
    // The racer rides for ten frames before it is handed over, so that each contact meets a racer
    // already under way and not one just spawned.
    CharController& Riding(Type type, const char* name = "Racer") {
        CharController& c = Spawn(type, name);
        c.RaceStarted();
        Frames(10);
        return c;
    }
};

TEST_F(ContactsTest, ObstaclesBrakeByWhatTheRacerWasDoing) {
    engine::GameObject& obstacle = E().CreateObject("Obstacle");
    struct Case {
        const char* what;
        bool boosting, brakeTube;
        float speed, duration;
    };
    // With MaxBraking -1 and BrakingDuration 0.5, riding gives -1 * 2.5 = -2.5 for 0.5 * 4 = 2 s,
    // boosting gives -0.2 for 0.5 s, and the brake tube gives -2.5 * 20 = -50 for the same 2 s.
    const Case cases[] = {
        {"riding: 2.5 times the braking over 4 times its time", false, false, -2.5f, 2.0f},
        {"boosting: the boost ends, 0.2 times over 1 time", true, false, -0.2f, 0.5f},
        {"on a brake tube every brake is 20 times stronger", false, true, -50, 2.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CharController& c = Riding(Type::Bot, k.what);
        // The boost has to be running at the moment of the hit, since that selects the weaker
        // brake. The Normal status checked afterwards shows that the hit ended it.
        if (k.boosting) c.Boost(nullptr, 10);
        c.Contacts().LockSpeed(k.brakeTube);
        c.ObstacleTriggered(obstacle);
        EXPECT_FLOAT_EQ(c.Speed().InteractionSpeed(), k.speed);
        EXPECT_EQ(c.characterIteractionStatus(), CharIteractionStatus::Normal);
        // Samples 0.1 s either side of the expected end: a 0.5 s brake must still hold at 0.4 s
        // and be gone at 0.6 s.
        Seconds(k.duration - 0.1f);
        EXPECT_FLOAT_EQ(c.Speed().InteractionSpeed(), k.speed);
        Seconds(0.2f);
        EXPECT_FLOAT_EQ(c.Speed().InteractionSpeed(), 0);
        E().Destroy(c.GetGameObject());
    }
}

TEST_F(ContactsTest, ThePlayersShieldBreaksTheObstacleWithoutBraking) {
    int hits = 0, broken = 0;
    link().ObstacleHit = [&] { ++hits; };
    link().BreakObstacle = [&](engine::GameObject&, engine::Transform&) { ++broken; };
    link().PlayerShieldOn = [] { return true; };
    CharController& c = Riding(Type::Player);
    c.ObstacleTriggered(E().CreateObject("Obstacle"));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(broken, 1);
    EXPECT_FLOAT_EQ(c.Speed().InteractionSpeed(), 0);
}

TEST_F(ContactsTest, EditorValuesThatCannotEndAreOverAtOnce) {
    link().tuning.BrakingDuration = 0;
    link().tuning.BumpForceDecreasingK = 0;
    link().Validate();
    // One line is logged for each of the two zeroed values.
    EXPECT_EQ(CountLines("at once"), 2u);
    CharController& c = Riding(Type::Bot);
    int enabled = 0;
    c.enableControlCallback = [&] { ++enabled; };
    c.Brake(false, 1, 1);
    EXPECT_FLOAT_EQ(c.Speed().InteractionSpeed(), 0);
    // A braking time of zero must not turn into a division that leaves the follower with an
    // infinite or NaN speed.
    EXPECT_TRUE(std::isfinite(c.pathFollower->splineFollower->Speed()));
    c.BumpToLeft(20, nullptr);
    // No frame runs after the bump, so control has to come back within the BumpToLeft call itself.
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(c.characterIteractionStatus(), CharIteractionStatus::Normal);
}

TEST_F(ContactsTest, FreezeAndUnfreezeRestoreTheExactVelocity) {
    CharController& c = Riding(Type::Bot);
    c.JumpFromControl();
    Frames(5);
    const Vec3 before = c.rb->Velocity();
    // Without a real velocity in flight, the comparison at the end would pass even if nothing were
    // restored.
    ASSERT_GT(engine::Vector3f::Magnitude(before), 1);
    c.FreezeCharacter();
    EXPECT_TRUE(c.rb->IsKinematic());
    EXPECT_EQ(c.rb->Velocity(), Vec3(0, 0, 0));
    // No frame runs between freezing and unfreezing, so gravity cannot alter the velocity and
    // exact equality can be asked for.
    c.UnFreezeCharacter();
    EXPECT_FALSE(c.rb->IsKinematic());
    EXPECT_EQ(c.rb->Velocity(), before);
}

TEST_F(ContactsTest, PoolEntryRaisesItsEventsOnce) {
    // GameStarted reads this variable by reference, so clearing it later ends the race for the
    // racer spawned after that.
    bool started = true;
    link().GameStarted = [&] { return started; };
    int enterPool = 0, direct = 0, flowPool = 0, exited = 0;
    EventBus::OnEnterPool().Add([&] { ++enterPool; });
    EventBus::OnLandedPoolDirectly().Add([&] { ++direct; });
    link().EnteredPool = [&] { ++flowPool; };
    link().ExitedPool = [&] { ++exited; };
    engine::GameObject& water = AddPoolVolume({0, -20, 0});

    CharController& c = Riding(Type::Player);
    c.PoolWaterEntered(&water);
    // The second entry stands for the water being touched again; each counter must stay at 1.
    c.PoolWaterEntered(&water);
    EXPECT_EQ(enterPool, 1);
    EXPECT_EQ(direct, 1);
    EXPECT_EQ(flowPool, 1);
    EXPECT_TRUE(c.Riding().InPool());
    EXPECT_TRUE(c.charRigidController->IsFloating());
    // It sinks 13 or 14 m below the water line, then swims up to it.
    float lowest = 1e9f;
    // Waits at most 360 frames, which is 6 s at 60 frames a second, and stops as soon as the exit
    // is reported.
    for (int i = 0; i < 60 * 6 && exited == 0; ++i) {
        Frames(1);
        lowest = std::min(lowest, BodyOf(c).Position().y);
    }
    EXPECT_EQ(exited, 1);
    EXPECT_GE(lowest, -20 - 14 - 1e-3f);
    EXPECT_LE(lowest, -20 - 13 + 1e-3f);
    // The swim ends 0.1 below the water line at -20.
    EXPECT_NEAR(BodyOf(c).Position().y, -20.1f, 1e-3f);

    // Once the player's race is over the pool does nothing at all.
    started = false;
    CharController& late = Riding(Type::Player, "Late");
    late.PoolWaterEntered(&water);
    EXPECT_EQ(enterPool, 1);
    EXPECT_FALSE(late.charRigidController->IsFloating());
}

TEST_F(ContactsTest, SideBumpPushesTheRollAwayFromTheBumper) {
    CharController& a = Riding(Type::Bot, "A");
    CharController& b = Riding(Type::Bot, "B");
    // Starts outside the accepted range of 0 to 180, so a callback that is not called fails the
    // test.
    float feedback = 1000;
    a.controlFeedbackCallback = [&](float angle) { feedback = angle; };
    int disabled = 0, enabled = 0;
    a.disableControlCallback = [&] { ++disabled; };
    a.enableControlCallback = [&] { ++enabled; };
    // Both ride the bottom; B sits a little to A's left.
    b.SetCurrentRot(-5, false);
    Frames(10);
    a.BumpToRight(20, &b);
    EXPECT_EQ(a.characterIteractionStatus(), CharIteractionStatus::BumpedToRight);
    EXPECT_GT(feedback, 0);
    EXPECT_LT(feedback, 180);
    EXPECT_EQ(a.Contacts().Bumper(), &b);
    EXPECT_EQ(disabled, 1);
    Seconds(2);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(a.characterIteractionStatus(), CharIteractionStatus::Normal);
    // The reported angle is not where the push stops: the roll ends up beyond it.
    EXPECT_GT(a.Steering().Roll(), feedback);
}
