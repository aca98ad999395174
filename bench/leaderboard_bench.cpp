// Cost of the worldwide leaderboard on the game's own "UI" scene: one show of the rank model for
// 100,000 players (the stored rank, the first-show rule, the anchoring, the row layout with drawn
// nicknames and flags, the made-up points of the rows and the count-up it starts), and one frame
// of the climb (every row tinted and moved, the wraps' texts, then the canvas placing the moved
// rows). The board's rules: a show under 1 ms and a climb frame under 100 us of CPU time on one
// core. A figure over its limit fails the benchmark and the program exits non-zero.
#include <benchmark/benchmark.h>


#include <string>

#include "content/GameScenes.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "flow/GameManager.hpp"
#include "screens/WorldwideLeaderboardScreen.hpp"
#include "ui/UIManager.hpp"

#include "BenchRules.hpp"

namespace {

constexpr double kShowLimitUs = 1000;
constexpr double kClimbFrameLimitUs = 100;

// The game's scenes up to the first race, with the board found.
struct Game {
    engine::Engine engine;
    WorldwideLeaderboardScreen* board = nullptr;
    Game() {
        engine::Log::SetConsoleEnabled(false);
        engine.GetSystem<foundation::SettingsAssets>().SetFolder(FLOATRACE_ASSETS_DIR);
        content::RegisterGameScenes(engine);
        engine.Scenes().LoadScene("Preload");
        for (int i = 0; i < 900; ++i) {
            engine.RunFrames(1);
            if (GameManager* g = GameManager::Instance(); g && g->State() == RaceFlowState::Ready) break;
        }
        board = Pelmar::UISystem::UIManager::Instance()->GetScreen<WorldwideLeaderboardScreen>();
    }
    void Open() {
        auto* ui = Pelmar::UISystem::UIManager::Instance();
        ui->Clean();
        ui->OpenScreen<WorldwideLeaderboardScreen>();
        engine.RunFrames(30);  // the climb starts 0.45 s after the opening
    }
};

void Check(benchmark::State& state, double cpuUs, double limitUs) {
    state.counters["cpu_us"] = cpuUs;
    state.counters["limit_us"] = limitUs;
    bench::CheckRule(state, cpuUs <= limitUs, "over the limit: " + std::to_string(cpuUs) + " us");
}

void BM_RankModelShow(benchmark::State& state) {
    Game game;
    WorldwideLeaderboardScreen& board = *game.board;
    board.maxPlayerCount = 100000;
    game.Open();
    double cpu = 0;
    long shows = 0;
    for (auto _ : state) {
        // A player with no rank yet: the rank is drawn near the bottom at every show.
        foundation::PrefsStore().DeleteKey(SaveKeys::Sprint1PlayerRank.name);
        const double c0 = bench::ThreadCpuSeconds();
        board.StopClimb();
        board.SetPlayerCoins(1250, 40, false);
        board.AnimateAll();
        cpu += bench::ThreadCpuSeconds() - c0;
        ++shows;
        benchmark::DoNotOptimize(board.firstRank);
        game.engine.RunFrames(1);  // at most one show a frame: the frame (untimed) settles the last one
    }
    Check(state, cpu / static_cast<double>(shows) * 1e6, kShowLimitUs);
}
BENCHMARK(BM_RankModelShow)->Unit(benchmark::kMicrosecond);

void BM_ClimbFrame(benchmark::State& state) {
    Game game;
    WorldwideLeaderboardScreen& board = *game.board;
    engine::CanvasSystem& canvas = game.engine.GetSystem<engine::CanvasSystem>();
    foundation::PrefsStore().SetInt(SaveKeys::Sprint1PlayerRank.name, 99700);
    game.Open();
    constexpr float dt = 1.0f / 60.0f;
    double cpu = 0;
    long frames = 0, climbs = 1;
    for (auto _ : state) {
        if (!board.isBotsMovingDown) {
            // The climb stopped: the next show, untimed.
            state.PauseTiming();
            foundation::PrefsStore().SetInt(SaveKeys::Sprint1PlayerRank.name, 99700);
            game.Open();
            ++climbs;
            state.ResumeTiming();
        }
        const double c0 = bench::ThreadCpuSeconds();
        board.ClimbFrame(dt);
        canvas.ForceUpdateCanvases();
        cpu += bench::ThreadCpuSeconds() - c0;
        ++frames;
    }
    state.counters["climbs"] = static_cast<double>(climbs);
    Check(state, cpu / static_cast<double>(frames) * 1e6, kClimbFrameLimitUs);
}
BENCHMARK(BM_ClimbFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, "leaderboard bench: a figure is over its limit");
}
