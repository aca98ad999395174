#pragma once
// What the game places for the economy in the "Game" scene: the speed-driven camera effect with
// its speed-lines template (lines streaming towards the camera, turned up by the glide level).
#include "engine/core/Engine.hpp"

class UpgradeEffectControl;

namespace content {

// After the race camera: the effect parents its lines to that camera when a countdown starts.
UpgradeEffectControl& CreateUpgradeEffectControl(engine::Engine& engine);

}  // namespace content
