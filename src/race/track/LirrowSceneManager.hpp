#pragma once
// The track generator of normal play. At every race set-up it lays the starting piece at the
// track origin, appends middle pieces end to end until the chain reaches the race's scene
// length, closes it with the finish piece and reports that every piece is placed; the whole
// chain is built inside one Generate call. Races 0 and 1 use fixed layouts; later races draw a
// layout from the level patterns once per race number and replay it while that number is
// raced again.
//
// A drawn piece that would come within two tube diameters of a placed piece other than the one
// it joins (TrackClearance) is swapped, before it is placed, for the next piece that keeps clear:
// the ordinary pieces after it in template order, then any other. The swap is logged and the
// layout records the piece actually placed, so a replay lays the same track without drawing.
//
// It also stops the followers registered with it (TrackGeneratorBase) when the track is
// cleared, runs the timers of booster pads, item boxes and the race gem, and places the
// mid-air glider pick-ups.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Math.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/SpawnPool.hpp"
#include "race/track/TrackClearance.hpp"
#include "race/track/TrackGeneratorBase.hpp"

class PathFollower;

namespace Lirrow {

// The booster profile and the follower registry are TrackGeneratorBase's.
class SceneManager : public SingletonMB<SceneManager>, public ILevelGenerator, public TrackGeneratorBase {
public:
    // ---- templates and layouts (made by the content) ----
    engine::Ref<engine::GameObject> m_FirstTubeObject;
    engine::Ref<engine::GameObject> m_FinishTubeObject;
    std::vector<engine::Ref<engine::GameObject>> m_TubeObjects;
    std::vector<int> FirstLevelScene;
    std::vector<int> SecondLevelScene;
    std::vector<int> LevelPatterns;
    std::vector<int> LevelPatterns360;
    engine::Ref<engine::GameObject> midAirCollectable;
    engine::Vec2 BoosterSpawnTimerSeconds{8, 14};
    engine::Ref<engine::GameObject> BoosterPrefab;

    // ---- state ----
    bool GenerateNewScene = false;
    bool IsGemSpawned = false;
    engine::RoutineHandle spawniningPowerups;
    bool isSpawningBoxes = false;
    engine::RoutineHandle BoosterSpawntimerC;
    engine::RoutineHandle gemSpawnTimer;
    std::vector<int> CurrentLevelPatterns;
    int currentPatternIndex = 0;
    int currentPatternSpawnedAmount = 0;
    int midAirCollectableSpawnTries = 0;

    // ---- ILevelGenerator ----
    std::vector<engine::Ref<TubeSceneController>>& Tubes() override { return m_Tubes; }
    std::vector<int>& CurrentScene() override { return m_CurrentScene; }
    float SpawnedSceneLength() const override { return m_SpawnedSceneLength; }
    void OnRaceStart(int raceNum) override;
    void Generate() override;
    void Clear() override;
    engine::Transform& GetTransform() const override { return engine::Component::GetTransform(); }
    TubeSceneController* StartingTube() const override { return m_StartingTube.Get(); }
    TubeSceneController* FinishTube() const override { return m_FinishTube.Get(); }
    const TrackQuery& Track() const override { return m_Track; }

    // ---- event handlers ----
    void SpawnPowerups();
    void StopSpawningPowerups();
    void SpawnGem();
    void StopSpawningGem();

    // One pattern draw: the template index of the next middle piece.
    int TubePatterns();
    // A glider try: places a glider beside piece lastSpawnedTubeindex - 1 on the second try only.
    void SpawnMidAir(bool isLeft, int lastSpawnedTubeindex);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LoadFirstScene();
    void InstantiateScene(const engine::GameObject* original, bool isFinish);
    void SceneLoaded(TubeSceneController& tube);
    void FirstSceneLoaded(TubeSceneController& tube);
    void MiddleSceneLoaded(TubeSceneController& tube);
    void FinishSceneLoaded(TubeSceneController& tube);
    void NextScene();
    void ThreeInARowGliderTest();
    void ChainEnded();
    // The drawn template index, or the first one that keeps the track clear of itself.
    int KeepClear(int drawn);
    const std::vector<engine::Vec3>& TemplateCentreLine(int index);
    engine::Routine BoosterSpawnTimer();
    engine::Routine PowerupSpawnTimer();
    engine::Routine GemSpawnTimer();
    static bool RemoveLevelGliderOn();
    static bool HybridMetaOn();

    std::vector<engine::Ref<TubeSceneController>> m_Tubes;
    TrackQuery m_Track;
    TrackClearance m_Clearance;
    std::vector<std::vector<engine::Vec3>> m_TemplateLines;  // by template index, filled when asked
    std::vector<int> m_CurrentScene;
    float m_SpawnedSceneLength = 0;
    engine::Ref<TubeSceneController> m_StartingTube;
    engine::Ref<TubeSceneController> m_FinishTube;
    bool m_ChainEndReported = false;
    // The item boxes and booster pads of a race, made as the race is built (FillSpawnPools).
    SpawnPool m_BoxPool{"Item box"};
    SpawnPool m_BoosterPool{"Booster pad"};
    SpawnPool m_GemPool{"Race gem"};  // one gem a race
    void FillSpawnPools();
};

}  // namespace Lirrow
