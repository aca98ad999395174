// A bot's proximity sensors: what they count, what they tell the bot's decisions, and that the
// trigger volumes see what rides into them.
#include <gtest/gtest.h>

#include "BotFixture.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/RacerLayers.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "opponents/CharUltrasonicController.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/TrackQuery.hpp"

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

// The ring shares one trigger volume: what rides into it is placed in the sensors it touches
// after every step, so a racer moving from the bot's front to its side enters the side sensor
// and leaves the front one; boxes count by their turned shape, not their axes.
TEST_F(SensorTest, TheRingPlacesWhatRidesInItInTheSensorsItTouches) {
    CharUltrasonicController& rig = Rig(0);
    engine::Transform& body = Bot(0).characterController->charRigidController->GetTransform();
    engine::GameObject& probe = E().CreateObject("probe");
    probe.SetTag("character");
    probe.SetLayer(racer_layers::Racer);
    probe.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    probe.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
    auto inside = [&] {
        std::string s;
        for (UltrasonicCollider* u : rig.LocalUltrasonicColliders) s += u->CharacterInside ? '1' : '0';
        return s;
    };
    // Sensors: centre, left, front, right; positions in the body's space.
    const struct {
        engine::Vec3 at;
        const char* seen;
    } path[] = {
        {{0, 0.6f, 20}, "0000"},      {{0, 0.6f, 5.6f}, "0010"},     {{0, 0.6f, 3}, "1010"},
        {{1.6f, 0.6f, 0.5f}, "0100"}, {{-1.6f, 0.6f, 0.5f}, "0001"}, {{0, 0.6f, 20}, "0000"},
    };
    for (const auto& p : path) {
        probe.GetTransform().SetPosition(body.TransformPoint(p.at));
        Frames(2);  // at least one physics step
        EXPECT_EQ(inside(), p.seen) << "at " << p.at.x << ", " << p.at.z;
    }
    UltrasonicCollider& front = *rig.LocalUltrasonicColliders[BotLogic::FrontSensor];
    EXPECT_EQ(front.CharacterInsideAmount, 0);

    // A 0.5 m box beside the front sensor reaches into it only when turned by 45 degrees.
    engine::Collider& block = Volume("obstacle");
    static_cast<engine::BoxCollider&>(block).SetSize({0.5f, 0.5f, 0.5f});
    for (const float yaw : {0.0f, 45.0f}) {
        block.GetTransform().SetPosition(body.TransformPoint({1.1f, 0.6f, 3}));
        block.GetTransform().SetRotation(body.Rotation() * engine::Quaternions::Euler(0, yaw, 0));
        Frames(2);
        EXPECT_EQ(front.ObstacleInside, yaw > 0) << "turned " << yaw;
    }
}

TEST_F(SensorTest, ThePlayersRacerCarriesNoSensors) {
    EXPECT_EQ(playerRacer->GetComponent<CharUltrasonicController>(), nullptr);
}

}  // namespace
