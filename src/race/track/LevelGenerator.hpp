#pragma once
// The track generator of the custom modes. It lays a fixed level design instead of drawing a
// layout: the normal starting piece (handed over by the level manager and left where it is), the
// design's pieces end to end in their order, then its finish piece, all in one Generate call.
// Once every piece is placed, a design whose mode has walls or sprinklers is lined by the custom
// lining, and the race flow is told the track is loaded.
//
// It idles until LevelManager::SwitchToCustom binds it; from then on the racers, the race flow
// and the pickups ask it, through the level manager, for the track (Tubes, Track, lengths) and
// for the booster profile, and register their followers with it.
//
// Rules kept here:
// - SpawnedSceneLength is the sum of this race's pieces only: Generate starts it from 0.
// - Clear stops every registered follower and destroys every piece but the starting one, which
//   belongs to the normal generator and is laid again by whichever generator builds next.
// - Item boxes left from the last race are destroyed at each Generate (there is no timer of its
//   own to stop).
// - A design template that is missing or has no TubeSceneController is skipped with a log line;
//   a design without a finish piece ends the track at its last piece.
// - `Transform` is the parent of the custom lining's walls and sprinklers. It is never set, so they
//   stand at the top of the scene; the race flow finds and removes them by their tag at the next
//   build. The track interface's GetTransform (boosters, boxes, the gem) is the generator's own.
// - OnRaceStart does nothing: a custom race has no booster timer.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/LevelDesign.hpp"
#include "race/track/TrackGeneratorBase.hpp"

class PathFollower;

// The booster profile and the follower registry are TrackGeneratorBase's.
class LevelGenerator : public engine::Component, public ILevelGenerator, public TrackGeneratorBase {
public:
    engine::Ref<engine::Transform> self;
    engine::Ref<engine::GameObject> FinishTubePrefab;
    std::vector<engine::Ref<engine::GameObject>> RaceTubePrefabs;
    LevelDesign levelDesign;
    engine::Ref<engine::Transform> Transform;  // never set (see above)

    // ---- ILevelGenerator ----
    std::vector<engine::Ref<TubeSceneController>>& Tubes() override { return m_Tubes; }
    std::vector<int>& CurrentScene() override { return m_CurrentScene; }
    float SpawnedSceneLength() const override { return m_SpawnedSceneLength; }
    void OnRaceStart(int raceNum) override { (void)raceNum; }
    void Generate() override;
    void Clear() override;
    engine::Transform& GetTransform() const override { return engine::Component::GetTransform(); }
    TubeSceneController* StartingTube() const override { return m_StartingTube.Get(); }
    TubeSceneController* FinishTube() const override { return m_FinishTube.Get(); }
    const TrackQuery& Track() const override { return m_Track; }

    // The design to lay from now on: its pieces, its finish and its mode.
    void SetLevel(const LevelDesign& design);
    void SetStartingTube(TubeSceneController* tube) { m_StartingTube = tube; }

    void VisitRefs(engine::RefVisitor& visit) override;

protected:
    void Awake() override;

private:
    TubeSceneController* Place(const engine::GameObject& original);

    std::vector<engine::Ref<TubeSceneController>> m_Tubes;
    std::vector<int> m_CurrentScene;
    float m_SpawnedSceneLength = 0;
    TrackQuery m_Track;
    engine::Ref<TubeSceneController> m_StartingTube;
    engine::Ref<TubeSceneController> m_FinishTube;
};
