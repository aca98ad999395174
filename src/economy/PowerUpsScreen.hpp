#pragma once
// The power-ups tab's screen: its place in the navigation bar, which the first-time flow locks
// and unlocks. The upgrade widgets come with the power-up upgrades themselves.
#include <typeindex>

#include "ui/UIScreen.hpp"

class PowerUpsScreen : public Pelmar::UISystem::UIScreen {
public:
    PowerUpsScreen() = default;
    PowerUpsScreen(const PowerUpsScreen&) = default;
    std::type_index Type() const override { return typeid(PowerUpsScreen); }
};
