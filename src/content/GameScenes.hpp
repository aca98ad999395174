#pragma once
// The game's scenes as the runner loads them: "Preload" (start-up loader, data and sound
// managers, launch canvas), "UI" (the overlay canvas with the UI manager, the loading curtain and
// the settings popup) and "Game" (the track's managers and their templates). Until the race flow
// exists, the first track is generated as soon as "Game" has loaded, so a headless run rides on a
// real chain of tube pieces.
#include "engine/core/Engine.hpp"

namespace content {

void RegisterGameScenes(engine::Engine& engine);

}  // namespace content
