// Cost of the race standings: 21 racers (the player and 20 bots) re-sorted by distance passed and
// told their places, as the standings step does ten times a second. The racers creep forward at
// slightly different speeds, so a few places change between steps as in a real race. Heap
// allocations inside the measured steps are counted: there must be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "race/rules/RaceManager.hpp"

#include "support/CountingNew.hpp"

namespace {

class BenchRacer : public engine::Component, public IRaceRacer {
public:
    BenchRacer() = default;
    BenchRacer(const BenchRacer&) = default;
    bool player = false;
    float distance = 0, speed = 10;
    int racePos = -1;
    float DistancePassed() const override { return distance; }
    bool IsPlayer() const override { return player; }
    int CurrentRacePos() const override { return racePos; }
    void SetRacePosition(int p) override { racePos = p; }
    float RaceSpeed() const override { return 0; }
    void SetRaceSpeed(float) override {}
    float CurrentTotalSpeed() const override { return speed; }
    void CopySpeed(const IRaceRacer&) override {}
    CharacterStatus Status() const override { return CharacterStatus::OnTube; }
    void ReviveCharacter(float d) override { distance = d; }
    bool IsControlEnabled() const override { return true; }
    bool HasFinishedRace() const override { return false; }
    float FinishTime() const override { return 0; }
};

void BM_Standings21Racers(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    RaceManager& race = engine.CreateObject("RaceManager").AddComponent<RaceManager>();
    std::vector<BenchRacer*> racers;
    std::vector<RaceRacerRef> bots;
    for (int i = 0; i < 21; ++i) {
        BenchRacer& r = engine.CreateObject("Racer").AddComponent<BenchRacer>();
        r.player = i == 0;
        r.distance = static_cast<float>(i) * 3.0f;
        r.speed = 20.0f + static_cast<float>((i * 7) % 5);
        racers.push_back(&r);
        if (i > 0) bots.emplace_back(r);
    }
    race.SetPlayer(RaceRacerRef(*racers[0]));
    race.SetBots(std::move(bots));
    race.Init();
    race.StopRaceManager();

    long steps = 0;
    g_Allocations = 0;
    g_Counting = true;
    for (auto _ : state) {
        for (BenchRacer* r : racers) r->distance += r->speed * 0.1f;
        race.UpdateStandings();
        ++steps;
    }
    g_Counting = false;
    benchmark::DoNotOptimize(race.CharactersPositions.data());
    state.counters["allocs_per_step"] = steps ? static_cast<double>(g_Allocations.load()) / steps : 0.0;
}
BENCHMARK(BM_Standings21Racers);

}  // namespace
