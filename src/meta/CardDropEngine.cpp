/*
 * Draws the cards of a pack at random from the shared card list. Each draw picks a type first and
 * then a card of that type, locked or unlocked as asked. A pack gives its first slots to locked
 * cards, up to a random quota, fills the rest with unlocked ones and shuffles the result. Drawing
 * does not change the cards, so one card can come up several times in a pack.
 */
#include "meta/CardDropEngine.hpp"

#include <cmath>

#include "engine/core/Log.hpp"

namespace Pelmar::Features::Cards {

// The thresholds are cumulative: the floatie share is FloatieBelow minus CharacterBelow, and
// gliders take what is left up to 100.
CardType CardDropEngine::GetRandomCardType() {
    const float r = m_Random->Range(0.0f, 100.0f);
    if (r < CharacterBelow) return CardType::Character;
    if (r < FloatieBelow) return CardType::Floatie;
    return CardType::Glider;
}

// Returns null when the drawn type has no matching card, even if another type has one; the type is
// not drawn again.
CardData* CardDropEngine::Drop(bool unlocked) {
    const CardType type = GetRandomCardType();
    std::vector<CardData*> candidates;
    for (const auto& card : *_cards)
        if (card->Settings._type == type && card->IsUnlocked() == unlocked) candidates.push_back(card.get());
    if (candidates.empty()) {
        engine::Log::Warning("Cannot drop card, no available cards found with type {}.", CardTypeName(type));
        return nullptr;
    }
    return candidates[static_cast<std::size_t>(m_Random->Range(0, static_cast<int>(candidates.size())))];
}

CardData* CardDropEngine::DropLockedCard() {
    return Drop(false);
}

CardData* CardDropEngine::DropUnlockedCard() {
    return Drop(true);
}

// The highest quota DropCards can draw. Its rounding must match the one there; the floor of 1 is
// there because that draw starts at 1.
int CardDropEngine::MaxLockedSlots(int count) {
    const int m = static_cast<int>(std::nearbyint(static_cast<float>(count) * LockedShare));
    return m < 1 ? 1 : m;
}

std::vector<CardData*> CardDropEngine::DropCards(int count) {
    std::vector<CardData*> result;
    const int m = static_cast<int>(std::nearbyint(static_cast<float>(count) * LockedShare));
    // Drawn once per pack, even for an empty one, so the random course is the same either way.
    const int quota = m_Random->Range(1, m + 1);
    for (int i = 0; i < count; ++i) {
        CardData* card = nullptr;
        if (i < quota) {
            card = DropLockedCard();
            // The fallback draws a new type, so the replacement may be of another kind than the
            // locked card sought.
            if (!card) card = DropUnlockedCard();
        } else {
            card = DropUnlockedCard();
        }
        if (card) result.push_back(card);
    }
    Shuffle(result, *m_Random);
    if (static_cast<int>(result.size()) < count)
        engine::Log::Warning("Card drop: {} of {} cards drawn; the collection has no card for the other slots",
                             result.size(), count);
    return result;
}

}  // namespace Pelmar::Features::Cards
