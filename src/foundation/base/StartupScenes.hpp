#pragma once
// Builders of the start-up scenes until the content area exists: "Preload" holds the feature
// registry, the start-up loader and the data and sound managers; "UI" and "Game" are empty shells
// that later subsystems fill.
#include "engine/core/Engine.hpp"

namespace foundation {
// The foundation's part of "Preload": feature registry, start-up loader, data and sound managers.
void BuildPreloadScene(engine::Engine& engine, engine::Scene& scene);
void RegisterStartupScenes(engine::Engine& engine);
}  // namespace foundation
