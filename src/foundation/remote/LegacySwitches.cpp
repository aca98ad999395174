/*
 * Answers each switch by reading one flag from the items of the live ABTestLoader, which is looked
 * up again on each call.
 */
#include "foundation/remote/LegacySwitches.hpp"

#include "foundation/remote/ABTestLoader.hpp"

namespace LegacySwitches {

namespace {
const ABTestLoader* Loader() {
    return ABTestLoader::Instance();
}
}  // namespace

bool FirstGenerationUpgrades() {
    const ABTestLoader* l = Loader();
    return l && l->S2Config.Upgrade;
}
bool UpgradeSpecs() {
    const ABTestLoader* l = Loader();
    return l && l->S2Config.UpgradeV2;
}
bool PassiveIncome() {
    const ABTestLoader* l = Loader();
    return l && l->S2Config.PassiveIncome;
}
bool TransportShop() {
    const ABTestLoader* l = Loader();
    return l && l->S3Config.TransportShop.Enabled;
}
bool PowerUpElements() {
    const ABTestLoader* l = Loader();
    return l && l->S1Config.Powerups;
}
// A switch added above has to join this chain too, or code that asks about the whole group will
// miss it.
bool AnyOn() {
    return FirstGenerationUpgrades() || UpgradeSpecs() || PassiveIncome() || TransportShop() || PowerUpElements();
}

}  // namespace LegacySwitches
