#pragma once
// The second-generation bot's eyes: short rays (BotV2Sensor, one per child object) cast every
// frame along each sensor's forward axis. A ray that hits reports the hit (OnHit); one that does
// not reports that too (OnUnhit). The rays look only at the layers not ignored, and see trigger
// volumes: the track's obstacles and water jets are triggers on their own layer, so by default a
// bot's rays test that layer alone and cost little per frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/physics/RaycastHit.hpp"

class BotV2SensorsManager;

class BotV2Sensor : public engine::Component {
public:
    enum class SensorTypeEnum {
        None = 0,
        UpperRightFront,
        MiddleRightFront,
        DownRightFront,
        CenterFront,
        UpperLeftFront,
        MiddleLeftFront,
        DownLeftFront,
        UpperRightBack,
        MiddleRightBack,
        DownRightBack,
        CenterBack,
        UpperLeftBack,
        MiddleLeftBack,
        DownLeftBack
    };
    SensorTypeEnum CensorType = SensorTypeEnum::None;
    float length = 2;
    bool IsHit = false;
};

class BotV2SensorsManager : public engine::Component {
public:
    using SensorTypeEnum = BotV2Sensor::SensorTypeEnum;

    bool isEnabled = false;
    std::vector<BotV2Sensor*> botV2CensorsArray;
    std::function<void(SensorTypeEnum, const engine::RaycastHit&)> OnHit;
    std::function<void(SensorTypeEnum)> OnUnhit;
    std::uint32_t LayersToIgnore = 0;

    void Init();
    void CheckSensors();
    void Disable();
    // Rays cast since the start (the race bench reads it).
    long RaysCast() const { return m_Rays; }

    // The sensor rig of a bot: a fan of front rays at three heights and two back rays, children
    // of `body`.
    static BotV2SensorsManager& BuildRig(engine::GameObject& body);

protected:
    void Start() override { Init(); }
    void Update() override { CheckSensors(); }
    void OnDisable() override { isEnabled = false; }

private:
    long m_Rays = 0;
};
