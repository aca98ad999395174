#include "powerups/PowerUpV2Manager.hpp"

#include <cmath>

#include "economy/PowerUpWidget.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/AudioSource.hpp"

void PowerUpV2Manager::Start() {
    InitializePowerUpWidgets();
}

void PowerUpV2Manager::PlayPowerUpClip(const engine::AudioClipRef& clip) {
    engine::AudioSource* source = powerUpAudioSource.Get();
    if (!source || source->IsPlaying()) return;
    source->PlayOneShot(clip);
}

void PowerUpV2Manager::InitializePowerUpWidgets() {
    powerUpWidgets.clear();
    for (PowerUpWidget* w : GetEngine().FindObjectsOfType<PowerUpWidget>(true)) {
        w->ApplyServedLevels();  // a widget never shown has not been created yet
        switch (w->powerUpType) {
            case PowerUpType::Freezer:
                powerUpFreezerWidget = w;
                break;
            case PowerUpType::RubberDuck:
                powerUpRubberDuckWidget = w;
                break;
            case PowerUpType::Electric:
                powerUpShockWidget = w;
                break;
            case PowerUpType::Giant:
                powerUpGiantWidget = w;
                break;
            case PowerUpType::LifeBuoy:
                break;
        }
        powerUpWidgets.emplace_back(w);
    }
}

float PowerUpV2Manager::WidgetValue(const engine::Ref<PowerUpWidget>& widget, PowerUpType type) {
    if (PowerUpWidget* w = widget.Get()) return w->GetCurrentPowerUpValue();
    // The tab may have been built after this manager started: look once more before giving up.
    InitializePowerUpWidgets();
    for (const auto& ref : powerUpWidgets)
        if (PowerUpWidget* w = ref.Get(); w && w->powerUpType == type) return w->GetCurrentPowerUpValue();
    bool& logged = m_MissingLogged[static_cast<std::size_t>(type)];
    if (!logged) {
        engine::Log::Warning("No {} upgrade widget found; its upgrade value reads 0", PowerUpTypeName(type));
        logged = true;
    }
    return 0;
}

float PowerUpV2Manager::GetFreezeTime() {
    return WidgetValue(powerUpFreezerWidget, PowerUpType::Freezer);
}

int PowerUpV2Manager::GetRubberDuckAmount() {
    return static_cast<int>(std::trunc(WidgetValue(powerUpRubberDuckWidget, PowerUpType::RubberDuck)));
}

int PowerUpV2Manager::GetElectricAmount() {
    return static_cast<int>(std::trunc(WidgetValue(powerUpShockWidget, PowerUpType::Electric)));
}

float PowerUpV2Manager::GetGiantTime() {
    return std::trunc(WidgetValue(powerUpGiantWidget, PowerUpType::Giant));
}
