/*
 * Walks a distance along the track and places an obstacle wherever the piece allows one and a draw
 * gives a template. LevelModeLink holds the callback that starts it, registered while the
 * component is enabled. SpawnObstaclesAndTramps checks the spacing, then moves currentPos forward
 * until no piece lies under it. Place hands each choice to the normal lining's placement code and
 * records the result.
 */
#include "obstacles/CustomObstacleManager.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "obstacles/ObstacleTrampManager.hpp"
#include "race/track/LevelGenerator.hpp"
#include "race/track/LevelModeLink.hpp"
#include "race/track/TrackQuery.hpp"
#include "race/track/TrackSpace.hpp"
#include "race/track/TubeSceneController.hpp"

void CustomObstacleManager::OnEnable() {
    GetEngine().GetSystem<LevelModeLink>().SpawnCustomObstacles = [this](LevelGenerator& generator,
                                                                          const LevelDesign& design) {
        // Stored first, because both SpawnObstaclesAndTramps and Place read it.
        levelGenerator = &generator;
        SpawnObstaclesAndTramps(design);
    };
}

void CustomObstacleManager::OnDisable() {
    // The callback captures this, so it must not outlast the enabled component.
    GetEngine().GetSystem<LevelModeLink>().SpawnCustomObstacles = nullptr;
}

int CustomObstacleManager::SpawnObstaclesAndTramps(const LevelDesign& levelDesign) {
    // Cleared before the checks, so a refused lining leaves Placed() empty; this drops the handles
    // and does not destroy the obstacles.
    m_Placed.clear();
    LevelGenerator* generator = levelGenerator;
    if (!generator) {
        engine::Log::Warning("CustomObstacleManager: no track to line");
        return 0;
    }
    const GameModeSetting& s = levelDesign.Setting;
    const float lo = s.MinObstacleSpawnDistance, hi = s.MaxObstacleSpawnDistance;
    // Written as a negated condition so that NaN and infinite values are refused along with bad
    // ranges.
    if (!(std::isfinite(lo) && std::isfinite(hi) && lo > 0 && hi >= lo)) {
        engine::Log::Error("Custom obstacle spacing ({}, {}) is not a positive range; no obstacles placed", lo,
                           hi);
        return 0;
    }
    const TrackQuery& track = generator->Track();
    auto& tubes = generator->Tubes();
    engine::Random& rnd = GetEngine().GetRandom();
    const float probability = std::isfinite(s.ObstacleSpawnProbability) ? s.ObstacleSpawnProbability : 1.0f;
    // A negative start becomes 0; one that is not finite becomes 180.
    currentPos = std::isfinite(s.ObstacleStartFrom) ? std::max(s.ObstacleStartFrom, 0.0f) : 180.0f;
    int draws = 0;
    for (;;) {
        CurrentSplineIndex = track.PieceIndexAt(currentPos);
        if (CurrentSplineIndex < 0 || CurrentSplineIndex >= static_cast<int>(tubes.size())) break;
        const auto index = static_cast<std::size_t>(CurrentSplineIndex);
        tubeSceneController = tubes[index];
        const TubeSceneController* piece = tubeSceneController.Get();
        const float length = track.PieceLength(CurrentSplineIndex);
        // How far into the piece the position lies: at 220 on a piece that starts at 200 and is
        // 100 long it is 0.2, within the skipped entry, while 250 gives 0.5 and passes. A piece of
        // no length gives 0 and is skipped.
        localPercent = length > 0 ? (currentPos - track.PieceStart(CurrentSplineIndex)) / length : 0;
        const TubeSceneController* next = index + 1 < tubes.size() ? tubes[index + 1].Get() : nullptr;
        const bool beforeAGap = next && (next->isCutTube || next->isFinishScene);
        if (!piece || !piece->ObstaclesAvailable || localPercent <= kPieceEntrySkip || beforeAGap) {
            // Half the minimum spacing, so the search resumes soon after a blocked stretch: with a
            // minimum of 40 it moves on by 20.
            currentPos += lo * 0.5f;
            continue;
        }
        const engine::GameObject* chosen = nullptr;
        // A larger value means fewer walls: 4 passes about one draw in four, while 1 or less
        // passes nearly every time.
        if (s.HasWalls && rnd.Range(0.0f, probability) < 1) {
            const int lane = rnd.Range(0, 3);
            const auto& list = lane == 0 ? LeftObstacles : lane == 1 ? CenterObstacles : RightObstacles;
            // An empty lane list leaves no wall chosen, which counts as a failed draw unless a
            // sprinkler is drawn.
            if (!list.empty()) chosen = list[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(list.size())))].Get();
        }
        if (s.HasSprinklers && rnd.Range(0.0f, probability) < 1) chosen = JetStreamGO.Get();
        if (!chosen) {
            // Tries again without moving; the 64th failure in a row resets the count and steps
            // forward, so the loop cannot stay at one position.
            if (++draws < kMaxDrawsPerPosition) continue;
            draws = 0;
            currentPos += lo * 0.5f;
            continue;
        }
        draws = 0;
        Place(*chosen, currentPos);
        // Spacing is measured from this obstacle: with 40 and 80, one at 180 puts the next try
        // between 220 and 260.
        currentPos += rnd.Range(lo, hi);
    }
    engine::Log::Info("Custom lining: {} obstacles", m_Placed.size());
    return static_cast<int>(m_Placed.size());
}

// Needs levelGenerator set, which the caller has checked. When placement gives no obstacle nothing
// is recorded, so the returned count can be lower than the number of calls.
void CustomObstacleManager::Place(const engine::GameObject& original, float distance) {
    // The normal lining's placement, under the generator's own `Transform` (unset: no parent).
    if (ObstacleController* obstacle =
            ObstacleTrampManager::PlaceOnTrack(GetEngine(), *levelGenerator, levelGenerator->Transform.Get(),
                                               original, distance))
        m_Placed.emplace_back(obstacle);
}

// Visits the templates and the current piece under their field names; m_Placed is left out, as
// each lining rebuilds it.
void CustomObstacleManager::VisitRefs(engine::RefVisitor& visit) {
    visit("LeftObstacles", LeftObstacles);
    visit("CenterObstacles", CenterObstacles);
    visit("RightObstacles", RightObstacles);
    visit("JetStreamGO", JetStreamGO);
    visit("tubeSceneController", tubeSceneController);
}
