#pragma once
// What the track generator needs from the race flow, the power-up hub, the race gem and the
// racers, gathered in one per-engine service. The race flow writes the race's parameters here
// before it clears and generates the track, and binds the hooks; a hook left empty does nothing
// (a query left empty gives the value noted beside it), so the track can be built and ridden
// on its own, as the tests and the benchmark do.
#include <functional>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class Engine;
}
class PoolController;

struct RaceTrackLink {
    explicit RaceTrackLink(engine::Engine&) {}

    // ---- the race being prepared (race flow, standings and hardness) ----
    int raceNum = 0;
    float SceneLength = 400;         // metres the chain must reach before the finish piece
    bool m_GenerateNewScene = true;  // this race number differs from the last generated one
    bool BoostersEnabled = true;
    int GameABMode = 0;                      // 4 is the 360-degree-piece variant
    std::function<bool()> GameStarted;       // empty: false
    std::function<bool()> PlayerIsBoosting;  // empty: false
    std::function<void()> AllTubesAreLoaded;
    std::function<void(float from, bool)> SpawnObstacles;
    // The finish pool of the placed track; the pool registers itself when it wakes, and the race
    // flow reads it for the water's height (finish, stand-up after a game over).
    engine::Ref<PoolController> poolController;

    // ---- item boxes (power-up hub) ----
    bool canSpawnPowerup = false;
    std::function<bool()> PowerupGateOpen;  // empty: open
    engine::Ref<engine::GameObject> PowerupPrefab;
    engine::Vec2 PowerupSpawnTimerSeconds{6, 10};
    bool hasAllPowerups = false;
    std::vector<engine::Ref<engine::GameObject>> allPowerups;
    std::function<void(engine::GameObject&)> InitPowerup;
    std::function<void()> ResetPowerups;
    // Room for a race's boxes in the hub's lists, given with the race's box pool.
    std::function<void(std::size_t)> ReserveBoxes;

    // ---- booster pads and the race gem (track pickups) ----
    std::function<void(engine::GameObject&)> InitBooster;
    engine::Ref<engine::GameObject> raceGemPrefab;
    engine::Vec2 gemSpawnTimeMinMax{20, 40};
    std::function<void(engine::GameObject&)> InitGem;
    std::function<void()> DestroyCurrentGem;
};
