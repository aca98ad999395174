#pragma once
// One electric spark: it rides its own track follower from the player's place at twice the
// player's launch speed, forwards or backwards, drawing a trail of one point per physics step,
// and strikes each bot of the race (as listed at launch) that rides the water strictly between
// itself and the player while it is within affectArea of the player. A spark strikes each bot
// once, however many steps the bot meets the test; its electric glow is switched off when the
// effect ends. Its follower leaves it for the scene root at launch and comes back under it when
// the spark ends, and the spark goes back to the race's pool: a spark taken again starts a new
// trail, with its struck list empty and the race's bots listed anew.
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
    ElectricSpark() = default;
    ElectricSpark(const ElectricSpark& other);

    engine::Ref<PathFollower> pathFollower;
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Ref<BotController>> botControllersArray;
    ElectricPowerupController::SettingsClass* currentSettings = nullptr;
    engine::Ref<engine::Component> currentSettingsOwner;  // the effect that holds currentSettings
    engine::Ref<CharController> currentCharController;

    float charFollowerCurentDistance() const;
    void Set(bool isForward, CharController& charController, ElectricPowerupController& effect);
    void DisableSpark();
    // The follower back under the spark, stopped (as the spark ends, and for sparks the hub puts
    // back as the track is cleared).
    void GatherParts();
    void FollowerUpdate();
    // Bots this spark struck.
    int StruckBots() const { return static_cast<int>(m_Struck.size()); }

    void VisitRefs(engine::RefVisitor& visit) override;
    // A copy made with the race has its follower's room for the track and its trail's room made
    // now.
    void OnCloned(const std::function<engine::Object*(engine::Object*)>& map) override;
    // Trail points a spark's copy has room for (a long ride on the water grows it past that).
    static constexpr int kTrailRoom = 1024;
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ElectricPowerupController::SettingsClass* Settings() const;
    ElectricPowerupController* Effect() const;
    std::vector<engine::Ref<BotController>> m_Struck;
    // The follower's place under the spark, as the template had it.
    engine::Vec3 m_FollowerPosition{0, 0, 0};
    engine::Quat m_FollowerRotation{1, 0, 0, 0};
    engine::Vec3 m_FollowerScale{1, 1, 1};
};
