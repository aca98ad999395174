// Cost of building a race's track: the 2000 m chain of tube pieces laid inside one Generate
// call (clearing the previous chain is outside the timing), the worst nearest-point search on
// that track (ten full passes that find nothing), and the distance query riders ask every step.
#include <benchmark/benchmark.h>

#include "content/TrackContent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "race/track/ColorManager.hpp"
#include "race/track/LirrowSceneManager.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/TrackQuery.hpp"

namespace {

struct Track {
    engine::Engine engine;
    content::TrackTemplates templates;
    content::TrackRig rig;
    Track() {
        engine::Log::SetConsoleEnabled(false);
        templates = content::BuildTrackTemplates(engine);
        rig = content::CreateTrackRig(engine, templates);
        RaceTrackLink& link = engine.GetSystem<RaceTrackLink>();
        link.raceNum = 3;
        link.SceneLength = 2000;
        link.m_GenerateNewScene = true;
    }
    void Build() {
        rig.colors->Init();
        rig.generator->Generate();
    }
};

void BM_GenerateTrack2000m(benchmark::State& state) {
    Track t;
    std::size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.rig.generator->Clear();
        t.engine.Step();  // the old pieces go at the end of the frame
        state.ResumeTiming();
        t.Build();
        pieces = t.rig.generator->Tubes().size();
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["metres"] = t.rig.generator->SpawnedSceneLength();
}
BENCHMARK(BM_GenerateTrack2000m)->Unit(benchmark::kMillisecond);

// The same, with the frame that follows: the new pieces' tube colliders join the physics world.
void BM_GenerateTrack2000mWithFirstFrame(benchmark::State& state) {
    Track t;
    for (auto _ : state) {
        state.PauseTiming();
        t.rig.generator->Clear();
        t.engine.Step();
        state.ResumeTiming();
        t.Build();
        t.engine.Step();
    }
}
BENCHMARK(BM_GenerateTrack2000mWithFirstFrame)->Unit(benchmark::kMillisecond);

void BM_NearestSearchNotFound2000m(benchmark::State& state) {
    Track t;
    t.Build();
    engine::GameObject& go = t.engine.CreateObject("Searcher");
    go.AddComponent<engine::SplineFollower>();
    auto& follower = go.AddComponent<PathFollower>();
    follower.InitFollower(0);
    go.GetTransform().SetPosition({0, 1000, 0});  // nowhere near the track
    for (auto _ : state) {
        follower.CurrentSplineIndex = 0;
        follower.FindNearest();
        benchmark::DoNotOptimize(follower.CurrentSplineIndex);
    }
}
BENCHMARK(BM_NearestSearchNotFound2000m)->Unit(benchmark::kMillisecond);

}  // namespace

// Where a distance along the track is, the way riders found it before the track kept its own
// index: walk the pieces summing lengths, then evaluate the piece's spline.
void BM_DistanceQueryByFollower2000m(benchmark::State& state) {
    Track t;
    t.Build();
    engine::GameObject& go = t.engine.CreateObject("Placer");
    go.AddComponent<engine::SplineFollower>();
    auto& follower = go.AddComponent<PathFollower>();
    follower.InitFollower(0);
    const float total = t.rig.generator->SpawnedSceneLength();
    float d = 0;
    for (auto _ : state) {
        d += 37.3f;
        if (d >= total) d -= total;
        follower.SetFollowOffsetDistance(d);
        engine::SplineFollower& sf = *follower.splineFollower;
        benchmark::DoNotOptimize(sf.GetSpline()->EvaluatePosition(sf.Percent()));
    }
}
BENCHMARK(BM_DistanceQueryByFollower2000m);

// The same question asked of the track's own index: a search over the piece starts kept at build
// time and one spline evaluation.
void BM_DistanceQuery2000m(benchmark::State& state) {
    Track t;
    t.Build();
    const TrackQuery& track = t.rig.generator->Track();
    const float total = track.TotalLength();
    float d = 0;
    TrackPoint p;
    for (auto _ : state) {
        d += 37.3f;
        if (d >= total) d -= total;
        track.Locate(d, p);
        benchmark::DoNotOptimize(p);
    }
    state.counters["pieces"] = track.PieceCount();
}
BENCHMARK(BM_DistanceQuery2000m);
