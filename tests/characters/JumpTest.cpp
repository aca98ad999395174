// Jumps, landings and the finish jump.
#include <gtest/gtest.h>

#include <cmath>

#include "RacerFixture.hpp"

using Type = CharController::CharType;
using engine::Vec3;

class JumpTest : public StraightTubeTest {
protected:
    // A racer ridden a little way so that it sits on the wall.
    CharController& Riding(Type type, const char* name = "Racer") {
        // RaceStarted comes before the frames because the racer has to ride them. Thirty frames
        // are half a second.
        CharController& c = Spawn(type, name);
        c.RaceStarted();
        Frames(30);
        return c;
    }
};

TEST_F(JumpTest, LaunchSpeedsOfEachKind) {
    // The two forward bounds are equal where the launch speed is fixed, and differ where it may
    // fall anywhere between them.
    struct Case {
        const char* what;
        Type type;
        bool selfJump, boosting, jet, finish, firstPlace;
        float minForward, maxForward, vertical;
    };
    // The forward speed is a base divided by a divisor. For finish jumps the base is 25, or 31
    // when boosted: first place gets 25 / 1.95 = 12.8, while the other player places reach at most
    // 25 / 2.05 = 12.2, so the winner outflies them. A boosted winner gets 31 / 1.95 = 15.9.
    const Case cases[] = {
        {"player's own exit", Type::Player, false, false, false, false, false, 15.5f, 15.5f, 7},
        {"bot's own exit", Type::Bot, false, false, false, false, false, 31 / 3.0f, 31 / 3.0f, 7},
        {"bot's self jump", Type::Bot, true, false, false, false, false, 80 / 3.0f, 80 / 3.0f, 7},
        {"water jet", Type::Player, false, false, true, false, false, 15.5f, 15.5f, 12},
        {"player's finish jump", Type::Player, false, false, false, true, false, 10, 25 / 2.05f, 10},
        {"player's finish jump in first place", Type::Player, false, false, false, true, true, 25 / 1.95f,
         25 / 1.95f, 10},
        {"bot's finish jump", Type::Bot, false, false, false, true, false, 25 / 3.0f, 25 / 2.05f, 10},
        {"a boost makes even the finish jump start from 31", Type::Player, false, true, false, true, true,
         31 / 1.95f, 31 / 1.95f, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CharController& c = Riding(k.type, k.what);
        // Positions count from 0 here, so 0 is first place and 3 is a racer further back.
        c.RacePositionUpdated(k.firstPlace ? 0 : 3);
        // The self jump and the boost must be set before the launch, because they change its
        // speed. The checks below also require the jump to clear both, so neither leaks into the
        // next one.
        if (k.selfJump) c.startDoingSelfJump();
        if (k.boosting) c.Boost(nullptr, 5);
        if (k.finish)
            c.FinishJump();
        else if (k.jet)
            c.JetstreamTriggered();
        else
            c.JumpFromControl();
        // The piece runs straight along +z, so z is the forward part of the launch and y the
        // upward part.
        const Vec3 v = c.charRigidController->JumpStartVelocity;
        EXPECT_GE(v.z, k.minForward - 1e-3f);
        EXPECT_LE(v.z, k.maxForward + 1e-3f);
        EXPECT_NEAR(v.y, k.vertical, 1e-4f);
        EXPECT_FALSE(c.Flight().SelfJump());
        EXPECT_NE(c.characterIteractionStatus(), CharIteractionStatus::Boosting);
        // In the air the racer no longer follows the path; the launch velocity carries it.
        EXPECT_FALSE(c.pathFollower->IsFollowing());
        // Each case spawns its own racer, so the last one is removed before the next is placed on
        // the same track.
        E().Destroy(c.GetGameObject());
    }
}

TEST_F(JumpTest, FinishJumpSpeedsSpanTheirRange) {
    float lo = 1e9f, hi = 0;
    for (int i = 0; i < 40; ++i) {
        CharController& c = Riding(Type::Player);
        // Any place but first will do: first place has a single fixed speed and would show no
        // spread.
        c.RacePositionUpdated(4);
        c.FinishJump();
        const float d = c.charRigidController->JumpStartVelocity.z;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
        E().Destroy(c.GetGameObject());
    }
    EXPECT_GE(lo, 10 - 1e-3f);
    EXPECT_LE(hi, 25 / 2.05f + 1e-3f);
    // The allowed range runs from 10 to about 12.2. Forty jumps that differ by less than 1 would
    // mean the speed hardly varies.
    EXPECT_GT(hi - lo, 1);
}

TEST_F(JumpTest, LandingRaisesDisableEnableThenLanded) {
    CharController& c = Riding(Type::Player);
    std::vector<std::string> calls;
    c.disableControlCallback = [&] { calls.push_back("disable"); };
    c.enableControlCallback = [&] { calls.push_back("enable"); };
    c.landedCallback = [&] { calls.push_back("landed"); };
    link().PlayerPerfectLand = [&] { calls.push_back("perfect"); };
    // The racer never leaves the wall. Setting the status by hand is enough to make
    // CharacterLanded treat this as the end of a jump, and the roll near 0 makes it a perfect one.
    c.SetCharacterStatus(CharacterStatus::ControlJumped);
    c.CharacterLanded();
    // The order matters as well as the count: control is switched off and on again before the
    // landing is rewarded, and landedCallback comes last.
    EXPECT_EQ(calls, (std::vector<std::string>{"disable", "enable", "perfect", "landed"}));
    EXPECT_EQ(c.characterStatus(), CharacterStatus::OnTube);
    EXPECT_TRUE(c.pathFollower->IsFollowing());
    // After landing the path moves the body again, so physics must have let go of it.
    EXPECT_TRUE(c.rb->IsKinematic());
}

TEST_F(JumpTest, PerfectLandingBelowTwentyDegreesOfRoll) {
    // Both signs are tried just inside the limit and exactly on it: 19 and -19 are perfect, 20 and
    // -20 are not.
    for (float roll : {19.0f, 20.0f, -19.0f, -20.0f}) {
        SCOPED_TRACE(roll);
        CharController& c = Riding(Type::Player);
        int perfect = 0;
        link().PlayerPerfectLand = [&] { ++perfect; };
        // Put the body on the wall where the ray at this roll meets it.
        engine::Transform& pivot = c.CharControlGO->GetTransform();
        // Only the roll is replaced; the pivot keeps its other two angles.
        const Vec3 e = pivot.LocalEulerAngles();
        pivot.SetLocalEulerAngles({e.x, e.y, roll});
        // Hit() is read on the next line, so the ray must have met the wall first.
        ASSERT_TRUE(c.Riding().CastDown());
        BodyOf(c).SetPosition(c.Riding().Hit().point);
        c.SetCharacterStatus(CharacterStatus::ControlJumped);
        c.CharacterLanded();
        // The landing has to keep the roll the body came down with and not reset it to the bottom.
        EXPECT_FLOAT_EQ(c.Steering().Roll(), roll);
        EXPECT_EQ(perfect, std::fabs(roll) < 20 ? 1 : 0);
        E().Destroy(c.GetGameObject());
    }
}

TEST_F(JumpTest, LandingWithNoTubeBelowIsAFall) {
    link().GameStarted = [] { return true; };
    // The bot's counter goes up only when the racer named by the event is this bot, so an event
    // raised for the player would leave it at 0.
    int playerFell = 0, botLost = 0;
    link().PlayerNoTubesAtBottom = [&] { ++playerFell; };
    CharController& player = Riding(Type::Player);
    CharController& bot = Riding(Type::Bot, "Bot");
    // Each fall is told once; a bot is out of the race, stopped where it fell.
    link().RacerFellOffTrack.Add([&](CharController& c) { botLost += &c == &bot; });
    int enabled = 0;
    player.enableControlCallback = [&] { ++enabled; };
    // The wall is gone (say, the piece was taken away behind the racer).
    track->tubes[0]->GetComponent<engine::TubeGenerator>()->ColliderObject()->SetActive(false);
    for (CharController* c : {&player, &bot}) {
        // The racers are still in place on the track; only the wall's collider is off. The landing
        // therefore finds nothing to settle on and is reported as a fall.
        c->SetCharacterStatus(CharacterStatus::ControlJumped);
        c->CharacterLanded();
    }
    EXPECT_EQ(playerFell, 1);
    EXPECT_EQ(botLost, 1);
    EXPECT_FALSE(bot.CharacterAlive);
    // A fall must not hand control back, and the player's status stays that of a jump because no
    // landing took place.
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(player.characterStatus(), CharacterStatus::ControlJumped);
}

TEST_F(JumpTest, AFlightThatNeverMeetsATubeIsAFallOnceItDropsFarBelowItsTakeOff) {
    link().GameStarted = [] { return true; };
    int playerFell = 0, botLost = 0;
    link().PlayerNoTubesAtBottom = [&] { ++playerFell; };
    CharController& player = Riding(Type::Player);
    CharController& bot = Riding(Type::Bot, "Bot");
    link().RacerFellOffTrack.Add([&](CharController& c) { botLost += &c == &bot; });
    // Nothing to land on anywhere: the jump falls into the void.
    track->tubes[0]->GetComponent<engine::TubeGenerator>()->ColliderObject()->SetActive(false);
    // CharacterLanded is not called here. The fall has to be noticed while the frames run, from
    // how far the racer has dropped.
    for (CharController* c : {&player, &bot}) c->JumpFromCutTube();
    Seconds(2);
    EXPECT_EQ(playerFell + botLost, 0) << "a short drop is still a jump";
    Seconds(10);
    EXPECT_EQ(playerFell, 1);
    EXPECT_EQ(botLost, 1);
    // The bot is out of the race: stopped where it fell, its distance kept.
    EXPECT_FALSE(bot.CharacterAlive);
    EXPECT_TRUE(bot.rb->IsKinematic());
    // The height is noted after the fall was reported; finding the same height 5 s later proves
    // that the bot no longer drops.
    const float y = BodyOf(bot).Position().y;
    Seconds(5);
    EXPECT_EQ(playerFell, 1) << "told once per flight";
    EXPECT_EQ(botLost, 1);
    EXPECT_FLOAT_EQ(BodyOf(bot).Position().y, y);
    EXPECT_FALSE(bot.pathFollower->IsFollowing());
}

TEST_F(JumpTest, TheFinishIsSettledOncePerRace) {
    // Reaching the last tube's end and triggering the finish collider both add to settled, so its
    // final value of 1 means that only one of them fired.
    int reached = 0, finishJumps = 0, settled = 0;
    link().OnCharReachFinishLine = [&](CharController&) { ++reached; };
    link().PlayerReachedLastTubeEnd = [&] { ++settled; };
    link().PlayerTriggeredFinishCollider = [&] { ++settled; };
    link().GameStarted = [] { return true; };
    CharController& c = Riding(Type::Player);
    EventBus::OnFinishJumpStart().Add([&] { ++finishJumps; });
    c.Riding().ReachedLastTube();
    c.Riding().ReachedLastTube();
    // Entering the pool after the finish is another way to end the race, and it must not settle it
    // a second time.
    c.PoolWaterEntered(&AddPoolVolume({0, -20, 0}));
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(finishJumps, 1);
    EXPECT_EQ(settled, 1);
    // A new race re-arms it.
    c.InitCharacter(Type::Player);
    c.Riding().ReachedLastTube();
    EXPECT_EQ(reached, 2);
}

TEST_F(JumpTest, ABotThePlayerPushesOutFollowsThePlayerAndCountsAsAKill) {
    CharController& player = Riding(Type::Player);
    CharController& bot = Riding(Type::Bot, "Bot");
    // A known player speed makes the bot's launch predictable: 1.2 * 12 = 14.4 forward.
    player.Riding().SetVelocity({0, 0, 12});
    int kills = 0;
    CharController* credited = nullptr;
    player.killedCallback = [&](CharController* dead) {
        ++kills;
        credited = dead;
    };
    // Both flags start at the opposite of what is expected, so a jumpedCallback that is not called
    // fails the test.
    bool suicide = true, followsPlayer = false;
    bot.jumpedCallback = [&](bool isSuicide, CharController*, bool playerBumpedBot, bool) {
        suicide = isSuicide;
        followsPlayer = playerBumpedBot;
    };
    bot.BumpToLeft(5, &player);
    // The bot leaves the tube with no frame in between, so the bump is still fresh and the exit
    // counts as the player's doing.
    bot.CharacterExitedTube_();
    EXPECT_EQ(bot.characterStatus(), CharacterStatus::BumpedJump);
    const Vec3 v = bot.charRigidController->JumpStartVelocity;
    EXPECT_NEAR(v.z, 1.2f * 12, 1e-3f);
    EXPECT_NEAR(v.y, 4, 1e-4f);
    EXPECT_FALSE(suicide);
    EXPECT_TRUE(followsPlayer);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(credited, &bot);
    EXPECT_EQ(player.Contacts().Kills(), 1);
}

TEST_F(JumpTest, ABotThePlayerBumpedLongBeforeItsJumpFliesItsOwnWay) {
    CharController& player = Riding(Type::Player);
    CharController& bot = Riding(Type::Bot, "Bot");
    player.Riding().SetVelocity({0, 0, 12});
    bot.BumpToLeft(5, &player);
    // The wait is what sets this case apart from a fresh bump: the bumper is still recorded, but
    // the push is too old to shape the flight.
    Seconds(1.5f);
    ASSERT_EQ(bot.Contacts().Bumper(), &player) << "the bumper stays recorded";
    bool followsPlayer = true;
    CharController* told = nullptr;
    bot.jumpedCallback = [&](bool, CharController* killer, bool playerBumpedBot, bool) {
        told = killer;
        followsPlayer = playerBumpedBot;
    };
    bot.JumpFromCutTube();
    // Its own launch, and its owner is not told to fly it after the player.
    EXPECT_NEAR(bot.charRigidController->JumpStartVelocity.y, 7, 1e-4f);
    EXPECT_FALSE(followsPlayer);
    // The player is still named as the killer, although the bot does not fly after it.
    EXPECT_EQ(told, &player);
}

TEST_F(JumpTest, GliderFactorsAndItsDragSawTooth) {
    CharController& c = Riding(Type::Player);
    c.JumpFromControl();
    CharRigidController& rigid = *c.charRigidController;
    c.OpenGlider();
    EXPECT_TRUE(c.Flight().GliderOpened());
    EXPECT_FLOAT_EQ(rigid.GliderGravity, 0.5f);
    EXPECT_FLOAT_EQ(rigid.GliderForwardSpeed, 2);
    // Holding the same pitch builds drag by 0.1 a call while it is below 4, then drops it to 0.
    float peak = 0;
    // At 0.1 a call, drag needs about 40 calls to reach 4. The rest of the 45 calls take it
    // through the drop to 0 and a few steps up again, which is why it ends below 0.5.
    for (int i = 0; i < 45; ++i) {
        rigid.ChangeGlideControlGravity(2);
        peak = std::max(peak, c.rb->Drag());
    }
    EXPECT_GE(peak, 4 - 1e-3f);
    EXPECT_LE(peak, 4.1f + 1e-3f);
    EXPECT_LT(c.rb->Drag(), 0.5f);
    // One more call at the same pitch leaves some drag built up, so the zero after the next call
    // can only come from the change of pitch.
    rigid.ChangeGlideControlGravity(2);
    rigid.ChangeGlideControlGravity(3);  // pitching further down
    EXPECT_FLOAT_EQ(c.rb->Drag(), 0);
}
