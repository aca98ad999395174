#pragma once
// The kinds and rarities of cards. A card type is also the card screen's tab index; wherever a
// type or a rarity is written into a text (a save key, a log line, analytics) its name is used.
#include <array>
#include <string_view>

namespace Pelmar::Features::Cards {

enum class CardType { Character = 0, Floatie = 1, Glider = 2 };
enum class CardRarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

inline constexpr std::array kCardTypes{CardType::Character, CardType::Floatie, CardType::Glider};

constexpr std::string_view CardTypeName(CardType type) {
    switch (type) {
        case CardType::Character:
            return "Character";
        case CardType::Floatie:
            return "Floatie";
        case CardType::Glider:
            return "Glider";
    }
    return "Unknown";
}

constexpr std::string_view CardRarityName(CardRarity rarity) {
    switch (rarity) {
        case CardRarity::Common:
            return "Common";
        case CardRarity::Rare:
            return "Rare";
        case CardRarity::Epic:
            return "Epic";
        case CardRarity::Legendary:
            return "Legendary";
    }
    return "Unknown";
}

}  // namespace Pelmar::Features::Cards
