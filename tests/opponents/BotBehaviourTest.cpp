// The classic bot's target rolls, its reaction table and a whole race of bots with no player input.
#include <gtest/gtest.h>

#include <algorithm>

#include "BotFixture.hpp"
#include "foundation/base/EventBus.hpp"

TEST_F(BotTest, SetAngleClampsRequestsAndAPinnedBotKeepsItsAngle) {
    bots->SpawnBots(1);
    bots->InitBots(3);
    BotControllerV1& bot = Bot(0);
    bot.ControlEnabled = true;
    bot.BotControlMaxRotation = 60;
    struct Case {
        bool pinned;
        float pin, max, request;
        bool canKill;
        float target;
    } cases[] = {
        {false, 0, 60, 90, false, 60},  {false, 0, 60, 90, true, 90},  {false, 0, 60, -90, false, -60},
        {true, 40, 60, -10, false, 40}, {true, 40, 30, 10, false, 30}, {true, 40, 30, 10, true, 40},
    };
    for (const Case& c : cases) {
        bot.isSetDefaultControlAngle = false;
        if (c.pinned) bot.SetDefaultControlAngle(c.pin);
        bot.BotControlMaxRotation = c.max;
        bot.SetAngle(c.request, c.canKill);
        EXPECT_FLOAT_EQ(bot.targetControlRotation, c.target) << c.request << " pinned " << c.pinned;
    }
    // No new target while control is off or during a self jump.
    bot.isSetDefaultControlAngle = false;
    bot.ControlEnabled = false;
    bot.SetAngle(5, false);
    bot.ControlEnabled = true;
    bot.characterController->startDoingSelfJump();
    bot.SetAngle(5, false);
    EXPECT_FLOAT_EQ(bot.targetControlRotation, 40);  // still the last accepted target
}

TEST(BotLogicTable, HardnessPicksTheRowAndTheRollTheColumn) {
    using T = BotIteractionType;
    const T low[11] = {T::Avoider,  T::Avoider,   T::Avoider,   T::Avoider, T::Disabled, T::Disabled,
                       T::Disabled, T::Preventer, T::Preventer, T::Bumper,  T::Bumper};
    const T mid[11] = {T::Avoider,  T::Avoider,  T::Avoider,  T::Avoider,   T::Avoider,  T::Disabled,
                       T::Disabled, T::Disabled, T::Disabled, T::Preventer, T::Preventer};
    for (int b = 0; b <= 10; ++b) {
        EXPECT_EQ(BotLogic::IteractionTypeFor(0.33f, b), low[b]) << b;
        EXPECT_EQ(BotLogic::IteractionTypeFor(0.8f, b), mid[b]) << b;
        EXPECT_EQ(BotLogic::IteractionTypeFor(0.81f, b), T::Preventer) << b;
    }
}

TEST(BotLogicLanes, NoFreeCellOnEitherSideSteersToTheBottom) {
    BotLogic logic;
    logic.frontalCells.assign(10, true);
    logic.FindFreeSpace();
    EXPECT_FLOAT_EQ(logic.FreeLaneAngle(10), 0);
    // Every cell free: right 132 (clamped to 70) against left -22.
    logic.frontalCells.assign(10, false);
    logic.FindFreeSpace();
    EXPECT_FLOAT_EQ(logic.FreeLaneAngle(0), -22);
    EXPECT_FLOAT_EQ(logic.FreeLaneAngle(60), 70);
}

