// The racer's states, speed model and steering.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RacerFixture.hpp"

using Type = CharController::CharType;

// Adds nothing to the base fixture; it only gives these tests their own suite name.
class CharControllerTest : public StraightTubeTest {};

// The total is the sum of the terms, raised to at least 5, then times 1.2 in shark mode, then
// times the multiplier. With a ride speed of 10 and a brake of -100 the sum is -90, the floor
// makes it 5, shark makes it 6 and a multiplier of 2 makes it 12. Applying the floor last would
// give 5 in the shark cases with the brake.
TEST_F(CharControllerTest, TotalSpeedHasAFloorOfFiveBeforeSharkAndMultiplier) {
    CharController& c = Spawn(Type::Player);
    c.Speed().SetFollowSpeed(10);
    struct Case {
        const char* what;
        float delta, race;
        bool shark;
        float multiplier, expected;
    };
    const Case cases[] = {
        {"terms add up", 3, 2, false, 1, 15},
        {"a strong brake stops at the floor", -100, 0, false, 1, 5},
        {"the shark factor comes after the floor", -100, 0, true, 1, 6},
        {"shark over the sum", 0, 0, true, 1, 12},
        {"the multiplier comes last", -100, 0, true, 2, 12},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case sets all four inputs again, so nothing carries over from the case before.
        c.Speed().SetSharkMode(k.shark);
        c.Speed().SetMultiplier(k.multiplier);
        c.SetRaceSpeed(k.race);
        c.SetSpeed(k.delta);
        EXPECT_FLOAT_EQ(c.GetCurrentTotalSpeed(), k.expected);
        EXPECT_FLOAT_EQ(c.pathFollower->splineFollower->Speed(), k.expected);
    }
}

