// The power-up hub and its item boxes: when boxes appear, where they are placed, what a touch
// takes, the choice, and the hub's freeze and giant timers.
#include <gtest/gtest.h>

#include "PowerupFixture.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "powerups/PowerupController.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/TrackQuery.hpp"

namespace {

PowerupController& Spawn(engine::Engine& e, Sprint1Container& hub) {
    RaceTrackLink& link = e.GetSystem<RaceTrackLink>();
    engine::GameObject& box = e.Instantiate(*link.PowerupPrefab.Get());
    link.InitPowerup(box);
    link.allPowerups.emplace_back(&box);
    (void)hub;
    return *box.GetComponent<PowerupController>();
}

}  // namespace

TEST_F(PowerupTest, BoxesAppearFromTheServedRaceNumber) {
    // The next race number (RaceNum + 1) is compared with the first appearance, inclusive.
    struct Case {
        int first, raceNum;
        bool on;
    };
    for (Case c :
         {Case{4, 2, false}, Case{4, 3, true}, Case{4, 9, true}, Case{1, 0, true}, Case{7, 5, false}}) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << " race " << c.raceNum);
        auto& loader = E().CreateObject("Loader").AddComponent<ABTestLoader>();
        loader.PowerUpV2.FirstTimeAppearance = c.first;
        DataManager::GetRaceSettings().RaceNum = c.raceNum;
        EXPECT_EQ(PowerUpV2Manager::IsEnabled(), c.on);
        ASSERT_TRUE(Link().PowerupGateOpen);
        EXPECT_EQ(Link().PowerupGateOpen(), c.on);
        E().Destroy(loader.GetGameObject());
        E().Step();
    }
}

TEST_F(PowerupTest, BoxesSitOnTheTubeWallAheadOfThePlayerAndSpaceThemselves) {
    Build(3);
    PlacePlayer(40);
    PowerupController& first = Spawn(E(), *hub);
    const TrackQuery& track = *LevelManager::Instance()->Track();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        const float d = first.splinePos();
        TrackPoint at;
        ASSERT_TRUE(track.Locate(d, at));
        const engine::Vec3 visual = first.PowerupVisual->GetTransform().Position();
        // On the wall: one tube radius from the centre line, never at the spawner's origin.
        EXPECT_NEAR(engine::Vector3f::Distance(visual, at.position), at.tubeRadius, 0.3f);
        EXPECT_GT(engine::Vector3f::Magnitude(visual), 10.0f);
        E().RunFrames(20);
    }
    EXPECT_NEAR(*hub->allPowerups.front().lastDistance, first.splinePos(), 1e-3f);

    // The newest box is less than SpawnDistanceFromPlayer ahead: the next goes that far ahead of
    // the player. Once the newest is further, the next goes beyond the farthest box.
    const float p = playerRacer->pathFollower->FollowerDistancePassed;
    *hub->allPowerups.front().lastDistance = p + 10;
    PowerupController& second = Spawn(E(), *hub);
    EXPECT_NEAR(second.splinePos(), p + second.SpawnDistanceFromPlayer, 0.5f);
    *hub->allPowerups.back().lastDistance = p + 200;
    PowerupController& third = Spawn(E(), *hub);
    EXPECT_NEAR(third.splinePos(), p + 200 + third.SpawnDistanceFromEachother, 0.5f);
}

TEST_F(PowerupTest, ABoxGoneAtTheTracksEndStillSpacesTheNext) {
    Build(3);
    PlacePlayer(40);
    PowerupController& box = Spawn(E(), *hub);
    const float p = playerRacer->pathFollower->FollowerDistancePassed;
    box.pathFollower->FollowerDistancePassed = p + 300;
    box.ReachedLastTubeEnd();
    E().Step();
    ASSERT_TRUE(hub->allPowerups.front().IsEmpty());
    PowerupController& next = Spawn(E(), *hub);
    EXPECT_NEAR(next.splinePos(), p + 300 + next.SpawnDistanceFromEachother, 0.5f);
}

