/*
 * Looks up the device's country once, in Start, and keeps the pointer that the storage returns,
 * then supplies flags: the player's own through SetFlag and a random one through GetRandomFlag.
 * SetFlag depends on Start having run; with no country found it logs a warning and leaves the
 * image as it was.
 */
#include "screens/LeaderboardPlayerCountryController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/math/Random.hpp"
#include "platform/PlatformSystem.hpp"

void LeaderboardPlayerCountryController::Start() {
    m_Country = CheckCountryData(GetCountryCode());
}

std::string LeaderboardPlayerCountryController::GetCountryCode() const {
    return platform::PlatformSystem::Of(GetEngine()).gameServices->DeviceCountryCode();
}

const LeaderboardPlayerCountryController::CountryData* LeaderboardPlayerCountryController::CheckCountryData(
    const std::string& countryCode) const {
    if (!_countryDataStorage || countryCode.empty()) {
        engine::Log::Info("Failed to find Country Data with code: {}", countryCode);
        return nullptr;
    }
    return _countryDataStorage->GetCountryData(countryCode);
}

void LeaderboardPlayerCountryController::SetFlag(engine::Image* flag) const {
    if (!m_Country || !flag) {
        engine::Log::Warning("Flag couldn't found!");
        return;
    }
    flag->SetSprite(m_Country->Flag);
}

std::string LeaderboardPlayerCountryController::GetRandomFlag() const {
    // Returns an empty name here because there would be no valid index to draw from an empty list.
    if (!_countryDataStorage || _countryDataStorage->Countries.empty()) return {};
    const auto& countries = _countryDataStorage->Countries;
    // Valid indexes end at size - 1, so this relies on Range leaving out its upper bound: 3
    // countries must give 0, 1 or 2.
    return countries[static_cast<std::size_t>(
                         GetEngine().GetRandom().Range(0, static_cast<int>(countries.size())))]
        .Flag;
}
