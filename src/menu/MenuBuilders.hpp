#pragma once
// Builders of the menus of the "UI" scene, made in code, piece by piece:
// the currency bar, the main menu with its news ticker, the tab screens, the navigation bar that
// switches them, the currency fly-in layer and the skip-it pop-up counter. Each piece is built
// with its root inactive and switched on once its references are set.
#include <string>

#include "engine/core/Engine.hpp"

namespace Pelmar::Features::ShopCurrency {
class CurrencyBarView;
}
namespace Pelmar::Features::MainMenu {
class MainMenuScreen;
}
namespace Pelmar::Common::Animation {
class CurrencyParticlesAnimator;
}
namespace Pelmar::UISystem::Navigation {
class NavigationBar;
}
class CupHUD;
class CupScreen;

namespace Pelmar::UISystem::Builders {

inline constexpr const char* kDefaultNews =
    "Welcome to the water park! Win races to climb the cups, collect cards and upgrade your ride.";

// A bar of three counters (coins, gems, skip-its) across the top of `parent`.
Pelmar::Features::ShopCurrency::CurrencyBarView& BuildCurrencyBar(engine::Engine& engine,
                                                                  engine::Transform* parent);

// The main menu screen with its currency bar, nickname field, buttons, cup widget and news band.
Pelmar::Features::MainMenu::MainMenuScreen& BuildMainMenu(engine::Engine& engine, engine::Transform* parent,
                                                          const std::string& news = kDefaultNews);

// The current cup's widget: its name, its dots (a dot template with its four looks) and reward.
CupHUD& BuildCupHud(engine::Engine& engine, engine::Transform* parent, engine::Vec2 position);

// The cups screen: a scroll view of cup rows made from a row template, and the player's profile
// picture that sits on the current cup.
CupScreen& BuildCupScreen(engine::Engine& engine, engine::Transform* parent);

// The main menu, the shop, power-ups, cards and cups screens and the bar of their tabs (the main
// menu's tab opens first).
Navigation::NavigationBar& BuildMenus(engine::Engine& engine, engine::Transform* parent);

// The layer the currency icons fly on, above the screens.
Pelmar::Common::Animation::CurrencyParticlesAnimator& BuildCurrencyFlyIn(engine::Engine& engine,
                                                                         engine::Transform* parent);

// The skip-its manager with its pop-up counter under `parent`.
void BuildSkipIts(engine::Engine& engine, engine::Transform* parent);

// The popup of the skip-its introduction ("Get N Free"), with its confetti.
void BuildSkipItsIntroPopup(engine::Engine& engine, engine::Transform* parent);

}  // namespace Pelmar::UISystem::Builders
