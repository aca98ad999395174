#include "powerups/Powerup.hpp"

#include "foundation/base/EventBus.hpp"

void Powerup::DisablePowerup() {
    if (isDisabled) return;
    isDisabled = true;
    OnPowerupDisabled();
}

void Powerup::OnEnable() {
    isDisabled = false;
    EventBus::OnBackButtonClicked().Add(this, &Powerup::DisablePowerup);
}

void Powerup::OnDisable() {
    EventBus::OnBackButtonClicked().Remove(this, &Powerup::DisablePowerup);
}
