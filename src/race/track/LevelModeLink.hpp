#pragma once
// What the level manager's mode switches and the custom generator need from the race flow, the
// bots, the score and the custom lining, gathered in one per-engine service. Those parts bind the
// hooks when they wake; a hook left empty does nothing, so the track can switch modes on its own.
#include <functional>

namespace engine {
class Engine;
}
class LevelGenerator;
struct LevelDesign;

struct LevelModeLink {
    explicit LevelModeLink(engine::Engine&) {}

    std::function<void()> DeleteBots;           // the bot manager drops the race's bots
    std::function<void(bool)> InitScore;        // the score starts again (true: the coins too)
    std::function<void()> RemoveExistingLevel;  // the race flow clears the built race
    std::function<void()> GenerateAndPlay;      // the race flow builds a race that starts at once
    std::function<void()> OpenMenu;             // the race flow opens the menu (and builds a race)
    // The custom lining lines the custom generator's track by the design's mode setting.
    std::function<void(LevelGenerator&, const LevelDesign&)> SpawnCustomObstacles;
};
