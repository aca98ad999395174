/*
 * Answers the race's questions about effect strength by looking the value up at each call, so an
 * upgrade counts from the next read. WidgetValue is the one path behind the getters: it tries the
 * older panel's elements, then the widget filed for the kind, then a new search, and finally gives
 * 0. The same object shows the older panel with the main menu and owns the sound source the
 * elements play their upgrade clip on.
 */
#include "powerups/PowerUpV2Manager.hpp"

#include <cmath>

#include "economy/PowerUpWidget.hpp"
#include "foundation/base/EventBus.hpp"
#include "powerups/PowerUpElement.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/AudioSource.hpp"

void PowerUpV2Manager::Start() {
    InitializePowerUpWidgets();
}

void PowerUpV2Manager::OnEnable() {
    EventBus::OnMainMenuShow().Add(this, &PowerUpV2Manager::OnMainMenuShow);
}

void PowerUpV2Manager::OnDisable() {
    EventBus::OnMainMenuShow().RemoveAll(this);
}

// Rebuilds the list from scratch, hidden elements included, since their canvas may be switched
// off. The canvas is taken from the first element that has a parent and is then kept for as long
// as the reference holds.
void PowerUpV2Manager::FindElements() {
    powerUpElements.clear();
    for (PowerUpElement* element : GetEngine().FindObjectsOfType<PowerUpElement>(true)) {
        powerUpElements.emplace_back(element);
        if (!viewCanvas)
            if (engine::Transform* parent = element->GetTransform().Parent())
                viewCanvas = engine::Ref<engine::GameObject>(&parent->GetGameObject());
    }
}

void PowerUpV2Manager::OnMainMenuShow() {
    if (PowerUpElement::IsServedOn()) ShowViewCanvas();
}

void PowerUpV2Manager::ShowViewCanvas() {
    if (!viewCanvas) FindElements();
    if (engine::GameObject* canvas = viewCanvas.Get()) canvas->SetActive(true);
}

void PowerUpV2Manager::UpgradePowerUp(PowerUpElement& element) {
    element.LevelUp();
    // LevelUp redraws only its own element, but the coins it spent may put the others' next level
    // out of reach, so the whole list is redrawn.
    FindElements();
    for (const auto& ref : powerUpElements)
        if (PowerUpElement* e = ref.Get()) e->Init();
}

void PowerUpV2Manager::PlayPowerUpClip(const engine::AudioClipRef& clip) {
    engine::AudioSource* source = powerUpAudioSource.Get();
    if (!source || source->IsPlaying()) return;
    source->PlayOneShot(clip);
}

// The fields by kind are overwritten, not cleared: with two widgets of one kind, the last one
// found stays. The life buoy has no field and is only kept in the list.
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
    if (PowerUpElement::IsServedOn()) {
        // Searches only while the list is empty. If no element has this type, the lookup goes on
        // to the widgets.
        if (powerUpElements.empty()) FindElements();
        for (const auto& ref : powerUpElements)
            if (PowerUpElement* e = ref.Get(); e && e->powerUpType == type) return e->GetCurrentPowerUpValue();
    }
    if (PowerUpWidget* w = widget.Get()) return w->GetCurrentPowerUpValue();
    // The tab may have been built after this manager started: look once more before giving up.
    InitializePowerUpWidgets();
    for (const auto& ref : powerUpWidgets)
        if (PowerUpWidget* w = ref.Get(); w && w->powerUpType == type) return w->GetCurrentPowerUpValue();
    // The type is used as an index here, so a new kind needs a larger m_MissingLogged.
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

// Whole seconds, though returned as a float: 5.8 gives 5.0.
float PowerUpV2Manager::GetGiantTime() {
    return std::trunc(WidgetValue(powerUpGiantWidget, PowerUpType::Giant));
}
