/*
 * Makes sure an effect's undo runs once per enabled life, whoever asks for the end.
 */
#include "powerups/Powerup.hpp"

#include "foundation/base/EventBus.hpp"

void Powerup::DisablePowerup() {
    if (isDisabled) return;
    // Set before the undo, so a nested call returns at once.
    isDisabled = true;
    OnPowerupDisabled();
}

void Powerup::OnEnable() {
    isDisabled = false;
    m_BackButton = EventBus::OnBackButtonClicked().Add(this, [this] { DisablePowerup(); });
}

void Powerup::OnDisable() {
    EventBus::OnBackButtonClicked().Remove(m_BackButton);
    m_BackButton = 0;
}
