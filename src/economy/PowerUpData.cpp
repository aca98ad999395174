/*
 * Supplies the built-in level lists and lets a JSON text replace one, with a rollback when an
 * amount is not finite.
 */
#include "economy/PowerUpData.hpp"

#include <cmath>

#include "engine/core/Log.hpp"

PowerUpData PowerUpData::Default(PowerUpType type) {
    PowerUpData d;
    switch (type) {
        case PowerUpType::Freezer:  // seconds the bots stay frozen
            // Amounts add up level by level: 3, 3.5, 4, 5 and at last 6 seconds.
            d.PowerUpLevels = {{0, 3}, {150, 0.5f}, {300, 0.5f}, {600, 1}, {1200, 1}};
            break;
        case PowerUpType::RubberDuck:  // ducks per box
            d.PowerUpLevels = {{0, 1}, {250, 1}, {750, 1}};
            break;
        case PowerUpType::Electric:  // seconds beyond the spark's own four
            d.PowerUpLevels = {{0, 0}, {200, 1}, {400, 1}, {800, 1}};
            break;
        case PowerUpType::Giant:  // whole seconds of giant form
            d.PowerUpLevels = {{0, 4}, {200, 1}, {400, 1}, {800, 2}};
            break;
        case PowerUpType::LifeBuoy:
            break;
    }
    return d;
}

bool PowerUpData::ImportChecked(std::string_view json) {
    // The import writes straight into PowerUpLevels, so the finite check can only run afterwards
    // and needs this copy to go back to.
    const std::vector<ElementLevelValues> kept = PowerUpLevels;
    if (!ImportFromJson(json)) return false;
    for (const ElementLevelValues& level : PowerUpLevels) {
        if (std::isfinite(level.upgradeAmount)) continue;
        engine::Log::Error("JSON override for {} has an upgrade amount that is not a number; kept as it was",
                           kAssetName);
        PowerUpLevels = kept;
        return false;
    }
    return true;
}
