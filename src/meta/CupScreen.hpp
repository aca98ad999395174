#pragma once
// The cups tab's screen: its place in the navigation bar, which the first-time flow locks and
// unlocks, and where the cup widget of the main menu leads. The cup views come with the screen.
#include <typeindex>

#include "ui/UIScreen.hpp"

class CupScreen : public Pelmar::UISystem::UIScreen {
public:
    CupScreen() = default;
    CupScreen(const CupScreen&) = default;
    std::type_index Type() const override { return typeid(CupScreen); }
};
