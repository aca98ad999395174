#pragma once
// What the game places for the economy in the "Game" scene: the speed-driven camera effect with
// its speed-lines template (lines streaming towards the camera, turned up by the glide level);
// and in the "UI" scene the older coin systems that served switches may turn on.
#include "engine/core/Engine.hpp"

class CoinAnimator;
class UpgradeEffectControl;

namespace content {

// After the race camera: the effect parents its lines to that camera when a countdown starts.
UpgradeEffectControl& CreateUpgradeEffectControl(engine::Engine& engine);

// The older coin systems of the main menu (under its screen; `parent`, the UI canvas, without one):
// the legacy coin counter, always there as it watches a balance that reads -1 while they are off,
// and the legacy coins on screen, shown only while one of them is served on.
void BuildLegacyEconomy(engine::Engine& engine, engine::Transform* parent);

// The transport shop (served on only): the main menu's button that opens it (under `host`, the
// menu's screen), its window, and the preview studio far from every track. The video bonus flies
// its coins with `animator`.
void BuildTransportShop(engine::Engine& engine, engine::Transform* host, CoinAnimator& animator);

}  // namespace content
