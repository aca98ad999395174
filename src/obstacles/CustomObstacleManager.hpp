#pragma once
// Lines a custom mode's track with walls and sprinklers by the mode's setting: from the setting's
// ObstacleStartFrom to the end of the track, only on pieces that allow obstacles and past their
// first 30 %, spaced by the setting's distances. At each position a wall is drawn when the mode
// has walls and a draw in [0, ObstacleSpawnProbability] falls below 1, and a sprinkler, drawn
// the same way with a draw of its own, takes the wall's place; a position where neither is drawn
// is tried again. The custom generator calls it once every piece is placed (through
// LevelModeLink), only for a mode with walls or sprinklers.
//
// Placement is the normal lining's: the track query's point for the distance, the template's
// roll range, 1.3 m from the centre line towards the wall. The parent is the custom generator's
// `Transform`, which it leaves unset (see LevelGenerator.hpp).
//
// Rules kept here:
// - The piece before a cut tube or the finish stays clear: a racer braked by a wall there would
//   come to the gap, or jump for the pool, too slow to reach the other side.
// - The spacing must be positive (a minimum above 0, a maximum not below it); other values are
//   logged and nothing is placed, as a step of 0 would never reach the end of the track.
// - A position whose draws give no template is tried again at most kMaxDrawsPerPosition times,
//   then skipped like a piece without obstacles.
// - Placed() lists the obstacles of the current lining in track order (weak handles).
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "obstacles/ObstacleController.hpp"

class LevelGenerator;
class TubeSceneController;
struct LevelDesign;

class CustomObstacleManager : public SingletonMB<CustomObstacleManager> {
public:
    static constexpr float kPieceEntrySkip = 0.3f;  // fraction of a piece kept free
    static constexpr int kMaxDrawsPerPosition = 64;

    std::vector<engine::Ref<engine::GameObject>> LeftObstacles, CenterObstacles, RightObstacles;
    engine::Ref<engine::GameObject> JetStreamGO;
    engine::Vec2 ObstaclesDeltaDistance{40, 80};  // not read: the mode's setting spaces the lining
    float currentPos = 180;
    LevelGenerator* levelGenerator = nullptr;
    int CurrentSplineIndex = 0;
    engine::Ref<TubeSceneController> tubeSceneController;
    float localPercent = 0;

    void Setup(LevelGenerator* generator) { levelGenerator = generator; }
    // Lines levelGenerator's track by the design's setting; returns how many obstacles were placed.
    int SpawnObstaclesAndTramps(const LevelDesign& levelDesign);

    const std::vector<engine::Ref<ObstacleController>>& Placed() const { return m_Placed; }

    void VisitRefs(engine::RefVisitor& visit) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Place(const engine::GameObject& original, float distance);

    std::vector<engine::Ref<ObstacleController>> m_Placed;
};
