#pragma once
// Builders of the card screens of the "UI" scene, made in code, piece by
// piece: the card tile (one template, used by the card tab and by the pack screen), the card
// tab with its three tabs of tiles and the total stats, the pack-opening screen with its grid,
// pack widget and buttons, and the 3D card pack the widget projects. Each piece is built with its
// root inactive and switched on once its references are set.
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Texture.hpp"

namespace Pelmar::Features::Cards {
class CardScreen;
class CardView;
}  // namespace Pelmar::Features::Cards
class CardPackOpeningScreen;

namespace Pelmar::Features::Cards::Builders {

inline constexpr engine::Vec2 kTileSize{300, 420};

// A card tile under `parent`, left inactive (a template the screens copy).
CardView& BuildCardTile(engine::Engine& engine, engine::Transform* parent);

// The card tab.
CardScreen& BuildCardScreen(engine::Engine& engine, engine::Transform* parent);

// The 3D card pack (a template on the projection's layer): four skins, the printed capacity, the
// triggers "Reset" and "Open".
engine::GameObject& BuildCardPackModel(engine::Engine& engine, int layer);

// The pack-opening screen; `projection` is the texture the one-object projection draws into.
CardPackOpeningScreen& BuildCardPackOpeningScreen(engine::Engine& engine, engine::Transform* parent,
                                                  std::shared_ptr<engine::Texture> projection, int projectionLayer);

}  // namespace Pelmar::Features::Cards::Builders
