/*
 * Compares the next race number with the configured threshold, falling back on the default of a
 * fresh PowerUpV2 when there is no ABTestLoader.
 */
#include "economy/PowerUpUpgrades.hpp"

#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/save/DataManager.hpp"

namespace PowerUpUpgrades {

bool IsActive() {
    const ABTestLoader* loader = ABTestLoader::Instance();
    const int first = loader ? loader->PowerUpV2.FirstTimeAppearance : ::PowerUpV2{}.FirstTimeAppearance;
    return IsAvailable() && DataManager::GetRaceSettings().RaceNum + 1 >= first;
}

}  // namespace PowerUpUpgrades
