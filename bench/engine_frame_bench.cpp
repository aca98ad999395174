// Cost of one frame of the engine loop: 1,000 objects with 3 components each, 500 running
// routines and 500 running tweens; churn and destroys among many objects. A benchmark that
// states a rule (destroy in linear time) fails when it breaks, and the program exits non-zero.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"

#include "BenchRules.hpp"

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

// ---- the costs a 20-racer race leans on ------------------------------------------------------

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Event.hpp"

namespace {

struct Tick : Component {
    float t = 0;
    void Update() override { t += 0.016f; }
};

// A race screen's worth of canvas: a root with 24 labels and images in four panels.
void BuildHud(Engine& engine) {
    GameObject& root = engine.CreateObject("hud");
    root.AddComponent<Canvas>();
    for (int p = 0; p < 4; ++p) {
        GameObject& panel = CreateUiObject(engine, "panel", &root.GetTransform());
        panel.AddComponent<Image>();
        for (int i = 0; i < 5; ++i) {
            GameObject& item = CreateUiObject(engine, "item", &panel.GetTransform());
            if (i % 2 == 0)
                item.AddComponent<Text>().SetText("12:34");
            else
                item.AddComponent<Image>();
        }
    }
}

// A steady frame: N objects with one Update each, and the canvas of a race screen present.
void BM_SteadyFrameWithCanvas(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    for (long i = 0; i < state.range(0); ++i) engine.CreateObject("obj").AddComponent<Tick>();
    BuildHud(engine);
    engine.Step();
    engine.Step();
    for (auto _ : state) engine.Step();
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SteadyFrameWithCanvas)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A 20-object hierarchy made and destroyed every frame among 10,000 live objects.
void BM_ChurnAmong10k(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    for (int i = 0; i < 10000; ++i) engine.CreateObject("obj").AddComponent<Tick>();
    engine.Step();
    for (auto _ : state) {
        GameObject& top = engine.CreateObject("burst");
        top.AddComponent<Tick>();
        for (int i = 0; i < 19; ++i) engine.CreateObject("spark", &top.GetTransform()).AddComponent<Tick>();
        engine.Destroy(top);
        engine.Step();
    }
}
BENCHMARK(BM_ChurnAmong10k)->Unit(benchmark::kMicrosecond);

// Destroying N objects (one component each) in one frame: the frame that flushes them.
void BM_DestroyAllInOneFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            std::vector<GameObject*> all;
            all.reserve(static_cast<std::size_t>(state.range(0)));
            for (long i = 0; i < state.range(0); ++i) {
                GameObject& go = engine.CreateObject("obj");
                go.AddComponent<Tick>();
                all.push_back(&go);
            }
            engine.Step();
            for (GameObject* go : all) engine.Destroy(*go);
            state.ResumeTiming();
            engine.Step();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DestroyAllInOneFrame)->Arg(30000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

constexpr double kDestroyRatioLimit = 3.5;

// Destroy in linear time: N objects whose components have frame hooks (an update and a fixed
// update each), destroyed in one frame, from the Destroy calls to the end of the frame that frees
// them. 30,000 must take at most 3.5 times the processor time of 10,000; the benchmark fails
// (and the program exits non-zero) when they do not. Each size is timed a few times and its
// fastest run kept, so a busy machine does not make the rule fail.
struct Hooked : Component {
    int n = 0;
    void Update() override { ++n; }
    void FixedUpdate() override { ++n; }
};

double DestroyCpuSeconds(long count) {
    Engine engine;
    std::vector<GameObject*> all;
    all.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        GameObject& go = engine.CreateObject("obj");
        go.AddComponent<Hooked>();
        go.AddComponent<Idle>();
        all.push_back(&go);
    }
    engine.Step();
    const double start = bench::ThreadCpuSeconds();
    for (GameObject* go : all) engine.Destroy(*go);
    engine.Step();
    return bench::ThreadCpuSeconds() - start;
}

void BM_DestroyIsLinear(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    double small = 1e9, large = 1e9;
    for (auto _ : state) {
        small = std::min(small, DestroyCpuSeconds(10000));
        large = std::min(large, DestroyCpuSeconds(30000));
    }
    const double ratio = large / small;
    state.counters["cpu_ms_10k"] = small * 1e3;
    state.counters["cpu_ms_30k"] = large * 1e3;
    state.counters["ratio_30k_to_10k"] = ratio;
    state.counters["limit"] = kDestroyRatioLimit;
    bench::CheckRule(state, ratio <= kDestroyRatioLimit,
                     "30,000 take " + std::to_string(large * 1e3) + " ms, " + std::to_string(ratio) + "x the " +
                         std::to_string(small * 1e3) + " ms of 10,000");
}
BENCHMARK(BM_DestroyIsLinear)->Iterations(5)->Unit(benchmark::kMillisecond);

struct Listener : Component {
    int calls = 0;
    void OnRaised(int v) { calls += v; }
};

// One raise of an event with 1,000 owner-keyed handlers, the form the game uses everywhere.
void BM_RaiseOwnerKeyed1000(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    Event<int> ev;
    std::vector<Listener*> listeners;
    for (int i = 0; i < 1000; ++i) {
        Listener& l = engine.CreateObject("listener").AddComponent<Listener>();
        ev.Add(&l, &Listener::OnRaised);
        listeners.push_back(&l);
    }
    for (auto _ : state) ev.Invoke(1);
    benchmark::DoNotOptimize(listeners[0]->calls);
    state.counters["per_handler"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaiseOwnerKeyed1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, "engine frame bench: a rule is broken");
}
