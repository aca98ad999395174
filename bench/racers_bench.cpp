// Cost of the racers: 21 of them (the player and 20 bots) riding a 2,000 m generated track from
// the start piece to the pool with no input, every one placed on the tube wall by its downward
// ray in every physics step, jumping the cut tubes and landing. The figures are per fixed step
// of the whole engine (physics, followers, racers, the frames between), per racer, and the same
// track ridden by nobody, so the racers' own share shows. Heap allocations are counted over the
// whole ride and over the steady steps (no racer changed its state or fell off the track in
// them): the steady ones must allocate nothing, and a ride whose steady steps allocate fails
// (the program exits non-zero). The standings variants add the race manager's standings and
// rubber-banding routines over the same racers, and time one standings step of 21 racers alone.
// Every race runs as the headless game does: nothing is drawn, so what only the picture shows
// (animators, particles, trails) is not advanced, as in the scripted races.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <algorithm>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/RacerFactory.hpp"
#include "characters/RacerLink.hpp"
#include "content/TrackContent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/UndrawnPresentation.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/base/EventBus.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "opponents/CharsIteractionManager.hpp"
#include "race/track/ColorManager.hpp"
#include "race/rules/IRaceRacer.hpp"
#include "race/track/LirrowSceneManager.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/track/RaceTrackLink.hpp"

#include "BenchRules.hpp"
#include "support/CountingNew.hpp"

namespace {

constexpr int kRacers = 21;

// A racer as the race manager sees it, for racers that have no owner yet.
class StandingsEntry : public engine::Component, public IRaceRacer {
public:
    StandingsEntry() = default;
    StandingsEntry(const StandingsEntry&) = default;
    engine::Ref<CharController> racer;
    int position = -1;
    float DistancePassed() const override {
        return racer && racer->pathFollower ? racer->pathFollower->FollowerDistancePassed : 0.0f;
    }
    bool IsPlayer() const override { return racer && racer->IsPlayer(); }
    int CurrentRacePos() const override { return position; }
    void SetRacePosition(int p) override {
        if (p == position) return;
        position = p;
        if (racer) racer->RacePositionUpdated(p);
    }
    float RaceSpeed() const override { return racer ? racer->Speed().RaceSpeed() : 0.0f; }
    void SetRaceSpeed(float s) override {
        if (racer) racer->SetRaceSpeed(s);
    }
    float CurrentTotalSpeed() const override { return racer ? racer->GetCurrentTotalSpeed() : 0.0f; }
    void CopySpeed(const IRaceRacer& source) override {
        if (racer) racer->CopySpeed(source.CurrentTotalSpeed());
    }
    CharacterStatus Status() const override {
        return racer ? racer->characterStatus() : CharacterStatus::OnTube;
    }
    void ReviveCharacter(float d) override {
        if (racer) racer->ReviveCharacter(d);
    }
    bool IsControlEnabled() const override { return true; }
    bool HasFinishedRace() const override { return false; }
    float FinishTime() const override { return 0; }
};

// The race manager over the racers of a race, its routines running (race 3: 2,000 m, 20 bots).
RaceManager& AddStandings(engine::Engine& engine, const std::vector<CharController*>& racers,
                          ILevelGenerator* generator) {
    RaceManager& race = engine.CreateObject("RaceManager").AddComponent<RaceManager>();
    race.SetLevelGenerator(generator);
    std::vector<RaceRacerRef> bots;
    for (CharController* c : racers) {
        StandingsEntry& entry = c->GetGameObject().AddComponent<StandingsEntry>();
        entry.racer = c;
        if (c->IsPlayer())
            race.SetPlayer(RaceRacerRef(entry));
        else
            bots.emplace_back(entry);
    }
    race.SetBots(std::move(bots));
    DataManager::GetRaceSettings().RaceNum = 3;
    race.Init();
    return race;
}
constexpr long kMaxFrames = 60L * 400;

// The presentation of a run that draws nothing, put in place before anything enrols in it.
void DrawNothing(engine::Engine& engine) {
    engine.SetSystem<engine::PresentationSystem>(std::make_unique<engine::UndrawnPresentation>(engine));
}

struct Race {
    engine::Engine engine;
    content::TrackTemplates track;
    content::TrackRig rig;
    characters::RacerTemplates racerTemplates;
    std::vector<CharController*> racers;
    bool stateChanged = false;

