// Physics costs of a race: one fixed step with 21 racers (16 carried by the tube, kinematic,
// and 5 flying, dynamic, each with a solid sphere and a trigger sphere) among 300 trigger
// volumes along a 2 km chain of tube sections; and the 150 ray casts a step of racers might make
// against the tube wall, each with the sync from the scene that precedes every query.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

using namespace engine;

namespace {

constexpr float kSectionLength = 100;  // 20 sections make the 2 km chain
constexpr int kSections = 20;
constexpr float kRadius = 4;
constexpr float kPi = 3.14159265f;

// Centre line of a section in its own space: a gentle S-bend going downhill.
Vec3 SectionCentre(float z) {
    return {3 * std::sin(2 * kPi * z / kSectionLength), -0.1f * z, z};
}
Vec3 ChainCentre(float z) {
    const float section = std::floor(z / kSectionLength);
    const float local = z - section * kSectionLength;
    return SectionCentre(local) + Vec3{0, -0.1f * kSectionLength * section, kSectionLength * section};
}

std::shared_ptr<const Mesh> SectionMesh() {
    std::vector<TubeFrame> frames;
    for (int i = 0; i <= 100; ++i) {
        const float z = kSectionLength * static_cast<float>(i) / 100;
        frames.push_back({SectionCentre(z), SectionCentre(z + 0.01f) - SectionCentre(z), {0, 1, 0}});
    }
    TubeSettings s;
    s.radius = kRadius;
    s.sides = 24;
    return std::make_shared<const Mesh>(MeshBuilder::Tube(frames, s));
}

struct Race {
    Engine engine;
    PhysicsWorld* world = nullptr;
    std::vector<GameObject*> carried;
    std::vector<GameObject*> flying;
    float distance = 0;

    explicit Race(int racers = 21, int flyers = 5, bool sensors = true) {
        Log::SetConsoleEnabled(false);
        world = &engine.GetSystem<PhysicsWorld>();
        auto mesh = SectionMesh();
        for (int k = 0; k < kSections; ++k) {
            GameObject& section = engine.CreateObject("tube section");
            section.SetTag("tube");
            section.GetTransform().SetPosition(
                {0, -0.1f * kSectionLength * static_cast<float>(k), kSectionLength * static_cast<float>(k)});
            section.AddComponent<MeshCollider>().SetMesh(mesh);
        }
        for (int i = 0; i < 300; ++i) {
            const float z = 2000.0f * (static_cast<float>(i) + 0.5f) / 300;
            GameObject& t = engine.CreateObject(i % 10 == 0 ? "gate" : "pickup");
            t.GetTransform().SetPosition(ChainCentre(z) + Vec3{0, i % 10 == 0 ? 0.0f : -kRadius + 1, 0});
            auto& box = t.AddComponent<BoxCollider>();
            box.SetIsTrigger(true);
            box.SetSize(i % 10 == 0 ? Vec3{2 * kRadius, 2 * kRadius, 1} : Vec3{1, 1, 1});
        }
        for (int i = 0; i < racers; ++i) {
            GameObject& r = engine.CreateObject("racer");
            auto& rb = r.AddComponent<Rigidbody>();
            r.AddComponent<SphereCollider>().SetRadius(0.5f);
            if (sensors) {
                auto& sense = r.AddComponent<SphereCollider>();
                sense.SetRadius(0.7f);
                sense.SetIsTrigger(true);
            }
            const bool flies = i >= racers - flyers;
            rb.SetIsKinematic(!flies);
            (flies ? flying : carried).push_back(&r);
        }
        ResetFlyers();
        Place();
        world->FixedStep(0.02f);
    }

    void ResetFlyers() {
        for (std::size_t i = 0; i < flying.size(); ++i) {
            const float z = 40.0f + 15.0f * static_cast<float>(i);
            flying[i]->GetTransform().SetPosition(ChainCentre(z) + Vec3{0, 1, 0});
            flying[i]->GetComponent<Rigidbody>()->SetVelocity({2, 0, 25});
        }
    }

    // The carried racers ride along the bottom at 30 m/s, spread over 60 m, as the tube step
    // places them through their Transforms.
    void Place() {
        for (std::size_t i = 0; i < carried.size(); ++i) {
            float z = std::fmod(distance + 4.0f * static_cast<float>(i), 1990.0f);
            carried[i]->GetTransform().SetPosition(ChainCentre(z) + Vec3{0, -kRadius + 0.5f, 0});
        }
    }

    void Step() {
        distance += 30 * 0.02f;
        Place();
        world->FixedStep(0.02f);
    }
};

void BM_PhysicsFixedStep(benchmark::State& state) {
    Race race;
    long steps = 0;
    for (auto _ : state) {
        race.Step();
        // Flyers leave the tube's start after a few seconds; put them back, as a relaunch would.
        if (++steps % 150 == 0) race.ResetFlyers();
    }
    state.counters["colliders"] = static_cast<double>(race.world->ColliderCount());
    state.counters["bodies"] = static_cast<double>(race.world->BodyCount());
}
BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMicrosecond);

void BM_TubeRaycasts150(benchmark::State& state) {
    Race race;
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 150; ++i) {
        const float z = 13.0f * static_cast<float>(i) + 1;
        const float a = 0.7f * static_cast<float>(i);
        rays.push_back({ChainCentre(z), Vec3{std::sin(a), -std::cos(a), 0}});  // round the wall
    }
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, dir] : rays) hits += race.world->Raycast(origin, dir).has_value() ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit rate"] =
        static_cast<double>(hits) / (150.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TubeRaycasts150)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Race set-up: building the colliders of the chain, the trigger volumes and the racers.
void BM_BuildRaceColliders(benchmark::State& state) {
    for (auto _ : state) {
        Race race;
        benchmark::DoNotOptimize(race.world);
    }
}
BENCHMARK(BM_BuildRaceColliders)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// An empty fixed step of the 2 km track: the tube and its 300 trigger volumes, nothing moving.
void BM_EmptyTrackStep(benchmark::State& state) {
    Race race(0, 0);
    for (auto _ : state) race.world->FixedStep(0.02f);
}
BENCHMARK(BM_EmptyTrackStep)->Unit(benchmark::kMicrosecond);

// One downward ray against the track of a whole race with nothing moved since the last one.
void BM_RayNothingMoved(benchmark::State& state) {
    Race race;
    int hits = 0;
    const Vec3 origin = ChainCentre(500);
    for (auto _ : state) {
        hits += race.world->Raycast(origin, {0, -1, 0}, 10).has_value() ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayNothingMoved)->Unit(benchmark::kNanosecond);

// 21 kinematic riders (a body and a solid sphere each) moved along the track, each casting one
// ray down to the wall, among the 300 triggers: one fixed step.
void BM_KinematicRiders21(benchmark::State& state) {
    Race race(21, 0, false);
    int hits = 0;
    for (auto _ : state) {
        race.distance += 30 * 0.02f;
        for (std::size_t i = 0; i < race.carried.size(); ++i) {
            const float z = std::fmod(race.distance + 4.0f * static_cast<float>(i), 1990.0f);
            race.carried[i]->GetTransform().SetPosition(ChainCentre(z) + Vec3{0, -kRadius + 0.5f, 0});
            hits += race.world->Raycast(ChainCentre(z), {0, -1, 0}, 2 * kRadius).has_value() ? 1 : 0;
        }
        race.world->FixedStep(0.02f);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit rate"] = static_cast<double>(hits) / (21.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_KinematicRiders21)->Unit(benchmark::kMicrosecond);

}  // namespace
