#pragma once
// The shop as the "UI" scene holds it: the shop manager (with the card-pack screen bound as the way
// a bought pack is opened) and the shop tab's screen: its currency bar, its title, a scroll view
// of five sections (card packs, skip-its, gems, deals, coins) of tiles, one per catalogue product,
// and the blocker that takes every touch while a purchase runs.
#include "engine/core/Engine.hpp"

namespace Pelmar::Features::MainMenu {
class IAPShopScreen;
}

namespace Pelmar::UISystem::Builders {

// The shop manager and the shop tab's screen under `parent`. The wallet must exist already.
Pelmar::Features::MainMenu::IAPShopScreen& BuildShop(engine::Engine& engine, engine::Transform* parent);

}  // namespace Pelmar::UISystem::Builders