TEST_F(BotTest, TwentyBotsWithNoPlayerInputRaceFromTheStartToThePool) {
    Build(3, 2000);
    bots->SpawnForRace(3);
    player->InitPlayer();
    race->Init();
    player->StartPlayer();
    bots->StartBots();
    contacts->StartChecking();
    E().GetSystem<RacerLink>().GameStarted = [] { return true; };
    playerRacer->RaceStarted();
    for (BotController* b : bots->botControllers) b->characterController->RaceStarted();
    EventBus::OnStartButton().Invoke();
    auto settled = [&](const BotController& b) {
        const CharController& c = *b.characterController;
        return c.Riding().InPool() || !c.CharacterAlive || b.FinishedRace;
    };
    long frame = 0;
    int riddenWithoutWall = 0;
    for (; frame < 60L * 400; ++frame) {
        if (std::all_of(bots->botControllers.begin(), bots->botControllers.end(),
                        [&](BotController* b) { return settled(*b); }))
            break;
        E().Step();
        // However they steer and bump, nobody rides where no wall is: on the tube and moving,
        // a racer's ray finds the wall below it.
        for (BotController* b : bots->botControllers) {
            const CharController& c = *b->characterController;
            if (c.characterStatus() == CharacterStatus::OnTube && c.pathFollower->IsFollowing() &&
                !c.Riding().TubeBelow())
                ++riddenWithoutWall;
        }
    }
    EXPECT_EQ(riddenWithoutWall, 0);
    for (BotController* b : bots->botControllers) EXPECT_TRUE(settled(*b)) << b->nickname;
    race->UpdateStandings();
    std::vector<int> standings = race->CharactersPositions;
    std::sort(standings.begin(), standings.end());
    std::vector<int> all{-1};
    for (int i = 0; i < 20; ++i) all.push_back(i);
    EXPECT_EQ(standings, all);
    RecordProperty("frames", static_cast<int>(frame));
}

// A side contact on the generated track, resolved as the game resolves it: the player, steering
// hard up the wall, hits a bot riding near the rim; the bot goes over the rim, out of the tube
// (a bumped exit, not its own), and the player is credited with the knock-out.
TEST_F(BotTest, APlayerHittingABotHardAtTheRimKnocksItOutAndIsCredited) {
    Build(3, 800);
    bots->SpawnForRace(3);
    player->InitPlayer();
    player->StartPlayer();
    bots->StartBots();
    contacts->StartChecking();
    E().GetSystem<RacerLink>().GameStarted = [] { return true; };
    playerRacer->RaceStarted();
    for (BotController* b : bots->botControllers) b->characterController->RaceStarted();
    EventBus::OnStartButton().Invoke();
    player->EnableControl();
    // The player and one bot side by side 150 m on, the others far behind; the bot holds the
    // upper wall (the onboarding's pinned angle).
    BotControllerV1& bot = Bot(0);
    CharController& target = *bot.characterController;
    for (BotController* b : bots->botControllers) b->characterController->SetFollowOffset(20);
    bot.SetDefaultControlAngle(100);
    target.SetFollowOffset(150);
    Seconds(1.5f);
    ASSERT_EQ(target.characterStatus(), CharacterStatus::OnTube);
    ASSERT_NEAR(target.GetCurrentRot(), 100, 5);
    // Level with it, at the same speed.
    playerRacer->SetFollowOffset(target.pathFollower->FollowerDistancePassed);
    target.CopySpeed(*playerRacer);

    std::vector<CharController*> killed;
    EventBus::OnPlayerKill().Add([&](int, CharController* dead) { killed.push_back(dead); });
    std::vector<CharacterStatus> botStatuses;
    EventBus::OnCharacterStatusChange().Add([&](CharController* c, CharacterStatus, CharacterStatus now) {
        if (c == &target) botStatuses.push_back(now);
    });
    // Dragging the same way, screen width after screen width: the player sweeps up the wall.
    for (int f = 0; f < 120 && killed.empty(); ++f) {
        if (playerRacer->characterStatus() == CharacterStatus::OnTube && playerRacer->GetCurrentRot() < 90)
            player->ControlPlayer({12, 0});
        Frames(1);
    }
    ASSERT_EQ(killed, std::vector<CharController*>{&target});
    EXPECT_EQ(playerRacer->Contacts().Kills(), 1);
    ASSERT_FALSE(botStatuses.empty());
    EXPECT_EQ(botStatuses.front(), CharacterStatus::BumpedJump);
    EXPECT_EQ(target.Contacts().Bumper(), playerRacer);
    EXPECT_EQ(playerRacer->characterStatus(), CharacterStatus::OnTube) << "the winner rides on";
    // Thrown off beside the player and never back in a tube: it falls out of the race.
    Seconds(6);
    EXPECT_FALSE(target.CharacterAlive);
    EXPECT_NE(target.characterStatus(), CharacterStatus::OnTube);
}
