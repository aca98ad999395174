#pragma once
// The player's country, from the device locale's two-letter code as the game services report it,
// looked up once on the first frame in the country table; it gives the flag the player's rows show.
// A code the table does not know leaves the player without a country: SetFlag then logs and
// leaves the image as it was. An empty code (a device without a locale) is only noted.
#include <memory>
#include <string>

#include "engine/canvas/Image.hpp"
#include "foundation/profiles/CountriesDataStorage.hpp"
#include "foundation/base/SingletonMB.hpp"

class LeaderboardPlayerCountryController : public SingletonMB<LeaderboardPlayerCountryController> {
public:
    using CountriesDataStorage = Assets::PlayerProfiles::Data::CountriesDataStorage;
    using CountryData = Assets::PlayerProfiles::Data::CountryData;

    std::shared_ptr<CountriesDataStorage> _countryDataStorage;  // set in the scene

    std::string GetCountryCode() const;
    const CountryData* CheckCountryData(const std::string& countryCode) const;
    void SetFlag(engine::Image* flag) const;
    // The player's flag; empty without a country.
    std::string GetFlag() const { return m_Country ? m_Country->Flag : std::string(); }
    std::string GetRandomFlag() const;
    const CountryData* Country() const { return m_Country; }

protected:
    void Start() override;

private:
    const CountryData* m_Country = nullptr;
};
