// The card map of a player profile, defined with the card types it is keyed by.
#include "engine/core/Log.hpp"
#include "foundation/profiles/PlayerProfile.hpp"
#include "meta/CardData.hpp"

namespace Assets::PlayerProfiles::Source {

using Pelmar::Features::Cards::CardData;
using Pelmar::Features::Cards::CardType;

CardData* PlayerProfile::GetCard(CardType type) const {
    if (auto it = _cards.find(type); it != _cards.end()) return it->second;
    engine::Log::Error("Player profile: Card type {} not found", Pelmar::Features::Cards::CardTypeName(type));
    return nullptr;
}

void PlayerProfile::SetCard(CardData& card) {
    _cards[card.Settings.Type()] = &card;
}

}  // namespace Assets::PlayerProfiles::Source
