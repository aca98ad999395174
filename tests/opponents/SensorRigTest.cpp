// A bot's proximity sensors: what they count, what they tell the bot's decisions, and that the
// trigger volumes see what rides into them.
#include <gtest/gtest.h>

#include "BotFixture.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/RacerLayers.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "opponents/CharUltrasonicController.hpp"
#include "race/LevelManager.hpp"
#include "race/TrackQuery.hpp"

namespace {

class SensorTest : public BotTest {
protected:
    void SetUp() override {
        BotTest::SetUp();
        Build(0, 300);
        bots->SpawnForRace(0);
        player->InitPlayer();
        race->Init();
    }
    CharUltrasonicController& Rig(int i) { return *Bot(i).botLogic->ultrasonicController; }
    engine::Collider& Volume(const char* tag) {
        engine::GameObject& go = E().CreateObject(tag);
        go.SetTag(tag);
        go.SetLayer(racer_layers::Obstacle);
        go.GetTransform().SetPosition({0, 1000, 0});  // out of every sensor's way
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetIsTrigger(true);
        return box;
    }
};

TEST_F(SensorTest, SensorsCountRacersAndObstaclesButNeverTheirOwnRacer) {
    CharUltrasonicController& rig = Rig(0);
    ASSERT_EQ(rig.FrontalUltrasonicColliders.size(), 10u);
    ASSERT_EQ(rig.LocalUltrasonicColliders.size(), 4u);
    UltrasonicCollider& side = *rig.LocalUltrasonicColliders[BotLogic::LeftSensor];
    side.OnTriggerEnter(*Bot(0).characterController->charRigidController->sphereCollider);
    EXPECT_EQ(side.CharacterInsideAmount, 0);
    engine::Collider& other = *Bot(1).characterController->charRigidController->sphereCollider;
    side.OnTriggerEnter(other);
    EXPECT_TRUE(side.CharacterInside);
    side.OnTriggerExit(other);
    EXPECT_FALSE(side.CharacterInside);

    // A jet stream counts as an obstacle; a tube volume is nothing to a sensor.
    UltrasonicCollider& cell = *rig.FrontalUltrasonicColliders[3];
    cell.OnTriggerEnter(Volume("tube"));
    EXPECT_FALSE(cell.ObstacleInside);
    cell.OnTriggerEnter(Volume("jetstream"));
    EXPECT_TRUE(cell.ObstacleInside);
    EXPECT_TRUE(Bot(0).botLogic->frontalCells[3]);
}

TEST_F(SensorTest, TheWayAheadIsFreeOnlyWhenNoFrontalCellHoldsAnObstacle) {
    BotLogic& logic = *Bot(0).botLogic;
    logic.StartLogic();
    CharUltrasonicController& rig = Rig(0);
    engine::Collider& a = Volume("obstacle");
    engine::Collider& b = Volume("obstacle");
    UltrasonicCollider& cell = *rig.FrontalUltrasonicColliders[4];
    UltrasonicCollider& next = *rig.FrontalUltrasonicColliders[5];
    // The centre sensor's obstacle starts the avoidance, which only a free way ahead ends.
    rig.LocalUltrasonicColliders[BotLogic::CentreSensor]->OnTriggerEnter(a);
    ASSERT_TRUE(logic.AvoidingObstacle);
    logic.AvoidingObstacle = false;  // let Idle show when the way is reported free
    cell.OnTriggerEnter(a);
    cell.OnTriggerEnter(b);
    next.OnTriggerEnter(b);
    cell.OnTriggerExit(a);
    EXPECT_TRUE(cell.ObstacleInside);
    EXPECT_TRUE(logic.frontalCells[4]);
    next.OnTriggerExit(b);
    EXPECT_FALSE(logic.frontalCells[5]);
    EXPECT_FALSE(logic.IdleControlC) << "told the way is free while cell 4 still holds one";
    cell.OnTriggerExit(b);
    EXPECT_FALSE(logic.frontalCells[4]);
    EXPECT_TRUE(logic.IdleControlC);
}

TEST_F(SensorTest, ABotRidingUpToObstaclesSeesThemInItsLaneThenInItsFrontalCells) {
    BotControllerV1& bot = Bot(0);
    CharController& racer = *bot.characterController;
    bot.StartBot();
    bot.botLogic->StartLogic();
    racer.RaceStarted();
    Frames(5);
    // Two obstacles across the bottom of the tube, 25 m and 45 m ahead of the bot.
    auto place = [&](float ahead) {
        TrackPoint at;
        EXPECT_TRUE(LevelManager::Instance()->Track()->Locate(
            racer.pathFollower->FollowerDistancePassed + ahead, at));
        auto& box = static_cast<engine::BoxCollider&>(Volume("obstacle"));
        box.SetSize({1.5f, 1.5f, 0.5f});
        box.GetTransform().SetPosition(at.position - at.up * 2.0f);
        box.GetTransform().SetRotation(engine::Quaternions::LookRotation(at.forward, at.up));
    };
    place(25);
    place(45);
    CharUltrasonicController& rig = Rig(0);
    EXPECT_FALSE(rig.Frontal->ActiveSelf());  // dormant until the first avoidance
    int step = 0;
    for (; step < 300 && !bot.botLogic->AvoidingObstacle; ++step) E().Step();
    ASSERT_TRUE(bot.botLogic->AvoidingObstacle);
    EXPECT_TRUE(rig.Frontal->ActiveSelf());
    bool cellSaw = false;
    for (; step < 600 && !cellSaw; ++step) {
        E().Step();
        for (bool c : bot.botLogic->frontalCells) cellSaw = cellSaw || c;
    }
    EXPECT_TRUE(cellSaw);
}

TEST_F(SensorTest, ThePlayersRacerCarriesNoSensors) {
    EXPECT_EQ(playerRacer->GetComponent<CharUltrasonicController>(), nullptr);
}

}  // namespace
