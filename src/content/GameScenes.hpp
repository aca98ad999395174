#pragma once
// The game's scenes as the runner loads them: "Preload" (start-up loader, data and sound
// managers, launch canvas), "UI" (the overlay canvas with the UI manager, the loading curtain and
// the settings popup) and "Game" (the track's managers and templates, the race's managers and
// the race flow, which builds the first track on its first frame).
#include "engine/core/Engine.hpp"

namespace content {

void RegisterGameScenes(engine::Engine& engine);
// The character icons tool, of that icon size in pixels, on the race camera once the race is
// ready (its S key takes the icons; see Screenshotter).
void MountCharacterIcons(engine::Engine& engine, int width, int height);

}  // namespace content
