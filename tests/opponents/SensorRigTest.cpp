// A bot's proximity sensors: what they count, what they tell the bot's decisions, and that the
// trigger volumes see what rides into them.
#include <gtest/gtest.h>

#include "BotFixture.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/RacerLayers.hpp"
#include "content/TrackObjectsContent.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "obstacles/ObstacleController.hpp"
#include "obstacles/ObstacleTrampManager.hpp"
#include "opponents/CharUltrasonicController.hpp"
#include "opponents/UltrasonicVolume.hpp"
#include "engine/core/EngineSystem.hpp"
#include "characters/CharController.hpp"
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
    // Two centre walls, laid by the track's obstacle placer 25 m and 45 m ahead of the bot.
    const content::TrackObjectTemplates walls = content::BuildTrackObjectTemplates(E());
    for (const float ahead : {25.0f, 45.0f})
        ASSERT_NE(ObstacleTrampManager::PlaceOnTrack(E(), *rig.generator, &rig.generator->GetTransform(),
                                                     *walls.centreWall,
                                                     racer.pathFollower->FollowerDistancePassed + ahead),
                  nullptr);
    CharUltrasonicController& sensors = Rig(0);
    EXPECT_FALSE(sensors.Frontal->ActiveSelf());  // dormant until the first avoidance
    int step = 0;
    for (; step < 300 && !bot.botLogic->AvoidingObstacle; ++step) E().Step();
    ASSERT_TRUE(bot.botLogic->AvoidingObstacle);
    EXPECT_TRUE(sensors.Frontal->ActiveSelf());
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
    // A racer in the air: the riding layer is only ever the carried racers', which track space
    // answers for, out of the physics world's pair search.
    probe.SetLayer(racer_layers::RacerInAir);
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

// A pack riding off together: right after every physics step, each bot's ring volume holds the
// other racers whose spheres overlap its box, measured here from the poses alone (clearly in or
// clearly out), whether the tube carries them or not. Jets ahead throw some out of the pack, so
// rings and racers also meet with one side carried and the other in the air.
TEST_F(SensorTest, TheRingsHoldTheRacersTheirBoxesOverlapAsThePackRides) {
    struct RingCheck : engine::EngineSystem {
        explicit RingCheck(engine::Engine& e) : world(e.GetSystem<engine::PhysicsWorld>()) {}
        int Order() const override { return -50; }  // after the physics step and its callbacks
        void FixedStep(float) override {
            for (const Ring& ring : rings) {
                const engine::BoxCollider& box = *ring.volume->box;
                const engine::Transform& t = box.GetTransform();
                const engine::Vec3 half = box.Size() * 0.5f;
                std::size_t in = 0, across = 0;
                bool clear = true;
                const bool ringOnTrack = ring.volume->GetGameObject().Layer() == racer_layers::SensorOnTrack;
                for (const CharController* r : racers) {
                    if (r->charRigidContainer.Get() == ring.volume->characterGO.Get()) continue;
                    const auto& sphere = *r->charRigidController->sphereCollider;
                    const engine::Vec3 c = sphere.GetTransform().TransformPoint(sphere.Center());
                    const engine::Vec3 local = t.InverseTransformPoint(c) - box.Center();
                    const float gap = glm::length(local - glm::clamp(local, -half, half)) - sphere.Radius();
                    // One side carried and the other not: the pair lies between track space and
                    // the physics world's pair search.
                    const bool carried = r->charRigidContainer->Layer() == racer_layers::Racer;
                    // A flying racer's sphere and a thrown bot's ring are tested where the step
                    // placed them before it moved their bodies (and a ring under a flying body is
                    // not placed again at all), so the Transforms after the step are not where
                    // they met: for such pairs the world's own test at the tested poses is the
                    // truth.
                    const bool bothCarried = carried && ringOnTrack;
                    const bool touching = bothCarried ? gap < 0 : world.Touching(box, sphere);
                    if (bothCarried) clear = clear && std::fabs(gap) > 0.05f;  // the physics world's margin
                    in += touching;
                    across += touching && carried != ringOnTrack;
                }
                // The jets' water counts too; it stands still, where the step tested it.
                for (const engine::Collider* water : obstacles) in += world.Touching(box, *water);
                if (!clear) continue;
                ++checked;
                touches += in;
                wrong += ring.volume->Held() != in;
                onTrack += ringOnTrack;
                crossing += across;
            }
        }
        engine::PhysicsWorld& world;
        std::vector<const engine::Collider*> obstacles;
        struct Ring {
            const UltrasonicVolume* volume;
        };
        std::vector<Ring> rings;
        std::vector<const CharController*> racers;
        int checked = 0, touches = 0, wrong = 0, onTrack = 0, crossing = 0;
    };
    auto& check = E().GetSystem<RingCheck>();
    check.racers.push_back(playerRacer);
    for (BotController* b : bots->botControllers) {
        auto& bot = static_cast<BotControllerV1&>(*b);
        check.racers.push_back(bot.characterController.Get());
        check.rings.push_back({bot.botLogic->ultrasonicController->Local->GetComponent<UltrasonicVolume>()});
        bot.StartBot();
        bot.botLogic->StartLogic();
        bot.characterController->RaceStarted();
    }
    playerRacer->RaceStarted();
    // Jets laid by the track's placer in the middle of the tube throw racers out of the pack, so
    // rings and racers also meet with one side carried and the other in the air.
    Frames(5);
    const content::TrackObjectTemplates objects = content::BuildTrackObjectTemplates(E());
    objects.jetStream->GetComponent<ObstacleController>()->minMaxAngle = {0, 0};
    for (const float ahead : {30.0f, 60.0f, 90.0f}) {
        ObstacleController* jet = ObstacleTrampManager::PlaceOnTrack(
            E(), *rig.generator, &rig.generator->GetTransform(), *objects.jetStream,
            playerRacer->pathFollower->FollowerDistancePassed + ahead);
        ASSERT_NE(jet, nullptr);
        for (const engine::Collider* c : jet->GetGameObject().GetComponentsInChildren<engine::Collider>())
            check.obstacles.push_back(c);
    }
    Seconds(20);
    EXPECT_EQ(check.wrong, 0) << "of " << check.checked << " ring steps";
    EXPECT_GT(check.touches, 0);
    EXPECT_GT(check.onTrack, check.checked / 2);
    EXPECT_GT(check.crossing, 0);
}

TEST_F(SensorTest, ThePlayersRacerCarriesNoSensors) {
    EXPECT_EQ(playerRacer->GetComponent<CharUltrasonicController>(), nullptr);
}

}  // namespace
