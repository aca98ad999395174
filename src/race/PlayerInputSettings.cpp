/*
 * Reads the new flight control switch from the loader's feature configuration.
 */
#include "race/PlayerInputSettings.hpp"

#include "foundation/ABTestLoader.hpp"

bool PlayerInputSettings::NewMode() const {
    ABTestLoader* loader = ABTestLoader::Instance();
    return loader && loader->featureConfig.NewFlyControl;
}
