/*
 * Scales a card's stats with its level, and fills, searches and checks the card roster. Ids and
 * types are stamped onto the lists by place, so a roster built in code is filled first and
 * validated after. Lookups walk the lists in order and hand back pointers into them. A JSON
 * override is tried on a copy and replaces the live roster only if it imports and passes the
 * check.
 */
#include "meta/CardConfiguration.hpp"

#include <cmath>
#include <set>

#include "engine/core/Log.hpp"

namespace Pelmar::Features::Cards {

// Always scales from the base stats, never from the current ones, so repeated calls do not
// compound. Level 1 gives factor 1.0; a base of 8 at level 3 gives 1.2 * 8 = 9.6, stored as 10.
void CardStats::Upgrade(int level) {
    const float factor = static_cast<float>(level - 1) * 0.1f + 1.0f;
    auto scaled = [factor](int base) {
        return static_cast<int>(std::nearbyint(factor * static_cast<float>(base)));
    };
    _speed = scaled(_baseStats._speed);
    _strength = scaled(_baseStats._strength);
    _airtime = scaled(_baseStats._airtime);
}

const std::vector<CardSettings>* CardConfiguration::ListOf(CardType type) const {
    switch (type) {
        case CardType::Character:
            return &_characters;
        case CardType::Floatie:
            return &_floaties;
        case CardType::Glider:
            return &_gliders;
    }
    return nullptr;
}

// Ids follow the place in the list, counted from 1. CardData builds its save keys from them, so
// inserting or reordering cards ties saved levels and counts to different cards; append new ones
// at the end.
void CardConfiguration::Validate() {
    auto name = [](std::vector<CardSettings>& list, const char* prefix, CardType type) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i]._id = std::string(prefix) + std::to_string(i + 1);
            list[i]._type = type;
        }
    };
    name(_characters, "character_", CardType::Character);
    name(_floaties, "floatie_", CardType::Floatie);
    name(_gliders, "glider_", CardType::Glider);
}

// The pointer leads into the roster's own vector: it goes stale when that list is changed or an
// import replaces it.
const CardSettings* CardConfiguration::GetCardSettings(CardType cardType, std::string_view cardId) const {
    const std::vector<CardSettings>* list = ListOf(cardType);
    if (!list) return nullptr;
    for (const CardSettings& card : *list)
        if (card._id == cardId) return &card;
    return nullptr;
}

const CardSettings* CardConfiguration::GetCardSettings(std::string_view cardId) const {
    for (CardType type : kCardTypes)
        if (const CardSettings* card = GetCardSettings(type, cardId)) return card;
    return nullptr;
}

std::string CardConfiguration::Problem() const {
    // One set serves all the lists, so an id shared by a character and a glider is refused too;
    // the lookup by id alone would otherwise find only the first.
    std::set<std::string> ids;
    for (CardType type : kCardTypes) {
        bool unlocked = false;
        // ListOf is dereferenced untested, so every type in kCardTypes needs a case there. An
        // empty list leaves unlocked false and is reported below.
        for (const CardSettings& card : *ListOf(type)) {
            if (card._id.empty())
                return std::string("a ") + std::string(CardTypeName(type)) + " card has no id";
            if (!ids.insert(card._id).second) return "the id " + card._id + " is used twice";
            unlocked = unlocked || card._defaultCardCount > 0;
        }
        if (!unlocked) return "no " + std::string(CardTypeName(type)) + " card is unlocked from the start";
    }
    return {};
}

bool CardConfiguration::ImportChecked(std::string_view json) {
    if (json.empty()) return false;
    // Work on a copy: a text that imports but fails the check must leave no trace in the live
    // roster.
    CardConfiguration candidate = *this;
    if (!candidate.ImportFromJson(json)) return false;
    if (std::string problem = candidate.Problem(); !problem.empty()) {
        engine::Log::Error("CardConfiguration: JSON override refused, {}; kept as it was", problem);
        return false;
    }
    *this = std::move(candidate);
    return true;
}

CardConfiguration CardConfiguration::Defaults() {
    auto card = [](const char* name, const char* view, CardRarity rarity, int count, CardBaseStats stats) {
        CardSettings s;
        s._name = name;
        s._viewId = view;
        s._rarity = rarity;
        s._defaultCardCount = count;
        s._baseStats = stats;
        return s;
    };
    CardConfiguration c;
    c._characters = {card("Rookie", "char_rookie", CardRarity::Common, 1, {5, 5, 5}),
                     card("Surfer", "char_surfer", CardRarity::Common, 0, {6, 4, 5}),
                     card("Lifeguard", "char_lifeguard", CardRarity::Rare, 0, {5, 7, 4}),
                     card("Diver", "char_diver", CardRarity::Epic, 0, {7, 5, 6}),
                     card("Captain", "char_captain", CardRarity::Legendary, 0, {8, 8, 7})};
    c._floaties = {card("Ring", "floatie_ring", CardRarity::Common, 1, {4, 3, 3}),
                   card("Duck", "floatie_duck", CardRarity::Common, 0, {4, 5, 3}),
                   card("Flamingo", "floatie_flamingo", CardRarity::Rare, 0, {5, 4, 5}),
                   card("Whale", "floatie_whale", CardRarity::Epic, 0, {6, 7, 4})};
    c._gliders = {card("Kite", "glider_kite", CardRarity::Common, 1, {3, 2, 5}),
                  card("Umbrella", "glider_umbrella", CardRarity::Common, 0, {3, 3, 6}),
                  card("Wings", "glider_wings", CardRarity::Rare, 0, {4, 3, 8}),
                  card("Dragon", "glider_dragon", CardRarity::Legendary, 0, {6, 5, 10})};
    // The card helper sets neither id nor type, so this has to run after the lists are filled.
    c.Validate();
    return c;
}

}  // namespace Pelmar::Features::Cards
