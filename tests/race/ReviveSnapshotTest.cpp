#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RaceFixture.hpp"

namespace {

// Every racer listed exactly once.
bool IsPermutation(const std::vector<int>& positions, int bots) {
    std::vector<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected;
    for (int e = -1; e < bots; ++e) expected.push_back(e);
    return sorted == expected;
}

}  // namespace

TEST_F(RaceTest, ReviveRestoresTheRacersOnTubesAndLeavesTheFlyingOnes) {
    Field(4, 10);  // bots at 10, 20, 30, 40; player at 0
    race->Init();
    player->distance = 25;
    race->UpdateStandings();  // 3 2 P 1 0
    bots[1]->status = CharacterStatus::ControlJumped;
    bots[2]->status = CharacterStatus::BumpedJump;
    race->RecordGameStatus();

    // The race goes on: everyone moves; the player falls.
    player->distance = 60;
    for (FakeRacer* b : bots) b->distance += 45;  // 55 65 75 85
    race->UpdateStandings();                      // 3 2 1 P 0
    race->ReviveScene();

    EXPECT_EQ(player->revivedAt, 25);
    EXPECT_EQ(bots[0]->revivedAt, 10);
    EXPECT_EQ(bots[3]->revivedAt, 40);
    EXPECT_EQ(bots[1]->revivedAt, -1);
    EXPECT_EQ(bots[2]->revivedAt, -1);
    EXPECT_TRUE(IsPermutation(race->CharactersPositions, 4));
    // The restarted standings re-sort at once over the restored distances.
    EXPECT_EQ(Order(), "213P0");
    EXPECT_EQ(player->racePos, 3);
    EXPECT_TRUE(race->RoutinesRunning());
}

TEST_F(RaceTest, RevivedStandingsStayAPermutationWhateverTheSnapshotSays) {
    Field(3, 10);
    race->Init();
    // A snapshot whose places collide and run off the list.
    race->BotsStatusesAtJump = {
        {5, CharacterStatus::OnTube, 1}, {6, CharacterStatus::OnTube, 1}, {7, CharacterStatus::OnTube, 9}};
    race->PlayerRacePosBeforeJump = 1;
    race->StopRaceManager();
    race->ReviveScene();
    EXPECT_TRUE(IsPermutation(race->CharactersPositions, 3));
}

TEST_F(RaceTest, AReviveBeforeTheFirstJumpGoesBackToThisRacesStart) {
    Field(3, 10);
    // What the previous race left behind.
    race->BotsStatusesAtJump = {{900, CharacterStatus::OnTube, 0}};
    race->PlayerPositionBeforeJump = 950;
    race->Init();  // this race's start
    player->distance = 80;
    for (FakeRacer* b : bots) b->distance += 100;
    race->ReviveScene();
    EXPECT_EQ(player->revivedAt, 0);
    EXPECT_EQ(bots[0]->revivedAt, 10);
    EXPECT_EQ(bots[2]->revivedAt, 30);
}

TEST_F(RaceTest, ASnapshotShorterThanTheFieldRestoresOnlyWhatItHolds) {
    Field(3, 10);
    race->Init();
    race->BotsStatusesAtJump.resize(1);
    race->ReviveScene();
    EXPECT_EQ(bots[0]->revivedAt, 10);
    EXPECT_EQ(bots[2]->revivedAt, -1);
    EXPECT_TRUE(LogLines().Contains("revive snapshot holds 1 bots"));
    EXPECT_TRUE(IsPermutation(race->CharactersPositions, 3));
}
