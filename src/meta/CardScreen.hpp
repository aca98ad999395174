#pragma once
// The cards tab's screen: its place in the navigation bar, which the first-time flow locks and
// unlocks. The card tiles, tabs and stats come with the card screen itself.
#include <typeindex>

#include "ui/UIScreen.hpp"

namespace Pelmar::Features::Cards {

class CardScreen : public Pelmar::UISystem::UIScreen {
public:
    CardScreen() = default;
    CardScreen(const CardScreen&) = default;
    std::type_index Type() const override { return typeid(CardScreen); }
};

}  // namespace Pelmar::Features::Cards
