#pragma once
// The second-generation bot: steered by its brain (BotV2Brain) from ray sensors
// (BotV2SensorsManager) instead of the classic bot's proximity volumes. It is spawned in place of
// the classic bot when the realistic-AI switch is served on, from the race number the served
// BotV2Feature names. It keeps the base bot's standing, finish, landing and speed rules; the
// classic bot's jump, impact and distance reactions do nothing here.
// - While enabled it listens to its sensors' hits, to the race's start (which starts the brain's
//   chain of actions) and to its racer's glider opening and closing; disabled, to none of them.
// - A ray hit is ignored while the glider is open.
// - At take-off it is pushed, in its own frame, out to the side it rides on, up and on down the
//   tube, each by PushForce, and steers on in the air to that side.
#include "engine/physics/RaycastHit.hpp"
#include "foundation/base/EventBus.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotV2Brain.hpp"
#include "opponents/BotV2SensorsManager.hpp"
#include "opponents/BotV2Settings.hpp"

class BotControllerV2 : public BotController {
public:
    engine::Ref<BotV2SensorsManager> sensorsManager;
    engine::Ref<BotV2Brain> brain;
    float PushForce = 10;

    void StartBot() override;
    void SetSetting(const BotV2Settings& settings);
    void UpdatePos(float totalDeltaTouch, float xRot, bool isGlider);

    // (Re)subscribes to the sensors, the race's start and the racer's glider; called on enable
    // and once the bot manager has wired it.
    void Listen();

    void OnSensorHit(BotV2Sensor::SensorTypeEnum type, const engine::RaycastHit& hit);
    void OnGliderStateChange(bool isOpened);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopListening();
    engine::EventToken m_RaceStartToken{};
    engine::EventToken m_GliderToken{};
    engine::Ref<CharController> m_Listened;
};