TEST_F(CharControllerTest, EverySpeedTermReachesTheFollowerAsItIsSet) {
    CharController& c = Spawn(Type::Bot);
    CharController& leader = Spawn(Type::Player, "Leader");
    // Gives the leader a speed of its own, so that a follower left at the copied speed can be told
    // from one that was updated.
    leader.SetRaceSpeed(9);
    RacerSpeed& speed = c.Speed();
    struct Case {
        const char* what;
        void (*set)(CharController&);
    };
    // The cases build on one another: a term set by one stays set for those after it. The check
    // after the loop relies on this, expecting the difficulty of 3 from the first case.
    const Case cases[] = {
        {"difficulty", [](CharController& r) { r.SetDifficultySpeed(3); }},
        {"race", [](CharController& r) { r.SetRaceSpeed(-1); }},
        {"default", [](CharController& r) { r.SetDefaultSpeed(2); }},
        {"boost or brake", [](CharController& r) { r.SetSpeed(4); }},
        {"shark", [](CharController& r) { r.Speed().SetSharkMode(true); }},
        {"multiplier", [](CharController& r) { r.Speed().SetMultiplier(1.5f); }},
        {"ride speed", [](CharController& r) { r.Speed().SetFollowSpeed(12); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Riding at the leader's speed first, so a term that is stored without being pushed
        // leaves the follower at the leader's total.
        c.CopySpeed(leader);
        ASSERT_FLOAT_EQ(c.pathFollower->splineFollower->Speed(), leader.GetCurrentTotalSpeed());
        const float before = speed.Total();
        k.set(c);
        // Guards the case itself, since a value that left the total as it was would not show
        // whether the setter did its work.
        EXPECT_NE(speed.Total(), before);
        EXPECT_FLOAT_EQ(c.pathFollower->splineFollower->Speed(), speed.Total());
    }
    // A value that is no number changes nothing.
    c.SetDifficultySpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(speed.DifficultySpeed(), 3);
}

// The player's water term is 5 with no roll and falls to -2 at the maximum roll, here 60 degrees.
// It is not held there: 90 degrees takes it lower still. Rolls to either side reduce it, as the
// -60 and the 90 show.
TEST_F(CharControllerTest, WaterTermFollowsThePlayersRollOnly) {
    CharController& player = Spawn(Type::Player);
    player.Steering().SetMaxControlRotation(60);
    player.SetCurrentRot(0, false);
    EXPECT_FLOAT_EQ(player.Speed().WaterSpeed(), 5);
    player.SetCurrentRot(-60, false);
    EXPECT_FLOAT_EQ(player.Speed().WaterSpeed(), -2);
    player.SetCurrentRot(90, false);
    EXPECT_LT(player.Speed().WaterSpeed(), -2);
    // The term waits for the next push of the total.
    EXPECT_FLOAT_EQ(player.pathFollower->splineFollower->Speed(), 10);

    // A bot at the same zero roll that gives the player 5 gets no water term.
    CharController& bot = Spawn(Type::Bot, "Bot");
    bot.SetCurrentRot(0, false);
    EXPECT_FLOAT_EQ(bot.Speed().WaterSpeed(), 0);
}

// The event is raised while the racer still holds its old status, so a listener that needs the new
// one must take it from the arguments. Asking the racer inside the callback gives `OnTube` here,
// although the change is to `ControlJumped`.
TEST_F(CharControllerTest, StatusChangesAreHeardBeforeTheyAreStored) {
    CharController& player = Spawn(Type::Player);
    CharController& bot = Spawn(Type::Bot, "Bot");
    std::vector<CharacterStatus> seenInside;
    int statusEvents = 0, interactionEvents = 0;
    EventBus::OnCharacterStatusChange().Add(
        [&](CharController* who, CharacterStatus old, CharacterStatus now) {
            ++statusEvents;
            seenInside.push_back(who->characterStatus());
            EXPECT_NE(old, now);
        });
    EventBus::OnCharInteractionStatusChange().Add(
        [&](CharIteractionStatus, CharIteractionStatus) { ++interactionEvents; });

    player.SetCharacterStatus(CharacterStatus::ControlJumped);
    ASSERT_EQ(seenInside.size(), 1u);
    EXPECT_EQ(seenInside[0], CharacterStatus::OnTube);
    EXPECT_EQ(player.characterStatus(), CharacterStatus::ControlJumped);
    // Setting the status a racer already has raises no event, so the count stays at 1.
    player.SetCharacterStatus(CharacterStatus::ControlJumped);
    EXPECT_EQ(statusEvents, 1);

    // Three calls but one event: neither the bot's change nor the player's repeat is announced.
    // The event carries no racer, so a listener could not tell whose change it was.
    player.SetCharacterIteractionStatus(CharIteractionStatus::Boosting);
    bot.SetCharacterIteractionStatus(CharIteractionStatus::Boosting);
    player.SetCharacterIteractionStatus(CharIteractionStatus::Boosting);
    EXPECT_EQ(interactionEvents, 1);
}

TEST_F(CharControllerTest, NonFiniteValuesAreRefusedAtTheSetter) {
    CharController& c = Spawn(Type::Player);
    c.SetSpeed(3);
    c.SetCurrentRot(10, false);
    // Taken after valid values are in place, so the checks show that a refused value leaves the
    // last good one standing and does not reset it to zero.
    const float total = c.GetCurrentTotalSpeed();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    c.SetSpeed(nan);
    c.SetRaceSpeed(inf);
    c.SetDefaultSpeed(nan);
    c.SetCurrentRot(inf, false);
    c.ControlCharacter(nan, 0, false, 0);
    c.SetFollowOffset(nan);
    c.ReviveCharacter(inf);
    EXPECT_FLOAT_EQ(c.GetCurrentTotalSpeed(), total);
    EXPECT_FLOAT_EQ(c.Steering().Roll(), 10);
    EXPECT_TRUE(std::isfinite(c.pathFollower->splineFollower->Speed()));
    EXPECT_EQ(c.pathFollower->CurrentSplineIndex, 0);
    // Seven bad values are passed above and each must be reported, infinities in the same words as
    // NaN. The bound is a minimum, so a call may log more than once.
    EXPECT_GE(CountLines("is not a number"), 7u);
}

TEST_F(CharControllerTest, ZeroMaxControlRotationIsRefusedWithADefault) {
    // The racer is set up by hand because the zero has to be in place before `InitCharacter` runs,
    // which is where it is expected to be replaced by the default.
    CharController& c = characters::SpawnRacer(E(), racers, Type::Player, "Racer");
    c.pathFollower->SetLevelGenerator(track);
    c.Steering().SetMaxControlRotation(0);
    c.InitCharacter(Type::Player);
    EXPECT_FLOAT_EQ(c.Steering().MaxControlRotation(), RacerSteering::kDefaultMaxControlRotation);
    EXPECT_EQ(CountLines("MaxControlRotation"), 1u);
    // The water term depends on the roll relative to the maximum, so a zero that got through could
    // turn a roll of 30 into a value that is not finite.
    c.SetCurrentRot(30, false);
    EXPECT_TRUE(std::isfinite(c.Speed().WaterSpeed()));
}

// The player can steer before the start, while a bot ignores control until `RaceStarted` has been
// called and a frame has run.
TEST_F(CharControllerTest, BotSteersOnlyAfterTheRaceStarts) {
    CharController& player = Spawn(Type::Player);
    CharController& bot = Spawn(Type::Bot, "Bot");
    player.ControlCharacter(30, 0, false, 0);
    bot.ControlCharacter(30, 0, false, 0);
    EXPECT_FLOAT_EQ(player.Steering().Roll(), 30);
    EXPECT_FLOAT_EQ(bot.Steering().Roll(), 0);
    bot.RaceStarted();
    bot.ControlCharacter(30, 0, false, 0);
    EXPECT_FLOAT_EQ(bot.Steering().Roll(), 0);  // from the tween library's next update
    Frames(1);
    // The roll is reported in signed form, so 270 comes back as 270 - 360 = -90.
    bot.ControlCharacter(270, 0, false, 0);
    EXPECT_FLOAT_EQ(bot.GetCurrentRot(), -90);
}

// Stopping a racer gives it a whole-number distance from -199 to -100, behind any racer at zero or
// beyond. The call is repeated 50 times to sample that range, and the asserts end the test at the
// first value outside it.
TEST_F(CharControllerTest, StoppedRacerDropsBehindEveryone) {
    CharController& c = Spawn(Type::Player);
    for (int i = 0; i < 50; ++i) {
        c.StopCharacter();
        const float d = c.pathFollower->FollowerDistancePassed;
        ASSERT_GE(d, -199);
        ASSERT_LE(d, -100);
        ASSERT_EQ(d, std::floor(d));
    }
    EXPECT_FALSE(c.CharacterAlive);
}
