/*
 * Walks the track from a start distance to its end, drawing a random template at each allowed
 * position and setting a copy into the tube wall. The race flow comes in through a hook bound in
 * OnEnable, which leads by way of the race's obstacle switch to SpawnObstaclesAndTramps. That loop
 * moves currentPos forward, asks DrawTemplate for a wall or jet, and leaves the posing to
 * PlaceOnTrack. A track generator must exist by then, or nothing is placed.
 */
#include "obstacles/ObstacleTrampManager.hpp"

#include <algorithm>
#include <cmath>

#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "race/rules/DifficultyManager.hpp"
#include "race/track/LevelManager.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/TrackQuery.hpp"
#include "race/track/TrackSpace.hpp"
#include "race/track/TubeSceneController.hpp"
#include "obstacles/PendulumObstacleController.hpp"

void ObstacleTrampManager::OnEnable() {
    engine::Engine& e = GetEngine();
    // The hook captures this manager's raw pointer, so OnDisable has to clear it; otherwise a
    // later call would reach a manager that is disabled or gone.
    e.GetSystem<RaceTrackLink>().SpawnObstacles = [this](float from, bool forced) {
        SpawnObstacles(from, forced);
    };
    RacerLink& racer = e.GetSystem<RacerLink>();
    racer.BreakObstacle = [](engine::GameObject& volume, engine::Transform& body) {
        if (auto* obstacle = volume.GetComponentInParent<ObstacleController>())
            obstacle->BreakObstacle(&body);
    };
    racer.PendulumDirection = [](engine::GameObject& volume) {
        // The volume is usually a part of the obstacle, so the component is looked up through its
        // parents. The answer is true for a swing to the right; a swing to the left and a volume
        // without a pendulum both give false.
        auto* pendulum = volume.GetComponentInParent<PendulumObstacleController>();
        return pendulum && pendulum->CurrentDirection() == PendulumObstacleController::Direction::Right;
    };
}

void ObstacleTrampManager::OnDisable() {
    engine::Engine& e = GetEngine();
    e.GetSystem<RaceTrackLink>().SpawnObstacles = nullptr;
    RacerLink& racer = e.GetSystem<RacerLink>();
    racer.BreakObstacle = nullptr;
    racer.PendulumDirection = nullptr;
}

ILevelGenerator* ObstacleTrampManager::Generator() const {
    // A generator given through SetLevelGenerator wins over the level manager's. Null means
    // neither is available, and callers must check for it.
    if (m_Generator) return m_Generator;
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->LevelGenerator() : nullptr;
}

void ObstacleTrampManager::SpawnObstacles(float startingPosition, bool forced) {
    RaceManager* race = RaceManager::Instance();
    if (!forced && !(race && race->ObstaclesEnabled)) return;
    // A forced call can get here without a race manager; the spacing is then worked out for race
    // 0.
    SpawnObstaclesAndTramps(race ? race->m_RaceNum() : 0, startingPosition);
}

bool ObstacleTrampManager::BeforeAGap(const std::vector<engine::Ref<TubeSceneController>>& tubes, int index) {
    // The last piece has no successor, so it counts as not before a gap, as does a piece whose
    // next handle is empty.
    const std::size_t next = static_cast<std::size_t>(index) + 1;
    const TubeSceneController* after = next < tubes.size() ? tubes[next].Get() : nullptr;
    return after && (after->isCutTube || after->isFinishScene);
}

engine::GameObject* ObstacleTrampManager::DrawTemplate() {
    engine::Random& rnd = GetEngine().GetRandom();
    const int lane = rnd.Range(0, 3);
    const auto& list = lane == 0 ? LeftObstacles : lane == 1 ? CenterObstacles : RightObstacles;
    // An empty lane leaves null here, but the jet draw below still runs and overwrites the choice.
    // So an empty lane can yield a jet, and an unset JetstreamGO turns a drawn wall into null.
    engine::GameObject* chosen =
        list.empty() ? nullptr
                     : list[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(list.size())))].Get();
    // Four chances in eleven the wall gives way to a water jet.
    if (rnd.Range(0, 11) <= 3) chosen = JetstreamGO.Get();
    return chosen;
}

