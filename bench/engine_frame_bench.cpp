// Cost of one frame of the engine loop: 1,000 objects with 3 components each, 500 running
// routines and 500 running tweens.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"

using namespace engine;

namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += GetEngine().GetTime().DeltaTime() * 90.0f;
        GetTransform().SetLocalRotation(Quaternions::Euler(0, angle, 0));
    }
};

struct Mover : Component {
    void FixedUpdate() override { GetTransform().Translate({0, 0, 0.01f}); }
};

struct Idle : Component {
    int n = 0;
    void LateUpdate() override { ++n; }
};

Routine Ticker(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

void BM_EngineFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    int counter = 0;
    for (int i = 0; i < 1000; ++i) {
        GameObject& go = engine.CreateObject("obj" + std::to_string(i));
        go.AddComponent<Spinner>();
        go.AddComponent<Mover>();
        Idle& idle = go.AddComponent<Idle>();
        if (i < 500)
            idle.StartRoutine(Ticker(counter));
        else
            Tweens::LocalMoveY(go.GetTransform(), 2.0f, 1.5f).SetLoops(-1, LoopType::Yoyo);
    }
    engine.Step();
    for (auto _ : state) engine.Step();
    state.counters["seconds_per_component_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 3000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
