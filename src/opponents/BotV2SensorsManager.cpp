#include "opponents/BotV2SensorsManager.hpp"

#include "characters/RacerLayers.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Physics.hpp"

void BotV2SensorsManager::Init() {
    botV2CensorsArray = GetGameObject().GetComponentsInChildren<BotV2Sensor>(false);
    isEnabled = !botV2CensorsArray.empty();
}

void BotV2SensorsManager::CheckSensors() {
    if (!isEnabled) return;
    const std::uint32_t mask = ~LayersToIgnore;
    // The sensors ride fixed on the rig: its world pose is read once a frame and each ray placed
    // from the sensor's own local pose, rather than each sensor walking up to the world twice.
    const engine::Transform& rig = GetTransform();
    const engine::Mat4 rigMatrix = rig.LocalToWorldMatrix();
    const engine::Quat rigRotation = rig.Rotation();
    for (BotV2Sensor* sensor : botV2CensorsArray) {
        if (!sensor) continue;
        const engine::Transform& t = sensor->GetTransform();
        engine::Vec3 origin, direction;
        if (t.Parent() == &rig) {
            origin = engine::Vec3(rigMatrix * engine::Vec4(t.LocalPosition(), 1));
            direction = engine::Quaternions::Rotate(rigRotation * t.LocalRotation(), engine::Vectors::Forward);
        } else {
            origin = t.Position();
            direction = t.Forward();
        }
        engine::RaycastHit hit;
        ++m_Rays;
        sensor->IsHit = engine::Physics::Raycast(origin, direction, hit, sensor->length, mask, true);
        if (sensor->IsHit) {
            if (OnHit) OnHit(sensor->CensorType, hit);
            sensor->IsHit = false;
        } else if (OnUnhit) {
            OnUnhit(sensor->CensorType);
        }
    }
}

void BotV2SensorsManager::Disable() {
    isEnabled = false;
    OnHit = nullptr;
    OnUnhit = nullptr;
}

BotV2SensorsManager& BotV2SensorsManager::BuildRig(engine::GameObject& body) {
    engine::Engine& e = body.GetEngine();
    engine::GameObject& rig = e.CreateObject("BotV2Sensors");
    rig.GetTransform().SetParent(&body.GetTransform(), false);
    auto& manager = rig.AddComponent<BotV2SensorsManager>();
    // Only the obstacles' layer is looked at: walls, jets and their near-miss volumes.
    manager.LayersToIgnore = ~(1u << racer_layers::Obstacle);
    using Type = BotV2Sensor::SensorTypeEnum;
    struct Ray {
        Type type;
        engine::Vec3 at;  // on the body, metres
        float yaw;        // degrees from straight ahead, right positive
        float length;
    };
    // Front rays reach further than the back ones: what lies ahead is what a bot dodges.
    const Ray rays[] = {
        {Type::UpperRightFront, {0.4f, 0.9f, 0.3f}, 20, 6},
        {Type::MiddleRightFront, {0.4f, 0.5f, 0.3f}, 12, 7},
        {Type::DownRightFront, {0.4f, 0.15f, 0.3f}, 6, 7},
        {Type::CenterFront, {0, 0.5f, 0.4f}, 0, 8},
        {Type::UpperLeftFront, {-0.4f, 0.9f, 0.3f}, -20, 6},
        {Type::MiddleLeftFront, {-0.4f, 0.5f, 0.3f}, -12, 7},
        {Type::DownLeftFront, {-0.4f, 0.15f, 0.3f}, -6, 7},
        {Type::CenterBack, {0, 0.5f, -0.4f}, 180, 2},
    };
    for (const Ray& r : rays) {
        engine::GameObject& child = e.CreateObject("Sensor");
        child.GetTransform().SetParent(&rig.GetTransform(), false);
        child.GetTransform().SetLocalPosition(r.at);
        child.GetTransform().SetLocalEulerAngles({0, r.yaw, 0});
        auto& sensor = child.AddComponent<BotV2Sensor>();
        sensor.CensorType = r.type;
        sensor.length = r.length;
    }
    return manager;
}
