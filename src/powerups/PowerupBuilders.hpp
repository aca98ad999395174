#pragma once
// The power-ups' content, built in code: the item box, the five effect templates, the
// hub with its choice table, the upgrade manager, and the roulette display on the race canvas.
namespace engine {
class Engine;
class Transform;
}  // namespace engine
class Sprint1Container;
class PowerUpView;

namespace powerups {

// The hub with every template, and the upgrade manager, in the race's scene.
Sprint1Container& BuildPowerupHub(engine::Engine& engine);

// The roulette display (hidden until a power-up runs) under `canvas`.
PowerUpView& BuildRouletteDisplay(engine::Engine& engine, engine::Transform* canvas);

}  // namespace powerups