    Race(int racerCount, bool pieceRays) {
        DrawNothing(engine);
        engine::Log::SetConsoleEnabled(false);
        track = content::BuildTrackTemplates(engine);
        rig = content::CreateTrackRig(engine, track);
        RaceTrackLink& link = engine.GetSystem<RaceTrackLink>();
        link.raceNum = 3;
        link.SceneLength = 2000;
        link.m_GenerateNewScene = true;
        rig.colors->Init();
        rig.generator->Generate();
        engine.Step();
        racerTemplates = characters::BuildRacerTemplates(engine);
        for (int i = 0; i < racerCount; ++i) {
            const auto type = i == 0 ? CharController::CharType::Player : CharController::CharType::Bot;
            CharController& c =
                characters::SpawnRacer(engine, racerTemplates, type, "Racer" + std::to_string(i));
            c.InitCharacter(type);
            c.Riding().DownRay().enabled = pieceRays;
            // A grid: rows three metres apart, each racer at its own roll.
            c.SetFollowOffset(static_cast<float>(i / 3) * 3);
            c.SetDefaultSpeed(static_cast<float>(i % 5));
            c.ControlCharacter(static_cast<float>((i % 3) - 1) * 25, 0, false, 0);
            racers.push_back(&c);
        }
        EventBus::OnCharacterStatusChange().Add(
            [this](CharController*, CharacterStatus, CharacterStatus) { stateChanged = true; });
        // A racer lost off the track is out of the race (and says so in the log).
        engine.GetSystem<RacerLink>().RacerFellOffTrack.Add([this](CharController&) { stateChanged = true; });
        for (CharController* c : racers) c->RaceStarted();
        // The racers ask for the race manager as they reach the finish. In the game its slot is
        // made as the race manager wakes; this ride has none, so the first ask is made here.
        RaceManager::Instance();
        engine.Step();
    }

