/*
 * Builds a small world in which the player's controller can run without the real race flow. SetUp
 * lays one piece on a LaidTrack, hands that track to the race manager and to the racer's path
 * follower, and then gives the racer to the controller. StartRace must come after that, since it
 * uses all of these objects and raises the race flags itself. The engine creates the objects; the
 * fixture only keeps plain pointers to them.
 */
#pragma once
// The player's racer on one straight full tube, with the touch manager, the race manager and the
// player's controller set up as the race flow leaves them at the start; plus the bare racer the
// camera tests aim at.
#include <vector>

#include "characters/CameraController.hpp"
#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/PlayerLink.hpp"
#include "characters/RacerFactory.hpp"
#include "characters/RacerLink.hpp"
#include "content/TrackContent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/TubeGenerator.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/rules/RaceFlags.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/input/TouchManager.hpp"
#include "race/track/TubeSceneController.hpp"
#include "support/EngineFixture.hpp"

namespace player_test {

// A chain of pieces the test lays itself.
class LaidTrack : public engine::Component, public ILevelGenerator {
public:
    // Has to stay in step with query: LayStraight adds each piece to both, in the same order. An
    // entry may be empty, which is why the length sum tests each one.
    std::vector<engine::Ref<TubeSceneController>> tubes;
    std::vector<int> scene;
    TrackQuery query;
    std::vector<engine::Ref<TubeSceneController>>& Tubes() override { return tubes; }
    std::vector<int>& CurrentScene() override { return scene; }
    float SpawnedSceneLength() const override {
        float a = 0;
        for (auto& t : tubes)
            if (t) a += t->m_Length;
        return a;
    }
    // The race flow may call these three, but they do nothing, so the pieces laid by the test stay
    // in place.
    void OnRaceStart(int) override {}
    void Generate() override {}
    void Clear() override {}
    // Both base classes offer a transform; this answers the interface with the component's own.
    engine::Transform& GetTransform() const override { return Component::GetTransform(); }
    // Null on an empty track. With a single piece, the start and the finish are the same tube.
    TubeSceneController* StartingTube() const override {
        return tubes.empty() ? nullptr : tubes.front().Get();
    }
    TubeSceneController* FinishTube() const override { return tubes.empty() ? nullptr : tubes.back().Get(); }
    const TrackQuery& Track() const override { return query; }
};

class PlayerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must be set before the controller's first frame, which derives the drag factor from it.
        // A width of 1080 is what gives 3.6 px per degree.
        E().GetInput().SetScreen(1080, 1920);
        racers = characters::BuildRacerTemplates(E());
        // The track has to exist before LayStraight runs, because that adds the new piece to it.
        track = &E().CreateObject("Track").AddComponent<LaidTrack>();
        LayStraight(length);
        touch = &E().CreateObject("TouchManager").AddComponent<TouchManager>();
        race = &E().CreateObject("RaceManager").AddComponent<RaceManager>();
        race->SetLevelGenerator(track);
        racer = &characters::SpawnRacer(E(), racers, CharController::CharType::Player, "Player");
        racer->pathFollower->SetLevelGenerator(track);
        engine::GameObject& go = E().CreateObject("PlayerController");
        player = &go.AddComponent<PlayerController>();
        player->characterController = racer;
        player->Speed = 0;
        Frames(1);  // the controller's first frame: screen factor and touch handlers
    }

    // What the race flow does from the intro to the end of the countdown.
    void StartRace() {
        // Player and race are reset first and the flags are raised afterwards, so that the racer
        // starts and control is enabled in a race already marked as running. The two frames at the
        // end let this take effect before a test acts.
        player->InitPlayer();
        race->Init();
        player->StartPlayer();
        RaceFlags& flags = RaceFlags::Of(E());
        flags.GameInitialized = true;
        flags.GameStarted = true;
        touch->SetTouchActive(true);
        racer->RaceStarted();
        player->EnableControl();
        Frames(2);
    }

    void LayStraight(float len) {
        engine::GameObject& go = E().CreateObject("Piece");
        go.SetTag("tubeScene");
        auto& spline = go.AddComponent<engine::Spline>();
        spline.SetSpace(engine::SplineSpace::Local);
        std::vector<engine::Vec3> pts;
        // Nine evenly spaced points, 50 apart for a length of 400, in the piece's own space.
        for (int i = 0; i <= 8; ++i) pts.push_back({0, 0, len * static_cast<float>(i) / 8});
        spline.SetPoints(pts);
        auto& gen = go.AddComponent<engine::TubeGenerator>();
        engine::TubeSettings s;
        s.radius = content::kTubeRadius;
        s.arcDegrees = 360;
        gen.SetSettings(s);
        gen.SetColliderTag("tube");
        // The mesh is built only after the radius, the arc and the collider tag are set, so that
        // it is made from them.
        gen.Rebuild();
        auto& tube = go.AddComponent<TubeSceneController>();
        tube.splineComputer = &spline;
        // Measured from the spline and not copied from len, so the piece's length agrees with the
        // path the racer follows.
        tube.m_Length = spline.Length();
        engine::GameObject& volume = E().CreateObject("TubeVolume", &go.GetTransform());
        volume.SetTag("tube");
        // A box grows equally both ways from its centre, so it is placed halfway along to cover
        // the piece from end to end.
        volume.GetTransform().SetLocalPosition({0, 0, len / 2});
        auto& box = volume.AddComponent<engine::BoxCollider>();
        // As a trigger, the volume reports that a racer is inside without blocking it; the wall is
        // the generator's own collider.
        box.SetIsTrigger(true);
        box.SetSize({2 * content::kTubeRadius, 2 * content::kTubeRadius, len});
        track->tubes.emplace_back(&tube);
        track->query.Append(tube);
    }

    // SetUp reads this when it lays the piece, so changing it later has no effect on the track.
    float length = 400;
    characters::RacerTemplates racers;
    LaidTrack* track = nullptr;
    TouchManager* touch = nullptr;
    RaceManager* race = nullptr;
    CharController* racer = nullptr;
    PlayerController* player = nullptr;
};

}  // namespace player_test
