#pragma once
// The track's pieces and data, authored in code: the starting piece, the finish piece with its
// pool, thirteen middle pieces (straights, bends both ways, slopes, a snake ridden backwards, a
// 360-degree spiral, a cut tube with its gap, booster and brake tubes), the fixed layouts of the
// first two races, the level patterns and the five tube colours with their polished versions.
//
// Middle template indices are what layouts and patterns refer to: 0 and 1 are the bends that
// patterns 1 and 2 repeat, 2 to 9 the ordinary pieces drawn at random, and the last three the
// special pieces of the other pattern codes, 4 and 3 (spiral, cut tube, booster tube).
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"

class ColorManager;
class LevelGenerator;
class LevelManager;
struct LevelDesign;
namespace Lirrow {
class SceneManager;
}

namespace content {

inline constexpr float kTubeRadius = 2.5f;
// The wall of a slide around its bottom, drawn and ridden alike (360-degree pieces are closed):
// past its rim a racer leaves the tube.
inline constexpr float kSlideArcDegrees = 240;
// Metres between the rings of a slide's drawn channel (its collider keeps the generator's 1 m).
inline constexpr float kDrawnRingSpacing = 3;

struct TrackTemplates {
    engine::Ref<engine::GameObject> start;
    engine::Ref<engine::GameObject> finish;
    std::vector<engine::Ref<engine::GameObject>> middle;
    std::vector<int> firstLevelScene;
    std::vector<int> secondLevelScene;
    std::vector<int> levelPatterns;
    std::vector<int> levelPatterns360;
    engine::Vec2 boosterSpawnTimerSeconds{8, 14};
    std::vector<std::shared_ptr<engine::Material>> tubeMaterials;
    std::vector<std::shared_ptr<engine::Material>> polishedTubeMaterials;
};

// Middle template indices by name, for layouts and tests.
namespace Piece {
inline constexpr int Left45 = 0, Right45 = 1, Straight = 2, Down = 3, DownLeft45 = 4, DownRight45 = 5,
                     Left90 = 6, Right90 = 7, SnakeLeft = 8, Brake = 9, Spiral360 = 10, CutTube = 11,
                     Booster = 12;
inline constexpr int Count = 13;
}  // namespace Piece

// Builds every template once per engine (they stay as templates, never awake).
TrackTemplates BuildTrackTemplates(engine::Engine& engine);

// Hands the templates and data to the generator and the colour manager.
void Configure(Lirrow::SceneManager& generator, const TrackTemplates& templates);
void Configure(ColorManager& colors, const TrackTemplates& templates);

// The track's managers on one scene object ("Track"): generator, level manager and colour
// manager, configured with `templates`.
struct TrackRig {
    engine::Ref<engine::GameObject> object;
    engine::Ref<Lirrow::SceneManager> generator;
    engine::Ref<LevelManager> levels;
    engine::Ref<ColorManager> colors;
    engine::Ref<LevelGenerator> custom;  // the custom modes' generator, idle until switched to
};

// The "Dodge Wall" custom mode: a fixed run of the middle pieces that take obstacles, lined with
// walls and sprinklers, against five aggressive bots.
LevelDesign DodgeWallDesign(const TrackTemplates& templates);
TrackRig CreateTrackRig(engine::Engine& engine, const TrackTemplates& templates);

}  // namespace content
