#pragma once
// What the shop needs of the card collection, which sits above the economy: opening the card-pack
// screen on a pack the player has just bought. The scene that places the shop binds it; left
// empty, card packs are not sold (the purchase is refused and nothing is spent). Per engine.
#include <functional>
#include <string>

#include "engine/core/Engine.hpp"

struct ShopLink {
    explicit ShopLink(engine::Engine&) {}

    // Opens the card-pack screen and starts the pack's sequence (placement "shop"); false when no
    // screen could be opened, in which case the shop takes no gems.
    std::function<bool(const std::string& packId, int cards)> OpenCardPack;

    static ShopLink& Of(engine::Engine& engine) { return engine.GetSystem<ShopLink>(); }
};