int ObstacleTrampManager::SpawnObstaclesAndTramps(int raceNum, float startingPosition) {
    // Cleared before the early returns, so Placed() is empty after a failed lining too. Only the
    // handles go; the obstacles themselves are not destroyed here.
    m_Placed.clear();
    ILevelGenerator* generator = Generator();
    if (!generator) {
        engine::Log::Warning("ObstacleTrampManager: no track to line");
        return 0;
    }
    const auto [lo, hi] =
        DifficultyManager::GetObstacleSpacing(raceNum, ObstaclesDeltaDistance.x, ObstaclesDeltaDistance.y);
    if (!(std::isfinite(lo) && std::isfinite(hi) && lo > 0 && hi >= lo)) {
        engine::Log::Error("Obstacle spacing ({}, {}) is not a positive range; no obstacles placed", lo, hi);
        return 0;
    }
    const TrackQuery& track = generator->Track();
    auto& tubes = generator->Tubes();
    engine::Random& rnd = GetEngine().GetRandom();
    // A start of 50 is raised to 180, one of 500 is kept, and a NaN or infinite one falls back to
    // 180.
    currentPos = std::isfinite(startingPosition) ? std::max(startingPosition, kFirstObstacleDistance)
                                                 : kFirstObstacleDistance;
    int draws = 0;
    bool loggedEmpty = false;
    for (;;) {
        const int index = track.PieceIndexAt(currentPos);
        if (index < 0 || index >= static_cast<int>(tubes.size())) break;
        const TubeSceneController* piece = tubes[static_cast<std::size_t>(index)].Get();
        const float length = track.PieceLength(index);
        // For a piece starting at 200 and 50 long, position 215 gives 0.3 and is still skipped,
        // while 216 gives 0.32 and may be used. A piece without length counts as 0, which avoids
        // the division and skips it.
        const float localPercent = length > 0 ? (currentPos - track.PieceStart(index)) / length : 0;
        if (!piece || !piece->ObstaclesAvailable || localPercent <= kPieceEntrySkip ||
            BeforeAGap(tubes, index)) {
            // Half the minimum spacing, 20 m for a minimum of 40, is a finer step than the one
            // between obstacles, so less of the next usable stretch is missed.
            currentPos += lo * 0.5f;
            continue;
        }
        engine::GameObject* chosen = DrawTemplate();
        if (!chosen) {
            // currentPos is unchanged on this path, so the same spot is drawn again. Draws 1 to 15
            // retry; the 16th gives up and moves on, with one warning per lining.
            if (++draws < kMaxDrawsPerPosition) continue;
            if (!loggedEmpty) engine::Log::Warning("ObstacleTrampManager: no obstacle template to place");
            loggedEmpty = true;
            draws = 0;
            currentPos += lo * 0.5f;
            continue;
        }
        draws = 0;
        Place(*generator, *chosen, currentPos);
        // The step is taken whether or not Place succeeded, so a point the track cannot locate
        // does not stall the loop.
        currentPos += rnd.Range(lo, hi);
    }
    return static_cast<int>(m_Placed.size());
}

ObstacleController* ObstacleTrampManager::PlaceOnTrack(engine::Engine& e, ILevelGenerator& generator,
                                                       engine::Transform* parent, const engine::GameObject& original,
                                                       float distance) {
    TrackPoint p;
    // Located before the copy is made, so a failure leaves no stray object behind.
    if (!generator.Track().Locate(distance, p)) return nullptr;
    engine::GameObject& go = e.Instantiate(original, parent);
    go.SetActive(true);
    engine::Transform& t = go.GetTransform();
    t.SetPositionAndRotation(p.position, engine::Quaternions::LookRotation(p.forward, p.up));
    ObstacleController* obstacle = go.GetComponent<ObstacleController>();
    // A copy without an ObstacleController gets the range 0 to 0 and so no roll.
    const engine::Vec2 range = obstacle ? obstacle->minMaxAngle : engine::Vec2{0, 0};
    const float roll = e.GetRandom().Range(range.x, range.y);
    const engine::Vec3 euler = t.LocalEulerAngles();
    t.SetLocalEulerAngles({euler.x, euler.y, roll});
    // Must follow the roll: Up() is then the rolled direction, and moving against it heads for the
    // wall at that angle. Done earlier, every obstacle would sink towards the bottom of the tube.
    t.SetPosition(t.Position() - t.Up() * kDropFromCentre);
    // Carried racers meet it along the track, not in the physics world.
    e.GetSystem<TrackSpace>().AddTrackObject(generator, go, distance);
    // Such a copy stays on the track and in the track space; only the caller's list goes without
    // it.
    if (!obstacle) return nullptr;
    obstacle->trackDistance = distance;
    obstacle->roll = roll;
    return obstacle;
}

void ObstacleTrampManager::Place(ILevelGenerator& generator, const engine::GameObject& original,
                                 float distance) {
    if (ObstacleController* obstacle = PlaceOnTrack(GetEngine(), generator, &generator.GetTransform(), original, distance))
        m_Placed.emplace_back(obstacle);
}
