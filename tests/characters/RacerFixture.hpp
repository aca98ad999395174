#pragma once
// Racers on a track: a straight-tube fixture (one long open-ended piece with its riding volume,
// ending in a pool) for the controller's rules, and the generated tracks for whole rides.
#include <vector>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/RacerFactory.hpp"
#include "characters/RacerLink.hpp"
#include "content/TrackContent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/TubeGenerator.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/LirrowSceneManager.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/TrackQuery.hpp"
#include "race/track/TubeSceneController.hpp"
#include "support/EngineFixture.hpp"

// A minimal generator: a fixed chain of pieces built by the test.
class FixedTrack : public engine::Component, public ILevelGenerator {
public:
    std::vector<engine::Ref<TubeSceneController>> tubes;
    std::vector<int> scene;
    TrackQuery query;
    const TrackQuery& Track() const override { return query; }
    std::vector<engine::Ref<TubeSceneController>>& Tubes() override { return tubes; }
    std::vector<int>& CurrentScene() override { return scene; }
    float SpawnedSceneLength() const override {
        float a = 0;
        for (auto& t : tubes)
            if (t) a += t->m_Length;
        return a;
    }
    void OnRaceStart(int) override {}
    void Generate() override {}
    void Clear() override {}
    engine::Transform& GetTransform() const override { return Component::GetTransform(); }
    TubeSceneController* StartingTube() const override {
        return tubes.empty() ? nullptr : tubes.front().Get();
    }
    TubeSceneController* FinishTube() const override { return tubes.empty() ? nullptr : tubes.back().Get(); }
};

class RacerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        racers = characters::BuildRacerTemplates(E());
    }
    RacerLink& link() { return E().GetSystem<RacerLink>(); }
    CharController& Spawn(CharController::CharType type, const char* name = "Racer") {
        CharController& c = characters::SpawnRacer(E(), racers, type, name);
        c.InitCharacter(type);
        return c;
    }
    engine::Transform& BodyOf(CharController& c) { return c.charRigidContainer->GetTransform(); }
    characters::RacerTemplates racers;
};

// One straight piece (open channel of the given arc) along +z from the origin, with a "tube"
// volume around its riding space, followed by a pool.
class StraightTubeTest : public RacerTest {
protected:
    void SetUp() override {
        RacerTest::SetUp();
        engine::GameObject& trackGo = E().CreateObject("Track");
        track = &trackGo.AddComponent<FixedTrack>();
        AddPiece({0, 0, 0}, length, arc);
    }

    // A straight piece from `at` along +z; its riding volume reaches from below the wall up to
    // `volumeTop` above the centre line (an open channel's volume stops at its rim).
    TubeSceneController& AddPiece(engine::Vec3 at, float len, float arcDegrees,
                                  float volumeTop = content::kTubeRadius) {
        engine::GameObject& go = E().CreateObject("Piece");
        go.SetTag("tubeScene");
        go.GetTransform().SetPosition(at);
        auto& spline = go.AddComponent<engine::Spline>();
        spline.SetSpace(engine::SplineSpace::Local);
        std::vector<engine::Vec3> pts;
        for (int i = 0; i <= 8; ++i) pts.push_back({0, 0, len * static_cast<float>(i) / 8});
        spline.SetPoints(pts);
        auto& gen = go.AddComponent<engine::TubeGenerator>();
        engine::TubeSettings s;
        s.radius = content::kTubeRadius;
        s.arcDegrees = arcDegrees;
        gen.SetSettings(s);
        gen.SetColliderTag("tube");
        gen.Rebuild();
        auto& tube = go.AddComponent<TubeSceneController>();
        tube.splineComputer = &spline;
        tube.m_Length = spline.Length();
        engine::GameObject& volume = E().CreateObject("TubeVolume", &go.GetTransform());
        volume.SetTag("tube");
        const float bottom = -content::kTubeRadius - 0.6f;
        volume.GetTransform().SetLocalPosition({0, (bottom + volumeTop) / 2, len / 2});
        auto& box = volume.AddComponent<engine::BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({2 * content::kTubeRadius + 1.2f, volumeTop - bottom, len});
        track->tubes.emplace_back(&tube);
        track->query.Append(tube);
        return tube;
    }

    // A "poolWater" volume round `at`, as a finish pool's.
    engine::GameObject& AddPoolVolume(engine::Vec3 at) {
        engine::GameObject& pool = E().CreateObject("Pool");
        pool.SetTag("poolWater");
        pool.GetTransform().SetPosition(at);
        auto& water = pool.AddComponent<engine::BoxCollider>();
        water.SetIsTrigger(true);
        water.SetSize({4, 4, 4});
        return pool;
    }

    CharController& Spawn(CharController::CharType type, const char* name = "Racer") {
        CharController& c = characters::SpawnRacer(E(), racers, type, name);
        c.pathFollower->SetLevelGenerator(track);
        c.InitCharacter(type);
        return c;
    }

    float length = 100;
    float arc = 360;
    FixedTrack* track = nullptr;
};
