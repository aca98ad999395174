#pragma once
// A fresh engine with the generated track, its managers and the race link set for one race; the
// objects variant adds what lies on the track (obstacle, pad, gem and glider templates and their
// managers) as the game scene builds them.
#include <vector>

#include "content/TrackObjectsContent.hpp"
#include "foundation/save/DataManager.hpp"
#include "obstacles/ObstacleTrampManager.hpp"
#include "pickups/RaceGemManager.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/TubeSceneController.hpp"
#include "support/EngineFixture.hpp"
#include "support/GeneratedTrack.hpp"

namespace testing_support {

template <bool WithObjects>
class TrackFixture : public EngineTest, public GeneratedTrack {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CreateTrack(E());
        link().AllTubesAreLoaded = [this] { ++allLoaded; };
        link().SpawnObstacles = [this](float from, bool) { obstaclesFrom.push_back(from); };
        if constexpr (WithObjects) {
            objects = content::BuildTrackObjectTemplates(E());
            manager = &content::CreateTrackObjects(E(), objects, gen(), templates.finish.Get());
        }
    }

    RaceTrackLink& link() { return E().GetSystem<RaceTrackLink>(); }
    Lirrow::SceneManager& gen() { return *rig.generator; }
    ObstacleTrampManager& obstacles() { return *ObstacleTrampManager::Instance(); }
    RaceGemManager& gems() { return *RaceGemManager::Instance(); }

    // The race flow's order at each race set-up.
    void Build(int raceNum, float length, bool newScene) { GenerateTrack(raceNum, length, newScene); }
    // What the race flow stores once the race is ready.
    void SaveRace() {
        RaceSettings& r = DataManager::GetRaceSettings();
        r.lastSavedScene = gen().CurrentScene();
        r.LastSavedColor = rig.colors->CurrentColorIndex;
        DataManager::SetRaceSettings(r);
    }
    // Template index of each placed middle piece.
    std::vector<int> PlacedKinds() {
        std::vector<int> out;
        auto& tubes = gen().Tubes();
        for (std::size_t i = 1; i + 1 < tubes.size(); ++i) out.push_back(tubes[i]->TubeSceneIndex);
        return out;
    }

    int allLoaded = 0;
    std::vector<float> obstaclesFrom;
    content::TrackObjectTemplates objects;
    engine::Ref<engine::GameObject> manager;
};

}  // namespace testing_support

using TrackTest = testing_support::TrackFixture<false>;
using TrackObjectsTest = testing_support::TrackFixture<true>;
