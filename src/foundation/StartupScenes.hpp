#pragma once
// Builders of the start-up scenes until the content area exists: "Preload" holds the feature
// registry, the start-up loader and the data and sound managers; "UI" and "Game" are empty shells
// that later subsystems fill.
#include "engine/core/Engine.hpp"

namespace foundation {
void RegisterStartupScenes(engine::Engine& engine);
}
