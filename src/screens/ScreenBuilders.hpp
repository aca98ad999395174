#pragma once
// Builders of the race screens of the "UI" scene, made in code, piece by
// piece: the level end's managers (the level-end flow, the race's gold tally, the player's
// country), the 3D podium with its projection, and the results screen with its rows, score
// block, cup widget, currency bar and buttons. Each piece is built with its root inactive and
// switched on once its references are set.
#include "engine/core/Engine.hpp"

class LevelEndScreen;
class LevelEndPlayerRankWidget;

namespace Pelmar::UISystem::Builders {

// One result row: position text, name, avatar, flag, player marks, medals and character icon.
LevelEndPlayerRankWidget& BuildRankRow(engine::Engine& engine, engine::Transform* parent,
                                       engine::Vec2 position);

// The level-end managers, the podium and its projection, and the results screen under `parent`.
LevelEndScreen& BuildLevelEnd(engine::Engine& engine, engine::Transform* parent);

}  // namespace Pelmar::UISystem::Builders
