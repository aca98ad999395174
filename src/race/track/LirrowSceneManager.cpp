#include "race/track/LirrowSceneManager.hpp"
#include "race/track/TrackSpace.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/TubeSceneController.hpp"

namespace Lirrow {

namespace {
RaceTrackLink& Link(engine::Engine& e) {
    return e.GetSystem<RaceTrackLink>();
}

// The most of one kind a race can have out at once: a box or a pad stays on the track until it
// is taken or rides off its end, so at worst every one the timer put out during the race, one
// per shortest wait. A race is taken to last no longer than its track at kSlowestRaceSpeed
// (the slowest whole races ride about 10 m/s); a slower one makes more when the pool runs out.
constexpr float kSlowestRaceSpeed = 8;  // m/s

std::size_t MostOut(float trackLength, float shortestWait) {
    const float seconds = std::max(trackLength, 0.0f) / kSlowestRaceSpeed;
    return static_cast<std::size_t>(std::ceil(seconds / std::max(shortestWait, 1.0f))) + 1;
}
}  // namespace

bool SceneManager::RemoveLevelGliderOn() {
    using Pelmar::Features::FeatureManager;
    if (!FeatureManager::Instance()) return false;
    auto* config = FeatureManager::Configuration();
    return config && static_cast<bool>(config->RemoveLevelGlider);
}

bool SceneManager::HybridMetaOn() {
    // Hybrid meta is on in this game; without a loaded registry (a bare track) it stays on.
    using Pelmar::Features::FeatureManager;
    if (!FeatureManager::Instance()) return true;
    auto* config = FeatureManager::Configuration();
    return !config || static_cast<bool>(config->HybridMeta);
}

void SceneManager::Awake() {
    SingletonMB<SceneManager>::Awake();
}

void SceneManager::OnEnable() {
    EventBus::OnRaceStart().Add(this, &SceneManager::SpawnPowerups);
    EventBus::OnRaceStart().Add(this, &SceneManager::SpawnGem);
    EventBus::OnGameCompleted().Add(this, &SceneManager::StopSpawningPowerups);
    EventBus::OnGameCompleted().Add(this, &SceneManager::StopSpawningGem);
}

void SceneManager::OnDisable() {
    EventBus::OnRaceStart().Remove(this, &SceneManager::SpawnPowerups);
    EventBus::OnRaceStart().Remove(this, &SceneManager::SpawnGem);
    EventBus::OnGameCompleted().Remove(this, &SceneManager::StopSpawningPowerups);
    EventBus::OnGameCompleted().Remove(this, &SceneManager::StopSpawningGem);
}

// ---- generation -----------------------------------------------------------------------------

void SceneManager::Generate() {
    engine::Engine& e = GetEngine();
    RaceTrackLink& race = Link(e);

    if (race.hasAllPowerups) {
        for (auto& box : race.allPowerups)
            if (engine::GameObject* go = box.Get()) Despawn(*go);
    }
    race.allPowerups.clear();
    race.hasAllPowerups = true;

    m_Tubes.clear();
    m_Track.Clear();
    m_Clearance.Clear();
    m_TemplateLines.clear();
    m_SpawnedSceneLength = 0;
    currentPatternIndex = 0;
    midAirCollectableSpawnTries = 0;
    m_ChainEndReported = false;

    RaceSettings& record = DataManager::GetRaceSettings();
    engine::Log::Info("Race Choice {}", race.raceNum);

    // The fixed layouts are copied, never shared: a later draw empties the current layout, and
    // it must not empty the fixed layouts with it.
    if (race.raceNum == 0) {
        m_CurrentScene = FirstLevelScene;
        GenerateNewScene = false;
    } else if (race.raceNum == 1) {
        m_CurrentScene = SecondLevelScene;
        GenerateNewScene = false;
    } else {
        m_CurrentScene = record.lastSavedScene;
        GenerateNewScene = race.m_GenerateNewScene;
        if (race.GameABMode != 4 && record.isPrevTube360 != 0) {
            GenerateNewScene = true;
            record.isPrevTube360 = 0;
            DataManager::SetRaceSettings(record);
        }
        if (GenerateNewScene) {
            EventBus::OnSceneLoad().Invoke();
            m_CurrentScene.clear();
        }
    }

    CurrentLevelPatterns = LevelPatterns;
    if (race.GameABMode == 4) {
        CurrentLevelPatterns = LevelPatterns360;
        record.isPrevTube360 = 1;
        DataManager::SetRaceSettings(record);
    }

    LoadFirstScene();

    // The record follows the layout in memory, as it did when it shared the list; the race flow
    // stores it once the race is ready.
    if (race.raceNum >= 2) DataManager::GetRaceSettings().lastSavedScene = m_CurrentScene;

    if (race.ResetPowerups) race.ResetPowerups();
    race.canSpawnPowerup = true;
}

void SceneManager::FillSpawnPools() {
    engine::Engine& e = GetEngine();
    RaceTrackLink& race = Link(e);
    // Each race makes its own copies once its racers exist, so its boxes and pads come after
    // them in the frame order as copies made during the race would: a pad's follow step runs
    // after the racers' steps, never before. The last race's copies go with it.
    m_BoxPool.Clear();
    m_BoosterPool.Clear();
    m_GemPool.Clear();
    const float length = std::max(m_SpawnedSceneLength, race.SceneLength);
    if (const engine::GameObject* box = race.PowerupPrefab.Get())
        m_BoxPool.Fill(e, *box, &GetTransform(), MostOut(length, race.PowerupSpawnTimerSeconds.x));
    if (const engine::GameObject* pad = BoosterPrefab.Get())
        m_BoosterPool.Fill(e, *pad, &GetTransform(), MostOut(length, BoosterSpawnTimerSeconds.x));
    if (const engine::GameObject* gem = race.raceGemPrefab.Get()) m_GemPool.Fill(e, *gem, &GetTransform(), 1);
    if (race.ReserveBoxes) race.ReserveBoxes(m_BoxPool.Size());
    race.allPowerups.reserve(m_BoxPool.Size());
}

void SceneManager::LoadFirstScene() {
    if (TubeSceneController* kept = m_StartingTube.Get()) {
        FirstSceneLoaded(*kept);
        return;
    }
    InstantiateScene(m_FirstTubeObject.Get(), false);
}

void SceneManager::InstantiateScene(const engine::GameObject* original, bool isFinish) {
    engine::Engine& e = GetEngine();
    if (!original) {
        engine::Log::Error("Track template missing ({} piece)", isFinish ? "finish" : "track");
        ChainEnded();
        return;
    }
    engine::GameObject& copy = e.Instantiate(*original, &GetTransform());
    copy.SetActive(true);
    TubeSceneController* tube = copy.GetComponent<TubeSceneController>();
    if (!tube) {
        engine::Log::Error("Track template {} has no TubeSceneController", original->Name());
        e.Destroy(copy);
        ChainEnded();
        return;
    }
    tube->Init([this](TubeSceneController& t) { SceneLoaded(t); });
}

void SceneManager::SceneLoaded(TubeSceneController& tube) {
    if (tube.isFirstScene)
        FirstSceneLoaded(tube);
    else if (tube.isFinishScene)
        FinishSceneLoaded(tube);
    else
        MiddleSceneLoaded(tube);
}

void SceneManager::FirstSceneLoaded(TubeSceneController& tube) {
    tube.SetPosition(0, nullptr);
    m_Tubes.emplace_back(&tube);
    m_Track.Append(tube);
    m_Clearance.Add(TrackClearance::CentreLine(tube), tube.tubeRadius);
    RaceTrackLink& race = Link(GetEngine());
    if (ABTestLoader::General().UseShorterLevels && race.raceNum == 1 && !RemoveLevelGliderOn()) {
        midAirCollectableSpawnTries = 3;
        if (engine::GameObject* glider = midAirCollectable.Get())
            GetEngine().Instantiate(*glider, tube.GetLastPointPos() + engine::Vec3{0, 2, 0},
                                    engine::Quaternions::Identity);
    }
    m_SpawnedSceneLength += tube.m_Length;
    NextScene();
    m_StartingTube = &tube;
}

void SceneManager::MiddleSceneLoaded(TubeSceneController& tube) {
    tube.SetPosition(static_cast<int>(m_Tubes.size()), m_Tubes.empty() ? nullptr : m_Tubes.back().Get());
    m_Tubes.emplace_back(&tube);
    m_Track.Append(tube);
    m_Clearance.Add(TrackClearance::CentreLine(tube), tube.tubeRadius);
    m_SpawnedSceneLength += tube.m_Length;
    ThreeInARowGliderTest();
    NextScene();
}

void SceneManager::FinishSceneLoaded(TubeSceneController& tube) {
    tube.SetPosition(static_cast<int>(m_Tubes.size()), m_Tubes.empty() ? nullptr : m_Tubes.back().Get());
    std::vector<engine::Vec3> line = TrackClearance::CentreLine(tube);
    if (const TrackClearance::Result r = m_Clearance.Check(line, tube.tubeRadius); !r.clear)
        engine::Log::Warning("Finish piece passes {:.1f} m from track piece {}", r.distance, r.nearestPiece);
    m_Tubes.emplace_back(&tube);
    m_Track.Append(tube);
    m_Clearance.Add(std::move(line), tube.tubeRadius);
    m_FinishTube = &tube;
    m_SpawnedSceneLength += tube.m_Length;
    ChainEnded();
}

void SceneManager::ChainEnded() {
    if (m_ChainEndReported) return;
    m_ChainEndReported = true;
    RaceTrackLink& race = Link(GetEngine());
    if (race.AllTubesAreLoaded) race.AllTubesAreLoaded();
    if (race.SpawnObstacles) race.SpawnObstacles(180, false);
}

void SceneManager::NextScene() {
    RaceTrackLink& race = Link(GetEngine());
    const int templateCount = static_cast<int>(m_TubeObjects.size());
    bool available = false;
    int index = -1;
    if (GenerateNewScene) {
        index = TubePatterns();
        m_CurrentScene.push_back(index);
        available = true;
    } else {
        const std::size_t k = m_Tubes.empty() ? 0 : m_Tubes.size() - 1;
        if (m_CurrentScene.size() > k) {
            index = m_CurrentScene[k];
            available = true;
        }
    }
    if (!available || m_SpawnedSceneLength >= race.SceneLength || templateCount == 0) {
        InstantiateScene(m_FinishTubeObject.Get(), true);
        return;
    }
    if (index < 0 || index >= templateCount) {
        // A damaged saved layout (or a draw past a short template list): any ordinary piece.
        const int replacement = GetEngine().GetRandom().Range(std::min(2, templateCount - 1), templateCount);
        engine::Log::Warning("Track template {} does not exist, using {}", index, replacement);
        index = replacement;
        if (!GenerateNewScene)
            m_CurrentScene[m_Tubes.size() - 1] = index;
        else
            m_CurrentScene.back() = index;
    }
    if (GenerateNewScene) {
        index = KeepClear(index);
        m_CurrentScene.back() = index;
    }
    InstantiateScene(m_TubeObjects[index].Get(), false);
}

const std::vector<engine::Vec3>& SceneManager::TemplateCentreLine(int index) {
    if (m_TemplateLines.size() != m_TubeObjects.size()) m_TemplateLines.assign(m_TubeObjects.size(), {});
    std::vector<engine::Vec3>& line = m_TemplateLines[index];
    if (line.empty()) {
        const engine::GameObject* go = m_TubeObjects[index].Get();
        const TubeSceneController* tube = go ? go->GetComponent<TubeSceneController>() : nullptr;
        if (tube) line = TrackClearance::TemplateCentreLine(*tube);
    }
    return line;
}

int SceneManager::KeepClear(int drawn) {
    const TubeSceneController* last = m_Tubes.empty() ? nullptr : m_Tubes.back().Get();
    if (!last) return drawn;
    // Where SetPosition will put the piece: at the last piece's exit, turned to its heading.
    const engine::Vec3 at = last->GetLastPointPos();
    const engine::Quat heading = TubeSceneController::HeadingOnly(last->GetLastPointRotation());
    auto check = [&](int index) {
        const engine::GameObject* go = m_TubeObjects[index].Get();
        const TubeSceneController* tube = go ? go->GetComponent<TubeSceneController>() : nullptr;
        if (!tube) return TrackClearance::Result{false, -1, 0};
        const auto line = TrackClearance::CentreLineAt(TemplateCentreLine(index), at, heading);
        return m_Clearance.Check(line, tube->tubeRadius);
    };
    const TrackClearance::Result first = check(drawn);
    if (first.clear) return drawn;

    // The next ordinary pieces after the drawn one (wrapping), then every other template.
    const int count = static_cast<int>(m_TubeObjects.size());
    const int lo = std::min(2, count - 1), hi = std::min(10, count);
    const int span = hi - lo;
    const int startAt = drawn >= lo && drawn < hi ? drawn - lo + 1 : 0;
    std::vector<int> order;
    for (int k = 0; k < span; ++k) order.push_back(lo + (startAt + k) % span);
    for (int i = 0; i < count; ++i)
        if (i < lo || i >= hi) order.push_back(i);
    for (int index : order) {
        if (index == drawn || !check(index).clear) continue;
        engine::Log::Info("Track piece {} would pass {:.1f} m from piece {}: placing piece {} instead", drawn,
                          first.distance, first.nearestPiece, index);
        return index;
    }
    engine::Log::Warning("No track piece keeps {:.1f} m from piece {}; placing piece {} as drawn",
                         first.distance, first.nearestPiece, drawn);
    return drawn;
}

int SceneManager::TubePatterns() {
    engine::Random& rnd = GetEngine().GetRandom();
    const int len = static_cast<int>(m_TubeObjects.size());
    if (CurrentLevelPatterns.empty()) return rnd.Range(2, 10);
    // Each pattern ends within five draws, so two rounds of the list always find a piece.
    for (std::size_t guard = 0; guard < 2 * CurrentLevelPatterns.size() + 2; ++guard) {
        if (currentPatternIndex < 0 || currentPatternIndex >= static_cast<int>(CurrentLevelPatterns.size()))
            currentPatternIndex = 0;
        const int code = CurrentLevelPatterns[currentPatternIndex];
        const int n = ++currentPatternSpawnedAmount;
        const int endsAt = code == 0 ? 2 : (code == 1 || code == 2) ? 5 : 3;
        // The count carries over from the previous race, so it may already be past the end.
        if (n >= endsAt) {
            currentPatternIndex = (currentPatternIndex + 1) % static_cast<int>(CurrentLevelPatterns.size());
            currentPatternSpawnedAmount = 0;
            continue;
        }
        const int lastPlaced = static_cast<int>(m_Tubes.size()) - 1;
        switch (code) {
            case 0:
                return rnd.Range(2, 10);
            case 1:
            case 2: {
                if (n == 1) return rnd.Range(2, 10);
                if (n == 2) SpawnMidAir(code == 1, lastPlaced);
                return code == 1 ? 0 : 1;
            }
            case 3:
                return n == 1 ? rnd.Range(2, 10) : len - 2;
            case 4:
                return n == 1 ? rnd.Range(2, 10) : len - 1;
            default:
                return n == 1 ? rnd.Range(6, 8) : len - 3;
        }
    }
    return rnd.Range(2, 10);
}

void SceneManager::ThreeInARowGliderTest() {
    const int n = static_cast<int>(m_Tubes.size());
    if (n < 4) return;
    auto kind = [&](int i) { return m_Tubes[i] ? m_Tubes[i]->TubeSceneIndex : -1; };
    if (kind(n - 1) == 0 && kind(n - 2) == 0 && kind(n - 3) == 0)
        SpawnMidAir(false, n - 3);
    else if (kind(n - 1) == 1 && kind(n - 2) == 1 && kind(n - 3) == 1)
        SpawnMidAir(true, n - 3);
}

void SceneManager::SpawnMidAir(bool isLeft, int lastSpawnedTubeindex) {
    if (RemoveLevelGliderOn()) return;
    const int tries = midAirCollectableSpawnTries++;
    if (tries != 1) return;
    const int ref = lastSpawnedTubeindex - 1;
    if (ref < 0 || ref >= static_cast<int>(m_Tubes.size()) || !m_Tubes[ref]) return;
    engine::GameObject* glider = midAirCollectable.Get();
    if (!glider) return;
    const TubeSceneController& piece = *m_Tubes[ref].Get();
    const engine::Vec3 offset = isLeft ? engine::Vec3{30, -10, -30} : engine::Vec3{-30, -10, -30};
    const engine::Vec3 at =
        piece.GetLastPointPos() + engine::Quaternions::Rotate(piece.GetLastPointRotation(), offset);
    engine::GameObject& placed = GetEngine().Instantiate(*glider, at, engine::Quaternions::Identity);
    // Beside the track, not on it: the carried racers are tested against it wherever it is.
    if (TrackSpace* space = GetEngine().FindSystem<TrackSpace>()) space->AddLooseObject(placed);
}

// ---- clearing -------------------------------------------------------------------------------

void SceneManager::Clear() {
    engine::Engine& e = GetEngine();
    if (BoosterSpawntimerC) StopRoutine(BoosterSpawntimerC);
    BoosterSpawntimerC = {};
    // Boxes start again with the next race, death or not.
    if (spawniningPowerups) StopRoutine(spawniningPowerups);
    spawniningPowerups = {};
    isSpawningBoxes = false;
    if (gemSpawnTimer) StopRoutine(gemSpawnTimer);
    gemSpawnTimer = {};
    IsGemSpawned = false;

    StopFollowers();

    for (std::size_t i = 1; i < m_Tubes.size(); ++i)
        if (TubeSceneController* t = m_Tubes[i].Get()) e.Destroy(t->GetGameObject());
    m_Tubes.clear();
    m_Track.Clear();
    m_Clearance.Clear();
    m_FinishTube.Reset();
}

// ---- timers ---------------------------------------------------------------------------------

void SceneManager::OnRaceStart(int raceNum) {
    (void)raceNum;  // the difficulty hooks hand the interval and the duration back unchanged
    FillSpawnPools();
    if (!Link(GetEngine()).BoostersEnabled) return;
    if (BoosterSpawntimerC) StopRoutine(BoosterSpawntimerC);
    BoosterSpawntimerC = StartRoutine(BoosterSpawnTimer());
}

engine::Routine SceneManager::BoosterSpawnTimer() {
    for (;;) {
        const float wait =
            GetEngine().GetRandom().Range(BoosterSpawnTimerSeconds.x, BoosterSpawnTimerSeconds.y);
        co_await engine::WaitForSeconds{wait};
        RaceTrackLink& race = Link(GetEngine());
        if (race.PlayerIsBoosting && race.PlayerIsBoosting()) continue;
        engine::GameObject* prefab = BoosterPrefab.Get();
        if (!prefab) continue;
        if (m_BoosterPool.Size() == 0) m_BoosterPool.Fill(GetEngine(), *prefab, &GetTransform(), 1);
        engine::GameObject* pad = m_BoosterPool.Take(engine::Vectors::Zero, engine::Quaternions::Identity);
        if (pad && race.InitBooster) race.InitBooster(*pad);
    }
}

void SceneManager::SpawnPowerups() {
    RaceTrackLink& race = Link(GetEngine());
    const bool gate = HybridMetaOn() ? (!race.PowerupGateOpen || race.PowerupGateOpen()) : false;
    if (!race.canSpawnPowerup || !gate || isSpawningBoxes) return;
    isSpawningBoxes = true;
    // Boxes still on the track from before a revive stay listed, so the next generation removes
    // them with the rest instead of leaving them behind.
    std::erase_if(race.allPowerups, [](const engine::Ref<engine::GameObject>& b) { return b.IsEmpty(); });
    race.hasAllPowerups = true;
    spawniningPowerups = StartRoutine(PowerupSpawnTimer());
}

engine::Routine SceneManager::PowerupSpawnTimer() {
    auto started = [this] {
        RaceTrackLink& race = Link(GetEngine());
        return race.GameStarted && race.GameStarted();
    };
    co_await engine::WaitUntil{started};
    for (;;) {
        if (!started()) break;
        RaceTrackLink& race = Link(GetEngine());
        const float wait =
            GetEngine().GetRandom().Range(race.PowerupSpawnTimerSeconds.x, race.PowerupSpawnTimerSeconds.y);
        co_await engine::WaitForSeconds{wait};
        RaceTrackLink& now = Link(GetEngine());
        if (engine::GameObject* prefab = now.PowerupPrefab.Get()) {
            if (m_BoxPool.Size() == 0) m_BoxPool.Fill(GetEngine(), *prefab, &GetTransform(), 1);
            if (engine::GameObject* box = m_BoxPool.Take(engine::Vectors::Zero, engine::Quaternions::Identity)) {
                if (now.InitPowerup) now.InitPowerup(*box);
                now.allPowerups.emplace_back(box);
            }
        }
    }
    // The timer ended by itself (the player died): the next race start may begin a new one.
    isSpawningBoxes = false;
    spawniningPowerups = {};
}

void SceneManager::StopSpawningPowerups() {
    if (spawniningPowerups) StopRoutine(spawniningPowerups);
    spawniningPowerups = {};
    isSpawningBoxes = false;
}

void SceneManager::SpawnGem() {
    if (!HybridMetaOn() || IsGemSpawned) return;
    IsGemSpawned = true;
    // One timer at a time: a gem removed earlier in the race (at a death) may be followed by a
    // new timer after the revive, never by two.
    if (gemSpawnTimer) StopRoutine(gemSpawnTimer);
    gemSpawnTimer = StartRoutine(GemSpawnTimer());
}

engine::Routine SceneManager::GemSpawnTimer() {
    RaceTrackLink& race = Link(GetEngine());
    co_await engine::WaitForSeconds{
        GetEngine().GetRandom().Range(race.gemSpawnTimeMinMax.x, race.gemSpawnTimeMinMax.y)};
    // A gem only ever appears in a running race: past a death it waits for the revive, and a race
    // that is left stops this timer (Clear, StopSpawningGem) before it could fire.
    co_await engine::WaitUntil{[this] {
        RaceTrackLink& r = Link(GetEngine());
        return !r.GameStarted || r.GameStarted();
    }};
    RaceTrackLink& now = Link(GetEngine());
    if (engine::GameObject* prefab = now.raceGemPrefab.Get()) {
        if (m_GemPool.Template() != prefab || m_GemPool.Size() == 0) m_GemPool.Fill(GetEngine(), *prefab, &GetTransform(), 1);
        engine::GameObject* gem = m_GemPool.Take(engine::Vectors::Zero, engine::Quaternions::Identity);
        if (gem && now.InitGem) now.InitGem(*gem);
    }
    gemSpawnTimer = {};
}

void SceneManager::StopSpawningGem() {
    // A gem still waiting to appear is cancelled with the race it belonged to.
    if (gemSpawnTimer) StopRoutine(gemSpawnTimer);
    gemSpawnTimer = {};
    IsGemSpawned = false;
    RaceTrackLink& race = Link(GetEngine());
    if (race.DestroyCurrentGem) race.DestroyCurrentGem();
}

}  // namespace Lirrow
