#pragma once
// What a racer shows on the race screens and leaderboards: a display name, a picture (sprite
// name) and a country, or none. The three updates raise Updated with the profile.
//
// The profile also keeps the cards it wears, one per card type. Card types and cards belong to
// the card collection (src/meta), which foundation sits below, so they are only declared here and
// GetCard / SetCard are defined with the collection (meta/PlayerProfileCards.cpp): code that can
// name a card links the collection anyway. The cards are the collection's; the profile only
// points at them and must not outlive the card manager that owns them.
#include <map>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "foundation/profiles/CountryData.hpp"

namespace Pelmar::Features::Cards {
enum class CardType;
class CardData;
}  // namespace Pelmar::Features::Cards

namespace Assets::PlayerProfiles::Source {

class PlayerProfile {
public:
    PlayerProfile() = default;
    PlayerProfile(std::string name, std::optional<Data::CountryData> country, std::string picture)
        : Name(std::move(name)), Country(std::move(country)), Picture(std::move(picture)) {}

    std::string Name;
    std::optional<Data::CountryData> Country;
    std::string Picture;
    engine::Event<PlayerProfile&> Updated;
    std::map<Pelmar::Features::Cards::CardType, Pelmar::Features::Cards::CardData*> _cards;

    void Update(std::string name, std::optional<Data::CountryData> country, std::string picture) {
        Name = std::move(name);
        Country = std::move(country);
        Picture = std::move(picture);
        Updated.Invoke(*this);
    }
    void Update(std::string name) {
        Name = std::move(name);
        Updated.Invoke(*this);
    }
    void Update(std::optional<Data::CountryData> country) {
        Country = std::move(country);
        Updated.Invoke(*this);
    }

    // The card worn for that type; null, with an error line, when none is.
    Pelmar::Features::Cards::CardData* GetCard(Pelmar::Features::Cards::CardType type) const;
    // Worn under its own type, in place of an earlier card of that type.
    void SetCard(Pelmar::Features::Cards::CardData& card);
};

}  // namespace Assets::PlayerProfiles::Source
