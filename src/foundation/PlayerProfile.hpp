#pragma once
// What a racer shows on the race screens and leaderboards: a display name, a picture (sprite
// name) and a country, or none. The three updates raise Updated with the profile.
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "foundation/CountryData.hpp"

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
};

}  // namespace Assets::PlayerProfiles::Source
