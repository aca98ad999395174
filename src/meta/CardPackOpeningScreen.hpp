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

// A pack: a product id ("smallcardpacks", "mediumcardpacks", "largecardpacks",
// "endlevelcardpacks"; it picks the pack's look) and a number of cards.
struct CardPack {
    CardPack() = default;
    CardPack(std::string id, int quantity) : Id(std::move(id)), Quantity(quantity) {}
    std::string Id;
    int Quantity = 0;
};

// Where a pack was opened from; Continue leads back by it.
enum class ScreenPlacement { shop = 0, endLevel = 1, chestRoom = 2 };

class CardPackOpeningScreen : public Pelmar::UISystem::UIScreen {
public:
    CardPackOpeningScreen() = default;
    CardPackOpeningScreen(const CardPackOpeningScreen&) = default;
    std::type_index Type() const override { return typeid(CardPackOpeningScreen); }

    void StartCardPackSequence(const CardPack& pack, ScreenPlacement placement,
                               std::function<void()> callback) {
        (void)placement;
        engine::Log::Warning("Card pack {} x{}: the pack opening is not built; going back", pack.Id,
                             pack.Quantity);
        if (callback) callback();
    }
};
