// A bot's sensor rig: its layout, and the reports of its sensors to the bot's decisions.
#include "opponents/CharUltrasonicController.hpp"

#include <cmath>

#include "characters/CharController.hpp"
#include "characters/RacerLayers.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "opponents/BotLogic.hpp"
#include "opponents/UltrasonicVolume.hpp"
#include "race/track/TrackSpace.hpp"

namespace {

struct Box {
    engine::Vec3 centre, size;
    float roll;  // degrees round the follower's forward axis
};

// The ring round the body, by BotLogic's sensor indices: centre (obstacles in the bot's lane),
// left, front (racers ahead), right. A roll increase moves a racer towards its +x side, so the
// "left" sensor, towards which a bot rolls with a positive delta, sits on +x.
constexpr Box kLocal[] = {
    {{0, 0.6f, 3}, {1.2f, 1.2f, 4}, 0},         // 0: centre
    {{1.4f, 0.6f, 0.5f}, {1.4f, 1.2f, 3}, 0},   // 1: left
    {{0, 0.6f, 3.5f}, {1.6f, 1.2f, 5}, 0},      // 2: front
    {{-1.4f, 0.6f, 0.5f}, {1.4f, 1.2f, 3}, 0},  // 3: right
};

// A sensor group's root: a kinematic body carrying the group's one trigger volume, so the
// volume's callbacks reach neither the racer's body nor its follower.
UltrasonicVolume& GroupRoot(engine::Engine& e, const char* name, engine::Transform& parent,
                            engine::GameObject* body) {
    engine::GameObject& root = e.CreateObject(name, &parent);
    root.SetLayer(racer_layers::Sensor);
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetIsKinematic(true);
    rb.SetUseGravity(false);
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    auto& volume = root.AddComponent<UltrasonicVolume>();
    volume.box = &box;
    volume.characterGO = body;
    // While the tube carries the bot, what the volume meets is found along the track.
    auto& space = root.AddComponent<TrackSpaceSensor>();
    space.rider = body ? body->GetComponent<TrackSpaceRider>() : nullptr;
    space.volume = &box;
    space.trackLayer = racer_layers::SensorOnTrack;
    space.worldLayer = racer_layers::Sensor;
    return volume;
}

UltrasonicCollider& AddSensor(engine::Engine& e, UltrasonicVolume& group, const Box& box,
                              UltrasonicColliderType type, int index, CharUltrasonicController& rig,
                              engine::GameObject* body) {
    engine::GameObject& go = e.CreateObject(
        (type == UltrasonicColliderType::Frontal ? "Frontal" : "Local") + std::to_string(index),
        &group.GetTransform());
    go.SetLayer(racer_layers::Sensor);
    const engine::Quat roll = engine::Quaternions::Euler(0, 0, box.roll);
    go.GetTransform().SetLocalPosition(box.centre);
    go.GetTransform().SetLocalRotation(roll);
    auto& sensor = go.AddComponent<UltrasonicCollider>();
    sensor.type = type;
    sensor.index = index;
    sensor.charUltrasonicController = &rig;
    sensor.characterGO = body;
    group.AddSensor(sensor, box.centre, roll, box.size);
    return sensor;
}

void SensorLayerMeetsOnlyRacersAndObstacles(engine::Engine& e) {
    engine::PhysicsWorld& physics = e.GetSystem<engine::PhysicsWorld>();
    for (int layer = 0; layer < 32; ++layer)
        physics.IgnoreLayerCollision(racer_layers::Sensor, layer,
                                     layer != racer_layers::Racer && layer != racer_layers::RacerInAir &&
                                         layer != racer_layers::Obstacle);
    // On the track the carried racers and the obstacles are found along it.
    for (int layer = 0; layer < 32; ++layer)
        physics.IgnoreLayerCollision(racer_layers::SensorOnTrack, layer, layer != racer_layers::RacerInAir);
}

}  // namespace

