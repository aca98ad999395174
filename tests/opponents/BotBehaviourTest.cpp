// The classic bot's target rolls, its reaction table and a whole race of bots with no player input.
#include <gtest/gtest.h>

#include <algorithm>

#include "BotFixture.hpp"
#include "foundation/EventBus.hpp"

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
        return c.enteredPool || !c.CharacterAlive || b.FinishedRace;
    };
    long frame = 0;
    for (; frame < 60L * 400; ++frame) {
        if (std::all_of(bots->botControllers.begin(), bots->botControllers.end(),
                        [&](BotController* b) { return settled(*b); }))
            break;
        E().Step();
    }
    for (BotController* b : bots->botControllers) EXPECT_TRUE(settled(*b)) << b->nickname;
    race->UpdateStandings();
    std::vector<int> standings = race->CharactersPositions;
    std::sort(standings.begin(), standings.end());
    std::vector<int> all{-1};
    for (int i = 0; i < 20; ++i) all.push_back(i);
    EXPECT_EQ(standings, all);
    RecordProperty("frames", static_cast<int>(frame));
}
