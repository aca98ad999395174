/*
 * Looks countries up by scanning the list and draws random ones through a list of indexes built at
 * the first draw. The pointers returned point into Countries, so they last only until that vector
 * is changed.
 */
#include "foundation/profiles/CountriesDataStorage.hpp"

#include <cctype>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace Assets::PlayerProfiles::Data {

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

const CountryData* CountriesDataStorage::GetCountryData(std::string_view code) const {
    // An empty code goes straight to the warning and cannot match an entry whose own code is
    // empty.
    if (!code.empty())
        for (const CountryData& c : Countries)
            if (SameIgnoringCase(c.Code, code)) return &c;
    engine::Log::Warning("Failed to find Country Data with code: {}", code.substr(0, 200));
    return nullptr;
}

const CountryData* CountriesDataStorage::GetRandomCountryData() {
    // Countries has to be complete before the first draw: entries added later are not drawn, and
    // removing entries would leave the stored indexes pointing at the wrong places. The flag,
    // unlike a test for emptiness, also stops a rescan when nothing is randomizable.
    if (!m_IndexesBuilt) {
        for (std::size_t i = 0; i < Countries.size(); ++i)
            if (Countries[i].Randomizable) _randomizableIndexes.push_back(static_cast<int>(i));
        m_IndexesBuilt = true;
    }
    engine::Engine* e = engine::Engine::Current();
    if (_randomizableIndexes.empty() || !e) {
        engine::Log::Warning("Countries Data Storage is empty or there are no randomizable countries!");
        return nullptr;
    }
    // Depends on Range leaving out its upper end: with 10 indexes, pick must be 0 to 9.
    const int pick = e->GetRandom().Range(0, static_cast<int>(_randomizableIndexes.size()));
    // Goes back through the code, so if two entries share one, the earlier entry is returned
    // whichever was drawn.
    return GetCountryData(
        Countries[static_cast<std::size_t>(_randomizableIndexes[static_cast<std::size_t>(pick)])].Code);
}

CountriesDataStorage CountriesDataStorage::Defaults() {
    CountriesDataStorage s;
    const char* rows[][2] = {{"United States", "US"}, {"United Kingdom", "GB"}, {"Germany", "DE"},
                             {"France", "FR"},        {"Brazil", "BR"},         {"Japan", "JP"},
                             {"Spain", "ES"},         {"Italy", "IT"},          {"Canada", "CA"},
                             {"Australia", "AU"}};
    for (const auto& r : rows) s.Countries.push_back({r[0], r[1], std::string("flag_") + r[1], true});
    return s;
}

}  // namespace Assets::PlayerProfiles::Data
