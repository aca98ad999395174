#pragma once
// What the game places for the wallet and the meta progression: the managers of the wallet,
// skip-its, cards, cups and worlds with their settings assets (built into the game; the remote
// configuration may lay JSON over the cards and the cups), the worlds' scenery scenes, and the
// wiring that has the race flow's finished track load the current cup's world.
#include "engine/core/Engine.hpp"

namespace content {

// The managers, created first in the "UI" scene so every screen finds them when it wakes.
void BuildMetaManagers(engine::Engine& engine);
// The world manager, in the "UI" scene after the cups (it checks their worlds on its first frame).
void BuildWorldManager(engine::Engine& engine);
// The card-pack opening screen under `parent`, drawing its pack through the one-object projection
// (built with the level end's podium, so after it).
void BuildCardPackScreen(engine::Engine& engine, engine::Transform* parent);
// Registers the scenery scenes of every built-in world and binds the world loading to the track
// and to the start-up loader.
void RegisterWorldScenes(engine::Engine& engine);

}  // namespace content
