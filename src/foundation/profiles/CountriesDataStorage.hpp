#pragma once
// The countries a profile can show, with the flag of a profile that has none. Codes match
// whatever their letter case. Bots draw only countries marked randomizable; the list of those is
// built on first use and kept for the life of the asset.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/profiles/CountryData.hpp"

namespace Assets::PlayerProfiles::Data {

class CountriesDataStorage {
public:
    std::string DefaultFlag = "flag_default";
    std::vector<CountryData> Countries;

    // The first country with this code (any case); null, with a warning, for none.
    const CountryData* GetCountryData(std::string_view code) const;
    // A uniformly drawn randomizable country; null, with a warning, when there is none.
    const CountryData* GetRandomCountryData();

    // The game's built-in list, used until the settings asset is given.
    static CountriesDataStorage Defaults();

private:
    std::vector<int> _randomizableIndexes;
    bool m_IndexesBuilt = false;
};

}  // namespace Assets::PlayerProfiles::Data
