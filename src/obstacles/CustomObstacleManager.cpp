#include "obstacles/CustomObstacleManager.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "race/track/LevelGenerator.hpp"
#include "race/track/LevelModeLink.hpp"
#include "race/track/TrackQuery.hpp"
#include "race/track/TrackSpace.hpp"
#include "race/track/TubeSceneController.hpp"

void CustomObstacleManager::OnEnable() {
    GetEngine().GetSystem<LevelModeLink>().SpawnCustomObstacles = [this](LevelGenerator& generator,
                                                                          const LevelDesign& design) {
        levelGenerator = &generator;
        SpawnObstaclesAndTramps(design);
    };
}

void CustomObstacleManager::OnDisable() {
    GetEngine().GetSystem<LevelModeLink>().SpawnCustomObstacles = nullptr;
}

int CustomObstacleManager::SpawnObstaclesAndTramps(const LevelDesign& levelDesign) {
    m_Placed.clear();
    LevelGenerator* generator = levelGenerator;
    if (!generator) {
        engine::Log::Warning("CustomObstacleManager: no track to line");
        return 0;
    }
    const GameModeSetting& s = levelDesign.Setting;
    const float lo = s.MinObstacleSpawnDistance, hi = s.MaxObstacleSpawnDistance;
    if (!(std::isfinite(lo) && std::isfinite(hi) && lo > 0 && hi >= lo)) {
        engine::Log::Error("Custom obstacle spacing ({}, {}) is not a positive range; no obstacles placed", lo,
                           hi);
        return 0;
    }
    const TrackQuery& track = generator->Track();
    auto& tubes = generator->Tubes();
    engine::Random& rnd = GetEngine().GetRandom();
    const float probability = std::isfinite(s.ObstacleSpawnProbability) ? s.ObstacleSpawnProbability : 1.0f;
    currentPos = std::isfinite(s.ObstacleStartFrom) ? std::max(s.ObstacleStartFrom, 0.0f) : 180.0f;
    int draws = 0;
    for (;;) {
        CurrentSplineIndex = track.PieceIndexAt(currentPos);
        if (CurrentSplineIndex < 0 || CurrentSplineIndex >= static_cast<int>(tubes.size())) break;
        const auto index = static_cast<std::size_t>(CurrentSplineIndex);
        tubeSceneController = tubes[index];
        const TubeSceneController* piece = tubeSceneController.Get();
        const float length = track.PieceLength(CurrentSplineIndex);
        localPercent = length > 0 ? (currentPos - track.PieceStart(CurrentSplineIndex)) / length : 0;
        const TubeSceneController* next = index + 1 < tubes.size() ? tubes[index + 1].Get() : nullptr;
        const bool beforeAGap = next && (next->isCutTube || next->isFinishScene);
        if (!piece || !piece->ObstaclesAvailable || localPercent <= kPieceEntrySkip || beforeAGap) {
            currentPos += lo * 0.5f;
            continue;
        }
        const engine::GameObject* chosen = nullptr;
        if (s.HasWalls && rnd.Range(0.0f, probability) < 1) {
            const int lane = rnd.Range(0, 3);
            const auto& list = lane == 0 ? LeftObstacles : lane == 1 ? CenterObstacles : RightObstacles;
            if (!list.empty()) chosen = list[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(list.size())))].Get();
        }
        if (s.HasSprinklers && rnd.Range(0.0f, probability) < 1) chosen = JetStreamGO.Get();
        if (!chosen) {
            if (++draws < kMaxDrawsPerPosition) continue;
            draws = 0;
            currentPos += lo * 0.5f;
            continue;
        }
        draws = 0;
        Place(*chosen, currentPos);
        currentPos += rnd.Range(lo, hi);
    }
    engine::Log::Info("Custom lining: {} obstacles", m_Placed.size());
    return static_cast<int>(m_Placed.size());
}

void CustomObstacleManager::Place(const engine::GameObject& original, float distance) {
    TrackPoint p;
    if (!levelGenerator->Track().Locate(distance, p)) return;
    engine::Engine& e = GetEngine();
    engine::GameObject& go = e.Instantiate(original, levelGenerator->Transform.Get());
    go.SetActive(true);
    engine::Transform& t = go.GetTransform();
    t.SetPositionAndRotation(p.position, engine::Quaternions::LookRotation(p.forward, p.up));
    ObstacleController* obstacle = go.GetComponent<ObstacleController>();
    const engine::Vec2 range = obstacle ? obstacle->minMaxAngle : engine::Vec2{0, 0};
    const float roll = e.GetRandom().Range(range.x, range.y);
    const engine::Vec3 euler = t.LocalEulerAngles();
    t.SetLocalEulerAngles({euler.x, euler.y, roll});
    t.SetPosition(t.Position() - t.Up() * kDropFromCentre);
    // Carried racers meet it along the track, not in the physics world.
    e.GetSystem<TrackSpace>().AddTrackObject(*levelGenerator, go, distance);
    if (!obstacle) return;
    obstacle->trackDistance = distance;
    obstacle->roll = roll;
    m_Placed.emplace_back(obstacle);
}

void CustomObstacleManager::VisitRefs(engine::RefVisitor& visit) {
    visit("LeftObstacles", LeftObstacles);
    visit("CenterObstacles", CenterObstacles);
    visit("RightObstacles", RightObstacles);
    visit("JetStreamGO", JetStreamGO);
    visit("tubeSceneController", tubeSceneController);
}