TEST_F(PowerupTest, OneTouchTakesEveryBoxAndOnlyThePlayerTakesThem) {
    Build(3);
    PlacePlayer(40);
    SpawnBotsAt({80});
    hub->PowerUpShowConf = {{PowerUpEnum::Freeze, 1, 1, 1}};
    std::vector<engine::Ref<PowerupController>> boxes;
    for (int i = 0; i < 3; ++i) boxes.emplace_back(&Spawn(E(), *hub));
    E().Step();

    CharController& bot = *bots->botControllers[0]->characterController;
    hub->PowerupTriggered(bot);
    E().Step();
    EXPECT_FALSE(hub->isPowerupCollected);
    for (auto& b : boxes) EXPECT_TRUE(b) << "a bot's touch leaves the boxes";

    hub->PowerupTriggered(*playerRacer);
    E().Step();
    EXPECT_TRUE(hub->isPowerupCollected);
    EXPECT_FALSE(Link().canSpawnPowerup);
    for (auto& b : boxes) EXPECT_FALSE(b) << "one touch takes every box";
    EXPECT_TRUE(hub->allPowerups.empty());
    EXPECT_EQ(playerRacer->powerupTracker.FreezeCount, 1);

    // A touch while the power-up runs takes nothing.
    engine::Ref<PowerupController> late(&Spawn(E(), *hub));
    hub->PowerupTriggered(*playerRacer);
    E().Step();
    EXPECT_TRUE(late);
    EXPECT_EQ(playerRacer->powerupTracker.TotalCount(), 1);
}

TEST_F(PowerupTest, AChoiceThatGivesNothingKeepsTheNextBoxTakeable) {
    Build(3);
    PlacePlayer(40);
    for (auto table : {std::vector<PowerUpShowItemStruc>{},
                       std::vector<PowerUpShowItemStruc>{{PowerUpEnum::Whirlpool, 1, 1, 1}}}) {
        hub->PowerUpShowConf = table;
        Spawn(E(), *hub);
        hub->PowerupTriggered(*playerRacer);
        EXPECT_FALSE(hub->isPowerupCollected);
        EXPECT_TRUE(Link().canSpawnPowerup);
        EXPECT_EQ(playerRacer->powerupTracker.TotalCount(), 0);
    }
    EXPECT_EQ(CountLines("leaves nothing to choose"), 2u);
}

TEST_F(PowerupTest, TheLiveChoiceIsUniformOverTheKindsAndNeverTheWhirlpool) {
    std::map<PowerUpEnum, int> seen;
    for (int i = 0; i < 4000; ++i) ++seen[hub->GetPowerUp(0.9f, 0.5f).PowerUp];
    EXPECT_EQ(seen.count(PowerUpEnum::Whirlpool), 0u);
    ASSERT_EQ(seen.size(), 4u);
    for (auto [kind, n] : seen) EXPECT_NEAR(n, 1000, 120) << static_cast<int>(kind);
    // A second whirlpool row survives the removal of the first.
    hub->PowerUpShowConf = {{PowerUpEnum::Whirlpool, 1, 1, 1}, {PowerUpEnum::Whirlpool, 1, 1, 1}};
    EXPECT_EQ(hub->GetPowerUp(0, 0).PowerUp, PowerUpEnum::Whirlpool);
}

TEST_F(PowerupTest, ARestartedFreezeHoldsForAFullFreezeTimeFromTheLatestCall) {
    Widget(PowerUpType::Freezer, {{0, 4}}, 0);
    E().Step();
    upgrades->InitializePowerUpWidgets();
    ASSERT_FLOAT_EQ(hub->freezeTime(), 4);
    hub->Freeze();
    Seconds(2);
    hub->Freeze();  // t = 2: the freeze now lasts to t = 6
    Seconds(3.9f);
    EXPECT_TRUE(hub->isFreezed);
    Seconds(0.2f);
    EXPECT_FALSE(hub->isFreezed);

    // The giant's timer works the same way; an abort leaves both timers running.
    Widget(PowerUpType::Giant, {{0, 3}}, 0);
    E().Step();
    upgrades->InitializePowerUpWidgets();
    hub->EnableShield();
    hub->DisableAllPowerps();
    Seconds(2.9f);
    EXPECT_TRUE(hub->isShieldOn);
    Seconds(0.2f);
    EXPECT_FALSE(hub->isShieldOn);
    EXPECT_EQ(CountLines("DisableAllPowerps"), 1u);
}