CharUltrasonicController& CharUltrasonicController::BuildRig(CharController& racer, BotLogic& logic) {
    engine::Engine& e = racer.GetEngine();
    SensorLayerMeetsOnlyRacersAndObstacles(e);
    auto& rig = racer.GetGameObject().AddComponent<CharUltrasonicController>();
    rig.botLogic = &logic;
    rig.charController = &racer;
    rig.SplineFollowerGO = racer.SplineFollowerGO;
    rig.CharRigid = racer.charRigidContainer;
    engine::GameObject* follower = racer.SplineFollowerGO.Get();
    engine::GameObject* body = racer.charRigidContainer.Get();
    if (!follower || !body) return rig;
    // Riding on the follower and on the body as their children: the frontal fan takes the
    // follower's pose and the ring the body's in every step, with no copying.
    UltrasonicVolume& frontal = GroupRoot(e, "FrontalSensors", follower->GetTransform(), body);
    UltrasonicVolume& local = GroupRoot(e, "LocalSensors", body->GetTransform(), body);
    rig.Frontal = &frontal.GetGameObject();
    rig.Local = &local.GetGameObject();
    const float cellAngle = logic.deltaFrontalAngle;
    constexpr float r = 1.8f;  // cells' centres, from the tube's axis (radius 2.5)
    for (int j = 0; j < FrontalCells; ++j) {
        // Cell j covers the roll deltaFrontalAngle x (4.5 - j): cells 0..4 on the +roll side.
        const float roll = cellAngle * (4.5f - static_cast<float>(j));
        const float rad = roll * 3.14159265f / 180;
        const Box cell{{r * std::sin(rad), -r * std::cos(rad), FrontalDistance}, {0.8f, 1.4f, 4}, roll};
        rig.FrontalUltrasonicColliders.push_back(
            &AddSensor(e, frontal, cell, UltrasonicColliderType::Frontal, j, rig, body));
    }
    for (int i = 0; i < 4; ++i)
        rig.LocalUltrasonicColliders.push_back(
            &AddSensor(e, local, kLocal[i], UltrasonicColliderType::Local, i, rig, body));
    logic.frontalCells.assign(FrontalCells, false);
    frontal.GetGameObject().SetActive(false);
    // The fan is first switched on at the bot's first obstacle, mid-race.
    e.GetSystem<engine::PhysicsWorld>().KeepRoomFor(frontal.GetGameObject());
    return rig;
}

void CharUltrasonicController::SetFrontalActive(bool on) {
    if (engine::GameObject* f = Frontal.Get()) f->SetActive(on);
}

void CharUltrasonicController::CharTriggerEnter(CharController* other, UltrasonicColliderType type,
                                                int index) {
    BotLogic* logic = botLogic.Get();
    if (!logic || !other) return;
    // A frontal cell seeing a racer is no reason to react.
    if (type == UltrasonicColliderType::Local) logic->CharLocal(other, index);
}

void CharUltrasonicController::CharTriggerExit(CharController*, UltrasonicColliderType, int) {}

void CharUltrasonicController::ObstacleTriggerEnter(engine::GameObject*, UltrasonicColliderType type,
                                                    int index) {
    BotLogic* logic = botLogic.Get();
    if (!logic) return;
    if (type == UltrasonicColliderType::Local) {
        logic->ObstacleLocal(index);
    } else if (index >= 0 && static_cast<std::size_t>(index) < logic->frontalCells.size()) {
        logic->frontalCells[static_cast<std::size_t>(index)] = true;
    }
}

void CharUltrasonicController::ObstacleTriggerExit(engine::GameObject*, UltrasonicColliderType type,
                                                   int index) {
    BotLogic* logic = botLogic.Get();
    if (!logic || type != UltrasonicColliderType::Frontal) return;
    bool anyHeld = false;
    for (std::size_t j = 0; j < FrontalUltrasonicColliders.size(); ++j) {
        const bool held = FrontalUltrasonicColliders[j]->ObstacleInside;
        if (j < logic->frontalCells.size()) logic->frontalCells[j] = held;
        anyHeld = anyHeld || held;
    }
    (void)index;
    if (!anyHeld) logic->NoObstacleAtFront();
}