    bool AllInPool() const {
        for (const CharController* c : racers)
            if (!c->Riding().InPool()) return false;
        return true;
    }
};

struct RideFigures {
    long frames = 0, fixedSteps = 0, allocations = 0, steadySteps = 0, steadyAllocations = 0, inPool = 0;
};

// Rides until every racer is in the pool (or, with no racers, as many frames as a ride takes).
RideFigures Ride(Race& race, long frames) {
    RideFigures f;
    const float dt = race.engine.GetTime().FixedDeltaTime();
    const float start = race.engine.GetTime().FixedTime();
    g_Allocations = 0;
    g_Counting = true;
    for (; f.frames < frames; ++f.frames) {
        if (!race.racers.empty() && race.AllInPool()) break;
        race.stateChanged = false;
        const long before = g_Allocations.load();
        const float fixedBefore = race.engine.GetTime().FixedTime();
        race.engine.Step();
        const long steps = static_cast<long>((race.engine.GetTime().FixedTime() - fixedBefore) / dt + 0.5f);
        if (!race.stateChanged && steps > 0) {
            f.steadySteps += steps;
            f.steadyAllocations += g_Allocations.load() - before;
        }
    }
    g_Counting = false;
    f.allocations = g_Allocations.load();
    f.fixedSteps = static_cast<long>((race.engine.GetTime().FixedTime() - start) / dt + 0.5f);
    for (const CharController* c : race.racers) f.inPool += c->Riding().InPool();
    return f;
}

// Wall time and this thread's processor time: on a busy machine the second is the steadier one.
void Report(benchmark::State& state, const RideFigures& f, double seconds, double cpuSeconds, int racers) {
    const double steps = static_cast<double>(f.fixedSteps);
    const double perStep = f.fixedSteps ? seconds / steps * 1e6 : 0;
    const double cpuPerStep = f.fixedSteps ? cpuSeconds / steps * 1e6 : 0;
    state.counters["us_per_fixed_step"] = perStep;
    state.counters["cpu_us_per_fixed_step"] = cpuPerStep;
    if (racers) state.counters["cpu_us_per_racer_step"] = cpuPerStep / racers;
    state.counters["fixed_steps"] = static_cast<double>(f.fixedSteps);
    state.counters["allocs_per_step"] = f.fixedSteps ? static_cast<double>(f.allocations) / f.fixedSteps : 0;
    state.counters["steady_steps"] = static_cast<double>(f.steadySteps);
    state.counters["steady_allocs"] = static_cast<double>(f.steadyAllocations);
    state.counters["in_pool"] = static_cast<double>(f.inPool);
    // The rule: a steady step (no racer changed its state) allocates nothing.
    bench::CheckRule(state, f.steadyAllocations == 0,
                     std::to_string(f.steadyAllocations) + " heap allocations in steps where no racer changed");
}

void RideBench(benchmark::State& state, int racers, bool pieceRays, bool standings = false) {
    RideFigures f;
    double seconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        // Only the ride is timed, not laying the track and placing the racers.
        Race race(racers, pieceRays);
        if (standings) AddStandings(race.engine, race.racers, race.rig.generator.Get());
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = bench::ThreadCpuSeconds();
        f = Ride(race, racers ? kMaxFrames : 60L * 150);
        cpuSeconds = bench::ThreadCpuSeconds() - c0;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
    }
    Report(state, f, seconds, cpuSeconds, racers);
}

void BM_21RacersRideToThePool(benchmark::State& state) {
    RideBench(state, kRacers, true);
}
BENCHMARK(BM_21RacersRideToThePool)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The same with every downward ray asked of the whole physics world.
void BM_21RacersRideToThePoolWorldRays(benchmark::State& state) {
    RideBench(state, kRacers, false);
}
BENCHMARK(BM_21RacersRideToThePoolWorldRays)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The same ride with the standings re-sorted every 0.1 s and the rubber-banding every 0.2 s.
void BM_21RacersRideWithStandings(benchmark::State& state) {
    RideBench(state, kRacers, true, true);
}
BENCHMARK(BM_21RacersRideWithStandings)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// One standings step of the 21 racers at the start grid: sort by distance passed and hand every
// racer its place. Allocations over all the steps are counted: there must be none.
void BM_StandingsStep21Racers(benchmark::State& state) {
    Race race(kRacers, true);
    RaceManager& standings = AddStandings(race.engine, race.racers, race.rig.generator.Get());
    standings.StopRaceManager();
    long steps = 0;
    g_Allocations = 0;
    g_Counting = true;
    for (auto _ : state) {
        standings.UpdateStandings();
        ++steps;
    }
    g_Counting = false;
    state.counters["allocs_per_step"] = steps ? static_cast<double>(g_Allocations.load()) / steps : 0.0;
    bench::CheckRule(state, g_Allocations.load() == 0,
                     std::to_string(g_Allocations.load()) + " heap allocations in the standings steps");
}
BENCHMARK(BM_StandingsStep21Racers);

// The track alone, stepped as long as a ride lasts: what the racers add is the difference.
void BM_EmptyTrackSteps(benchmark::State& state) {
    RideBench(state, 0, true);
}
BENCHMARK(BM_EmptyTrackSteps)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace

