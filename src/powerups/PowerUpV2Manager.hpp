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
// - PlayPowerUpClip never overlaps itself: while the power-up source still sounds (its clip or a
//   one-shot), a new clip is dropped rather than queued.
#include <array>
#include <vector>

#include "economy/PowerUpKinds.hpp"
#include "economy/PowerUpUpgrades.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/AudioClip.hpp"
#include "foundation/base/SingletonMB.hpp"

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

protected:
    void Start() override;

private:
    float WidgetValue(const engine::Ref<PowerUpWidget>& widget, PowerUpType type);
    std::array<bool, 5> m_MissingLogged{};
};
