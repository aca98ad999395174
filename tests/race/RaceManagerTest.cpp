/*
 * Checks the race rules with the fakes of RaceTest: hardness, stored settings and results,
 * standings, speed balancing, onboarding and the finish. Tests write distances, speeds and the
 * shared RaceSettings, then either call one step directly, such as UpdateStandings, or call Init,
 * which runs the first standings step at once, and let Seconds carry the repeating routine. Values
 * that Init reads have to be written before it. Outcomes are read from the manager's public
 * fields, the fakes' records and EventBus handlers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RaceFixture.hpp"
#include "foundation/base/EventBus.hpp"

TEST_F(RaceTest, HardnessFollowsTheRaceNumber) {
    struct Row {
        int race;
        float length;
        int bots;
        bool obstacles;
    } rows[] = {{0, 400, 3, false},
                {1, 1200, 3, false},
                {2, 1000, 10, true},
                {3, 2000, 20, true},
                {57, 2000, 20, true}};
    for (const Row& r : rows) {
        race->m_RaceNum(r.race);
        race->CalculateRaceHardness();
        EXPECT_EQ(race->SceneLength, r.length) << r.race;
        EXPECT_EQ(race->BotsAmount, r.bots) << r.race;
        EXPECT_EQ(race->ObstaclesEnabled, r.obstacles) << r.race;
        EXPECT_EQ(race->BoostersEnabled, r.obstacles) << r.race;
    }
    // The overwrite replaces length and bot count only; the race number is still 57 from the last
    // row, so obstacles stay on.
    race->m_OverwriteHardness = true;
    race->m_SceneLengthOverwrite = 700;
    race->m_BotsAmountOverwrite = 5;
    race->CalculateRaceHardness();
    EXPECT_EQ(race->SceneLength, 700);
    EXPECT_EQ(race->BotsAmount, 5);
    EXPECT_TRUE(race->ObstaclesEnabled);
}

TEST_F(RaceTest, SettingsGiveTheRaceNumberAndTheGeneratedRaceIsStored) {
    std::vector<int> levelEvents;
    EventBus::OnLevelNumberChanged().Add([&](int n) { levelEvents.push_back(n); });
    RaceSettings& stored = DataManager::GetRaceSettings();
    stored.RaceNum = 4;
    // Equal numbers mean that race 4 already has its layout, so m_GenerateNewScene comes out false
    // below.
    stored.LastGeneratedRaceNum = 4;
    race->GetRaceSettings();
    EXPECT_EQ(race->m_RaceNum(), 4);
    EXPECT_FALSE(race->m_GenerateNewScene);
    race->GetRaceSettings();  // unchanged: no second event
    EXPECT_EQ(levelEvents, std::vector<int>{4});

    race->ColorIndex = [] { return 2; };
    race->m_RaceNum(5);
    race->SaveData();
    EXPECT_EQ(stored.LastGeneratedRaceNum, 5);
    EXPECT_EQ(stored.LastSavedColor, 2);
    EXPECT_EQ(stored.lastSavedScene, track->scene);
}

TEST_F(RaceTest, DefaultHardnessComesFromTheLastTenResults) {
    Field(3);
    // The rows lie on 0.6 + 0.4 x wins / 10: five wins in ten give 0.6 + 0.2 = 0.8.
    for (auto [wins, hardness] : {std::pair{0, 0.6f}, {5, 0.8f}, {10, 1.0f}}) {
        std::vector<bool> last(10, false);
        std::fill_n(last.begin(), wins, true);
        DataManager::GetRaceSettings().last10Plays = last;
        race->Init();
        EXPECT_NEAR(race->RaceDefaultHardness, hardness, 1e-6f) << wins;
    }
}

TEST_F(RaceTest, TheLastTenArePaddedAtTheIntroAndCappedAtEveryResult) {
    Field(3);
    DataManager::GetRaceSettings().last10Plays = {true, true, false, true};
    // The list runs from newest to oldest, so the six missing results are added as losses at the
    // back and the four real ones keep their places.
    race->Init();
    EXPECT_EQ(race->Last10Games(),
              (std::vector<bool>{true, true, false, true, false, false, false, false, false, false}));

    // An older save may hold more than ten: an update keeps the newest ten, newest first.
    DataManager::GetRaceSettings().last10Plays.assign(14, false);
    race->UpdateLast10Plays(true, false);
    EXPECT_EQ(race->Last10Games().size(), 10u);
    EXPECT_TRUE(race->Last10Games().front());
    race->UpdateLast10Plays(false, true);  // a death
    EXPECT_FALSE(race->Last10Games().front());
    EXPECT_EQ(race->Last10Games().size(), 10u);
}

TEST_F(RaceTest, StandingsFollowDistanceAndTiesKeepTheirOrder) {
    Field(4);
    race->Init();  // the first standings step runs at once
    // The bots stand at 5, 10, 15 and 20 and the player at 0, which puts the player last, at index
    // 4.
    EXPECT_EQ(Order(), "3210P");
    EXPECT_EQ(player->racePos, 4);
    EXPECT_EQ(bots[3]->racePos, 0);

    // With all five at 50 the order must come from the previous standings; a tie that reshuffled
    // would make places flicker. One centimetre more is then enough to put the player first.
    for (FakeRacer* b : bots) b->distance = 50;
    player->distance = 50;
    race->UpdateStandings();
    EXPECT_EQ(Order(), "3210P");
    player->distance = 50.01f;
    race->UpdateStandings();
    EXPECT_EQ(Order(), "P3210");
    EXPECT_EQ(player->racePos, 0);
}

TEST_F(RaceTest, OneStandingsRoutineRunsHoweverOftenTheRaceIsSetUp) {
    Field(3);
    race->Init();
    race->Init();
    // Drops the places sent by the two Init calls, so that only the routine's own steps are
    // counted. One routine sends about ten a second; two running side by side would send about
    // twenty and break the upper bound.
    player->positionsSent.clear();
    Seconds(1.0f);
    EXPECT_GE(player->positionsSent.size(), 9u);
    EXPECT_LE(player->positionsSent.size(), 11u);
    race->StopRaceManager();
    EXPECT_FALSE(race->RoutinesRunning());
}

TEST_F(RaceTest, ALeadingPlayerPullsTheBotsInBehindAndSpeedsThemUp) {
    Field(5);
    race->m_RaceNum(3);
    DataManager::GetRaceSettings().RaceNum = 3;
    player->distance = 100;
    player->raceSpeed = 2;
    for (int b = 0; b < 5; ++b)
        bots[static_cast<std::size_t>(b)]->distance = 80.0f - 5.0f * static_cast<float>(b);
    race->Init();
    const float hardnessBefore = race->PlayerLeaderDistanceHardness;
    Seconds(6.5f);
    // The bots were told new positions, but the fakes only note them, so the order still follows
    // the distances set above.
    EXPECT_EQ(Order(), "P01234");
    // 13, 19.5, 26, 32.5 m behind; the last-placed bot is left alone.
    const float expected[] = {87, 80.5f, 74, 67.5f};
    // The player is at 100, so the targets are 100 - 13 = 87, then 100 - 19.5 = 80.5, each next
    // place 6.5 m further back.
    for (int b = 0; b < 4; ++b) {
        EXPECT_FLOAT_EQ(bots[static_cast<std::size_t>(b)]->repositionedTo, expected[b]) << b;
        EXPECT_FLOAT_EQ(bots[static_cast<std::size_t>(b)]->raceSpeed, 12) << b;
    }
    EXPECT_EQ(bots[4]->repositionedTo, -1);
    EXPECT_EQ(bots[4]->raceSpeed, 0);
    EXPECT_EQ(race->PlayerLeaderDistanceHardness, hardnessBefore);
}

TEST_F(RaceTest, ABehindPlayerGetsHardnessAndSpeedFromTheGapToTheLeader) {
    Field(2);
    track->length = 1000;
    race->m_MaxRaceDifferenceSpeed = 6;
    DataManager::GetRaceSettings().RaceNum = 3;
    player->distance = 10;
    bots[0]->distance = 60;   // past 50 m: slowed
    bots[1]->distance = 110;  // the leader, 0.1 of the track ahead
    race->Init();
    // The gap is 110 - 10 = 100 of a 1000 m track, or 0.1, which gives a hardness of one third.
    // The total multiplies it by 0.6, the default for a history without wins: about 0.2.
    EXPECT_NEAR(race->PlayerLeaderDistanceHardness, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(race->TotalHardness, race->PlayerLeaderDistanceHardness * 0.6f, 1e-5f);
    EXPECT_NEAR(player->raceSpeed, 4, 1e-4f);
    EXPECT_EQ(bots[0]->raceSpeed, -1.5f);

    // The first races, before a jumper bot jumped: everyone rides at the player's speed.
    DataManager::GetRaceSettings().RaceNum = 0;
    // Init works the speeds out again: the player's 4 from the first pass must go back to 0, and
    // the bots get their speed through CopySpeed instead.
    race->Init();
    EXPECT_EQ(player->raceSpeed, 0);
    EXPECT_EQ(bots[0]->copiedSpeed, player->totalSpeed);
    EXPECT_EQ(bots[1]->copiedSpeed, player->totalSpeed);
}

TEST_F(RaceTest, OnboardingPinsTheFirstBotsAndSkipsMissingOnes) {
    Field(3);
    DataManager::GetRaceSettings().RaceNum = 0;
    race->Init();
    EXPECT_EQ(bots[1]->defaultAngle, 40);
    EXPECT_EQ(bots[0]->defaultAngle, 0);

    // Field appends to this list, so it is emptied to make bots[0] the new bot. With a single bot
    // registered, race 2 still pins that one and logs that the others are missing.
    bots.clear();
    Field(1);
    DataManager::GetRaceSettings().RaceNum = 2;
    race->Init();
    EXPECT_EQ(bots[0]->iteractionType, static_cast<int>(BotIteractionType::Avoider));
    EXPECT_TRUE(LogLines().Contains("onboarding skips the missing ones"));
}

TEST_F(RaceTest, AFinishByTheTriggerPlacesThePlayerByFinishTime) {
    Field(3);
    race->Init();
    race->StopRaceManager();
    player->finishTime = 30;
    bots[0]->finished = true, bots[0]->finishTime = 29;
    // Times 29 and 30 go ahead of the player's 30 and 31 goes behind, which leaves the player at
    // index 2. An equal time counts for the bot.
    bots[1]->finished = true, bots[1]->finishTime = 30;  // same moment: ahead of the player
    bots[2]->finished = true, bots[2]->finishTime = 31;
    std::vector<int> finishEvents;
    EventBus::OnFinishPosition().Add([&](int p) { finishEvents.push_back(p); });
    race->RaceCoins = [] { return 120; };

    race->RaceFinished(true, false);
    // The player's entry has to be moved, not inserted a second time, or the list would no longer
    // name each racer once.
    EXPECT_EQ(std::count(race->CharactersPositions.begin(), race->CharactersPositions.end(), -1), 1);
    EXPECT_EQ(race->CharactersPositions[2], -1);
    EXPECT_EQ(finishEvents, std::vector<int>{2});
    EXPECT_EQ(player->racePos, 2);
    EXPECT_TRUE(race->IsRaceSuccess);
    EXPECT_TRUE(race->Last10Games().front());
}

TEST_F(RaceTest, ThePositionShownAtTheEndDependsOnReachingThePool) {
    Field(3);
    race->Init();
    // The race start sets the pool count to 0, as the end of this test shows, so the two entries
    // below are counted from zero.
    EventBus::OnRaceStart().Invoke();
    race->BotEnteredPool();
    race->BotEnteredPool();
    player->racePos = 1;
    player->distance = 990;  // 99 %: finished by the last tube's end, not in the pool
    // On the 1000 m track 990 is 99 % and gives 2, while 995 is 99.5 % and gives 1, the same as
    // racePos. A length of 0 counts as 0 % and so gives 2 again.
    EXPECT_EQ(race->GetPlayerPosInRace(), 2);
    player->distance = 995;
    EXPECT_EQ(race->GetPlayerPosInRace(), 1);
    track->length = 0;  // no track: no progress, no division by zero
    EXPECT_EQ(race->GetPlayerPosInRace(), 2);
    EXPECT_EQ(RaceManager::ProgressPercent(10, 0), 0);
    EventBus::OnRaceStart().Invoke();
    EXPECT_EQ(race->BotsInPool, 0);
}