// A race of 20 bots with their behaviour and contacts on and the player's racer riding with no
// input: the bot manager spawns and starts them as the race flow does, and the ride runs until every bot
// is in the pool, knocked out or past the finish. Cost per fixed step of the whole engine, and
// the heap allocations of the steps after the race's first second: there must be none (the
// benchmark fails and the program exits non-zero when there are).
namespace {

void BM_20BotsRaceWithBehaviour(benchmark::State& state) {
    double seconds = 0, cpuSeconds = 0;
    long fixedSteps = 0, settledBots = 0, lateAllocations = 0;
    for (auto _ : state) {
        engine::Engine engine;
        DrawNothing(engine);
        engine::Log::SetConsoleEnabled(false);
        content::TrackTemplates track = content::BuildTrackTemplates(engine);
        content::TrackRig rig = content::CreateTrackRig(engine, track);
        RaceTrackLink& link = engine.GetSystem<RaceTrackLink>();
        link.raceNum = 3;
        link.SceneLength = 2000;
        link.m_GenerateNewScene = true;
        rig.colors->Init();
        rig.generator->Generate();
        engine.Step();
        characters::RacerTemplates racers = characters::BuildRacerTemplates(engine);
        auto* race = &engine.CreateObject("RaceManager").AddComponent<RaceManager>();
        race->SetLevelGenerator(rig.generator.Get());
        CharController& playerRacer =
            characters::SpawnRacer(engine, racers, CharController::CharType::Player, "Player");
        auto& player = engine.CreateObject("PlayerController").AddComponent<PlayerController>();
        player.characterController = &playerRacer;
        auto& bots = engine.CreateObject("BotManager").AddComponent<BotManager>();
        bots.racerTemplates = racers;
        auto& contacts = engine.CreateObject("CharsIteractionManager").AddComponent<CharsIteractionManager>();
        bots.SpawnForRace(3);
        player.InitPlayer();
        race->Init();
        player.StartPlayer();
        bots.StartBots();
        contacts.StartChecking();
        engine.GetSystem<RacerLink>().GameStarted = [] { return true; };
        playerRacer.RaceStarted();
        for (BotController* b : bots.botControllers) b->characterController->RaceStarted();
        EventBus::OnStartButton().Invoke();
        // The player's racer asks for the sound library at its first change of state, and for
        // the haptic manager at its first landing. In the game their slots are made as they wake
        // at start-up; this race has neither, so the first asks are made here.
        AudioLibrary::Instance();
        Haptic::HapticManager::Find(engine);
        auto settled = [](const BotController* b) {
            const CharController& c = *b->characterController;
            return c.Riding().InPool() || !c.CharacterAlive || b->FinishedRace;
        };
        const float dt = engine.GetTime().FixedDeltaTime();
        const float start = engine.GetTime().FixedTime();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = bench::ThreadCpuSeconds();
        g_Allocations = 0;
        for (long frame = 0; frame < kMaxFrames; ++frame) {
            if (std::all_of(bots.botControllers.begin(), bots.botControllers.end(), settled)) break;
            // Counted from the first simulated second of the race on.
            g_Counting = engine.GetTime().FixedTime() - start >= 1.0f;
            engine.Step();
        }
        g_Counting = false;
        lateAllocations = g_Allocations.load();
        cpuSeconds = bench::ThreadCpuSeconds() - c0;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        fixedSteps = static_cast<long>((engine.GetTime().FixedTime() - start) / dt + 0.5f);
        settledBots = std::count_if(bots.botControllers.begin(), bots.botControllers.end(), settled);
    }
    const double steps = fixedSteps ? static_cast<double>(fixedSteps) : 1;
    state.counters["us_per_fixed_step"] = seconds / steps * 1e6;
    state.counters["cpu_us_per_fixed_step"] = cpuSeconds / steps * 1e6;
    state.counters["fixed_steps"] = static_cast<double>(fixedSteps);
    state.counters["settled_bots"] = static_cast<double>(settledBots);
    state.counters["allocs_after_1s"] = static_cast<double>(lateAllocations);
    // The rule: after the race's first second its steps allocate nothing.
    bench::CheckRule(state, lateAllocations == 0,
                     std::to_string(lateAllocations) + " heap allocations after the race's first second");
}
BENCHMARK(BM_20BotsRaceWithBehaviour)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, "racers bench: a rule is broken");
}
