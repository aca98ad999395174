#pragma once
// A country as the profiles show it: its name, its code in the form the country lookup answers
// ("US"), its flag sprite and whether bots may be given it; and the lookup's own answer.
#include <string>

namespace Assets::PlayerProfiles::Data {

struct CountryData {
    std::string Name;
    std::string Code;
    std::string Flag;  // sprite name
    bool Randomizable = false;
};

// What the web lookup answers, read from its JSON.
struct WebCountryData {
    std::string country;
    std::string countryCode;
};

}  // namespace Assets::PlayerProfiles::Data
