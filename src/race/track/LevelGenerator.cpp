/*
 * Builds a track from a fixed list of templates, in one pass with no random draw. SetLevel and
 * SetStartingTube supply the input, Generate lays it through Place, and Clear takes it down. The
 * piece list, the track line and the total length describe the same track, so each placed piece is
 * entered in all three.
 */
#include "race/track/LevelGenerator.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "race/track/LevelModeLink.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/SpawnPool.hpp"
#include "race/track/TubeSceneController.hpp"

void LevelGenerator::Awake() {
    self = &GetTransform();
    m_Tubes.clear();
}

// Only stores the design; the track in the scene changes at the next Generate.
void LevelGenerator::SetLevel(const LevelDesign& design) {
    RaceTubePrefabs = design.Tubes;
    FinishTubePrefab = design.FinishTube;
    levelDesign = design;
}

// Copies one template and joins it to the last piece laid. Returns null, with nothing recorded,
// when the copy has no controller; the next piece then joins the same predecessor, so no gap
// appears.
TubeSceneController* LevelGenerator::Place(const engine::GameObject& original) {
    engine::Engine& e = GetEngine();
    engine::GameObject& copy = e.Instantiate(original, self.Get());
    copy.SetActive(true);
    TubeSceneController* tube = copy.GetComponent<TubeSceneController>();
    if (!tube) {
        engine::Log::Error("Level design piece {} has no TubeSceneController; skipped", original.Name());
        e.Destroy(copy);
        return nullptr;
    }
    tube->Setup();
    // Any index but 0 attaches the piece to the exit of the one before it.
    tube->SetPosition(1, m_Tubes.empty() ? nullptr : m_Tubes.back().Get());
    m_Tubes.emplace_back(tube);
    m_Track.Append(*tube);
    // A 30 m start, two 50 m pieces and a 20 m finish add up to 150.
    m_SpawnedSceneLength += tube->m_Length;
    return tube;
}

void LevelGenerator::Generate() {
    engine::Engine& e = GetEngine();
    // This drops the handles but destroys no piece, so Clear must run first when an earlier track
    // is still standing.
    m_Tubes.clear();
    m_Track.Clear();
    m_SpawnedSceneLength = 0;
    m_FinishTube.Reset();

    RaceTrackLink& race = e.GetSystem<RaceTrackLink>();
    // The flag is set below on the first build, so boxes are only looked for from the second one
    // on.
    if (race.hasAllPowerups) {
        std::erase_if(race.allPowerups, [](const engine::Ref<engine::GameObject>& b) { return b.IsEmpty(); });
        for (auto& box : race.allPowerups)
            if (engine::GameObject* go = box.Get()) Despawn(*go);
    }
    race.allPowerups.clear();
    race.hasAllPowerups = true;

    if (TubeSceneController* start = m_StartingTube.Get()) {
        // The starting piece is recorded as it stands, neither copied nor moved. It has to come
        // first because the design's first piece attaches to its exit.
        m_Tubes.emplace_back(start);
        m_Track.Append(*start);
        m_SpawnedSceneLength += start->m_Length;
    } else {
        engine::Log::Error("LevelGenerator: no starting piece; the design is laid from the origin");
    }
    for (const auto& piece : RaceTubePrefabs) {
        if (const engine::GameObject* original = piece.Get())
            Place(*original);
        else
            engine::Log::Error("LevelGenerator: a piece of the design is missing; skipped");
    }
    if (const engine::GameObject* finish = FinishTubePrefab.Get())
        m_FinishTube = Place(*finish);
    else
        engine::Log::Error("LevelGenerator: the design has no finish piece");

    const GameModeSetting& s = levelDesign.Setting;
    // The lining waits until the finish is down, because it is handed this generator and can then
    // query the whole track.
    if (s.HasWalls || s.HasSprinklers) {
        LevelModeLink& link = e.GetSystem<LevelModeLink>();
        if (link.SpawnCustomObstacles) link.SpawnCustomObstacles(*this, levelDesign);
    }
    if (race.AllTubesAreLoaded) race.AllTubesAreLoaded();
}

void LevelGenerator::Clear() {
    engine::Engine& e = GetEngine();
    // Followers are stopped before the pieces under them are destroyed.
    StopFollowers();
    for (std::size_t i = 1; i < m_Tubes.size(); ++i)
        if (TubeSceneController* t = m_Tubes[i].Get()) e.Destroy(t->GetGameObject());
    m_Tubes.clear();
    m_Track.Clear();
    m_FinishTube.Reset();
}

void LevelGenerator::VisitRefs(engine::RefVisitor& visit) {
    visit("self", self);
    visit("FinishTubePrefab", FinishTubePrefab);
    visit("RaceTubePrefabs", RaceTubePrefabs);
    visit("Transform", Transform);
    visit("StartingTube", m_StartingTube);
    visit("FinishTube", m_FinishTube);
}
