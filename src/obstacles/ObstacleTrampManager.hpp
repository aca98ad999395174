#pragma once
// Lines the built track with obstacles: lane walls (left, centre or right of the tube) and water
// jets, from 180 m after the start to the end of the track, only on pieces that allow them and
// never in the first 30 % of a piece. The race flow asks once every piece is placed (through
// RaceTrackLink::SpawnObstacles), and only for races with obstacles on (RaceManager's
// ObstaclesEnabled: never races 0 and 1) unless forced. Every obstacle is a child of the active
// generator's transform, at the track query's point for its distance, rolled around the tube by
// its template's roll range and moved 1.3 m from the centre line towards the wall.
//
// Rules kept here:
// - The piece before a cut tube or the finish stays clear: a racer braked by a wall there would
//   come to the gap, or jump for the pool, too slow to reach the other side.
// - The spacing must be positive (a minimum above 0, a maximum not below it); other values are
//   logged and nothing is placed, as a step of 0 would never reach the end of the track.
// - A position whose draws give no template (empty lane lists) is tried again at most
//   kMaxDrawsPerPosition times, then skipped like a piece without obstacles.
// - Placed() lists the obstacles of the current lining in track order (weak handles: one the
//   race flow destroyed reads empty). It is what the bots' sensors read ahead of a racer; see
//   ObstacleController.hpp for the tags and layer the colliders carry.
// - The manager binds the racers' obstacle and pendulum hooks (RacerLink) while it is enabled.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "obstacles/ObstacleController.hpp"

class ILevelGenerator;
class TubeSceneController;

class ObstacleTrampManager : public SingletonMB<ObstacleTrampManager> {
public:
    static constexpr float kFirstObstacleDistance = 180;  // metres
    static constexpr float kPieceEntrySkip = 0.3f;        // fraction of a piece kept free
    static constexpr float kDropFromCentre = 1.3f;        // metres towards the wall
    static constexpr int kMaxDrawsPerPosition = 16;

    ObstacleTrampManager() = default;
    ObstacleTrampManager(const ObstacleTrampManager& other) = default;

    std::vector<engine::Ref<engine::GameObject>> LeftObstacles, CenterObstacles, RightObstacles;
    engine::Ref<engine::GameObject> JetstreamGO;
    engine::Vec2 ObstaclesDeltaDistance{40, 80};  // spacing range, metres
    float currentPos = kFirstObstacleDistance;

    // The race flow's entry: lines the track when the race has obstacles on, or when forced.
    void SpawnObstacles(float startingPosition, bool forced);
    // Lines the active generator's track; returns how many obstacles were placed.
    int SpawnObstaclesAndTramps(int raceNum, float startingPosition);
    void SetLevelGenerator(ILevelGenerator* generator) { m_Generator = generator; }

    const std::vector<engine::Ref<ObstacleController>>& Placed() const { return m_Placed; }

    // Puts a copy of `original` on the track at `distance` (under `parent`, which may be none),
    // rolled within its lane's range and set into the wall, and hands it to the racers' track
    // space. Returns its obstacle, or null when the track has no such point or the copy has none.
    // The custom lining places the same way.
    static ObstacleController* PlaceOnTrack(engine::Engine& e, ILevelGenerator& generator, engine::Transform* parent,
                                            const engine::GameObject& original, float distance);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ILevelGenerator* Generator() const;
    static bool BeforeAGap(const std::vector<engine::Ref<TubeSceneController>>& tubes, int index);
    engine::GameObject* DrawTemplate();
    void Place(ILevelGenerator& generator, const engine::GameObject& original, float distance);

    ILevelGenerator* m_Generator = nullptr;  // set by SetLevelGenerator; else the level manager's
    std::vector<engine::Ref<ObstacleController>> m_Placed;
};
