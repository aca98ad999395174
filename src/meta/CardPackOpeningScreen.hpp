#pragma once
// The card-pack opening screen: where a pack of cards is dropped and revealed, opened from the
// shop, the results screen and the chest room, and left back to the screen that opened it. The
// drop and reveal are not built yet and the screen is not placed in the UI scene, so its openers
// find none, log it and go on without the cards; a screen that is placed runs the way back at once.
#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/Log.hpp"
#include "ui/UIScreen.hpp"

// A pack: a product id and a number of cards.
struct CardPack {
    std::string id;
    int quantity = 0;
};

// Where a pack was opened from; the way back follows it.
enum class ScreenPlacement { shop, endLevel, chestRoom };

class CardPackOpeningScreen : public Pelmar::UISystem::UIScreen {
public:
    CardPackOpeningScreen() = default;
    CardPackOpeningScreen(const CardPackOpeningScreen&) = default;
    std::type_index Type() const override { return typeid(CardPackOpeningScreen); }

    void StartCardPackSequence(const CardPack& pack, ScreenPlacement placement,
                               std::function<void()> callback) {
        (void)placement;
        engine::Log::Warning("Card pack {} x{}: the pack opening is not built; going back", pack.id,
                             pack.quantity);
        if (callback) callback();
    }
};
