#pragma once
// Decides from which race on item boxes appear, and turns the player's power-up upgrade levels
// (the widgets of the power-ups tab) into effect strengths: freeze seconds, ducks per box, extra
// electric seconds and giant seconds.
//
// Rules kept here:
// - Boxes appear once the next race number (saved RaceNum + 1) reaches the served
//   PowerUpV2.FirstTimeAppearance (4 by default: from RaceNum 3 on).
// - The widget search includes inactive objects: the power-ups tab is usually hidden during a
//   race. A widget the search did not find reads 0 and logs once per kind.
// - Ducks, electric seconds and giant seconds are whole numbers, truncated toward zero
//   (7.9 gives 7); freeze seconds are read as they are.
#include <array>
#include <vector>

#include "economy/PowerUpKinds.hpp"
#include "engine/core/Object.hpp"
#include "foundation/SingletonMB.hpp"

class PowerUpWidget;

class PowerUpV2Manager : public SingletonMB<PowerUpV2Manager> {
public:
    using PowerUpType = ::PowerUpType;

    engine::Ref<PowerUpWidget> powerUpFreezerWidget, powerUpGiantWidget, powerUpRubberDuckWidget,
        powerUpShockWidget;
    std::vector<engine::Ref<PowerUpWidget>> powerUpWidgets;

    static bool IsAvailable() { return true; }
    static bool IsActive();
    static bool IsEnabled() { return IsAvailable() && IsActive(); }

    float GetFreezeTime();
    float GetLifeBuoyTime() { return 0; }
    int GetRubberDuckAmount();
    int GetElectricAmount();
    float GetGiantTime();

    // Finds every widget, shown or hidden, and files it by kind.
    void InitializePowerUpWidgets();

protected:
    void Start() override;

private:
    float WidgetValue(const engine::Ref<PowerUpWidget>& widget, PowerUpType type);
    std::array<bool, 5> m_MissingLogged{};
};
