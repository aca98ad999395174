/*
 * Answers whether joystick flight is on, asking the loader at each call.
 */
#include "race/input/PlayerInputSettings.hpp"

#include "foundation/remote/ABTestLoader.hpp"

bool PlayerInputSettings::NewMode() const {
    ABTestLoader* loader = ABTestLoader::Instance();
    return loader && loader->featureConfig.NewFlyControl;
}
