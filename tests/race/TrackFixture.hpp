#pragma once
// A fresh engine with the track content, its managers and the race link set for one race.
#include "content/TrackContent.hpp"
#include "foundation/save/DataManager.hpp"
#include "race/track/ColorManager.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/LirrowSceneManager.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/TubeSceneController.hpp"
#include "support/EngineFixture.hpp"

class TrackTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        templates = content::BuildTrackTemplates(E());
        rig = content::CreateTrackRig(E(), templates);
        link().AllTubesAreLoaded = [this] { ++allLoaded; };
        link().SpawnObstacles = [this](float from, bool) { obstaclesFrom.push_back(from); };
    }

    RaceTrackLink& link() { return E().GetSystem<RaceTrackLink>(); }
    Lirrow::SceneManager& gen() { return *rig.generator; }

    // The race flow's order at each race set-up.
    void Build(int raceNum, float length, bool newScene) {
        link().raceNum = raceNum;
        link().SceneLength = length;
        link().m_GenerateNewScene = newScene;
        gen().Clear();
        rig.colors->Init();
        gen().Generate();
    }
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

    content::TrackTemplates templates;
    content::TrackRig rig;
    int allLoaded = 0;
    std::vector<float> obstaclesFrom;
};
