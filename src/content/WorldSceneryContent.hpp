#pragma once
// The scenery of each world around the start of the track and around the finish pool, authored in
// code: a few props per scene, each animated by one of the small scenery scripts (the sun, the
// water, billboards, a crown, a spotlight, dancing spectators), and the world's fog, which the
// start scenery brings. Deliberately small: the finish scenery stays visible for the whole race.
#include <string_view>

#include "engine/core/Engine.hpp"

class EnvironmentController;

namespace content {

// Fills a scenery root of world `worldId` (its EnvironmentController on the root, not yet awake).
void BuildWorldScenery(engine::Engine& engine, EnvironmentController& root, std::string_view worldId);

}  // namespace content
