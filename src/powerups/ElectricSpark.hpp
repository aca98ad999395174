#pragma once
// One electric spark: it rides its own track follower from the player's place at twice the
// player's launch speed, forwards or backwards, drawing a trail of one point per physics step,
// and strikes each bot of the race (as listed at launch) that rides the water strictly between
// itself and the player while it is within affectArea of the player. A spark strikes each bot
// once, however many steps the bot meets the test; its electric glow is switched off when the
// effect ends. Its follower leaves it for the scene root at launch and is destroyed with it, however
// the spark ends.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "powerups/ElectricPowerupController.hpp"

namespace engine {
class LineRenderer;
}
class BotController;
class PathFollower;

class ElectricSpark : public engine::Component {
public:
    engine::Ref<PathFollower> pathFollower;
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Ref<BotController>> botControllersArray;
    ElectricPowerupController::SettingsClass* currentSettings = nullptr;
    engine::Ref<engine::Component> currentSettingsOwner;  // the effect that holds currentSettings
    engine::Ref<CharController> currentCharController;

    float charFollowerCurentDistance() const;
    void Set(bool isForward, CharController& charController, ElectricPowerupController& effect);
    void DisableSpark();
    void FollowerUpdate();
    // Bots this spark struck.
    int StruckBots() const { return static_cast<int>(m_Struck.size()); }

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    ElectricPowerupController::SettingsClass* Settings() const;
    engine::EventToken m_DisableToken = 0;
    std::vector<engine::Ref<BotController>> m_Struck;
};
