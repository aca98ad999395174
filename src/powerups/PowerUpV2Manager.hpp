#pragma once
// Decides from which race on item boxes appear, and turns the player's power-up upgrade levels
// (the widgets of the power-ups tab) into effect strengths: freeze seconds, ducks per box, extra
// electric seconds and giant seconds.
//
// Rules kept here:
// - Boxes appear once the next race number (saved RaceNum + 1) reaches the served
//   PowerUpV2.FirstTimeAppearance (4 by default: from RaceNum 3 on); the power-ups tab unlocks
//   by the same rule (PowerUpUpgrades).
// - The widget search includes inactive objects: the power-ups tab is usually hidden during a
//   race. A widget the search did not find reads 0 and logs once per kind.
// - Ducks, electric seconds and giant seconds are whole numbers, truncated toward zero
//   (7.9 gives 7); freeze seconds are read as they are.
// - While the older power-up panel is served on (PowerUpElement), the race reads the power-ups'
//   values from its elements instead of the power-ups tab, and the panel shows with the main menu.
// - PlayPowerUpClip never overlaps itself: while the power-up source still sounds (its clip or a
//   one-shot), a new clip is dropped rather than queued.
#include <array>
#include <vector>

#include "economy/PowerUpKinds.hpp"
#include "economy/PowerUpUpgrades.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/AudioClip.hpp"
#include "foundation/base/SingletonMB.hpp"

class PowerUpElement;
class PowerUpWidget;
namespace engine {
class AudioSource;
}

class PowerUpV2Manager : public SingletonMB<PowerUpV2Manager> {
public:
    using PowerUpType = ::PowerUpType;

    engine::Ref<PowerUpWidget> powerUpFreezerWidget, powerUpGiantWidget, powerUpRubberDuckWidget,
        powerUpShockWidget;
    std::vector<engine::Ref<PowerUpWidget>> powerUpWidgets;
    // The older power-up panel: its canvas and its five elements.
    engine::Ref<engine::GameObject> viewCanvas;
    std::vector<engine::Ref<PowerUpElement>> powerUpElements;
    engine::Ref<engine::AudioSource> powerUpAudioSource;

    static bool IsAvailable() { return PowerUpUpgrades::IsAvailable(); }
    static bool IsActive() { return PowerUpUpgrades::IsActive(); }
    static bool IsEnabled() { return PowerUpUpgrades::IsEnabled(); }

    float GetFreezeTime();
    float GetLifeBuoyTime() { return 0; }
    int GetRubberDuckAmount();
    int GetElectricAmount();
    float GetGiantTime();

    // Plays `clip` once on the power-up source unless that source is already playing.
    void PlayPowerUpClip(const engine::AudioClipRef& clip);

    // Finds every widget, shown or hidden, and files it by kind.
    void InitializePowerUpWidgets();

    // The older panel: shows its canvas; buys the element's next level and refreshes all five.
    void ShowViewCanvas();
    void UpgradePowerUp(PowerUpElement& element);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float WidgetValue(const engine::Ref<PowerUpWidget>& widget, PowerUpType type);
    void FindElements();
    void OnMainMenuShow();
    std::array<bool, 5> m_MissingLogged{};
};
