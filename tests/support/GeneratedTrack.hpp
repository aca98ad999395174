#pragma once
// A generated track: the track templates and the generator rig the race flow uses.
#include "content/TrackContent.hpp"
#include "engine/core/Engine.hpp"
#include "race/track/ColorManager.hpp"
#include "race/track/LirrowSceneManager.hpp"
#include "race/track/RaceTrackLink.hpp"

namespace testing_support {

// The track generator of the race flow, ready to lay a track for any race number and length.
// A second base for a fixture that already has its engine: call CreateTrack from its SetUp.
class GeneratedTrack {
protected:
    void CreateTrack(engine::Engine& e) {
        m_TrackEngine = &e;
        templates = content::BuildTrackTemplates(e);
        rig = content::CreateTrackRig(e, templates);
    }

    // Lays a track as the race flow does at a race's set-up (a new layout, or the saved one
    // again when newScene is false); runs no frame.
    void GenerateTrack(int raceNum, float length, bool newScene = true) {
        RaceTrackLink& l = m_TrackEngine->GetSystem<RaceTrackLink>();
        l.raceNum = raceNum;
        l.SceneLength = length;
        l.m_GenerateNewScene = newScene;
        rig.generator->Clear();
        rig.colors->Init();
        rig.generator->Generate();
    }

    content::TrackTemplates templates;
    content::TrackRig rig;

private:
    engine::Engine* m_TrackEngine = nullptr;
};

}  // namespace testing_support
