// Cost of the worldwide leaderboard on the game's own "UI" scene: one show of the rank model for
// 100,000 players (the stored rank, the first-show rule, the anchoring, the row layout with drawn
// nicknames and flags, the made-up points of the rows and the count-up it starts), and one frame
// of the climb (every row tinted and moved, the wraps' texts, then the canvas placing the moved
// rows). The board's rules: a show under 1 ms and a climb frame under 100 us of CPU time on one
// core. A figure over its limit fails the benchmark and the program exits non-zero.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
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

namespace {

constexpr double kShowLimitUs = 1000;
constexpr double kClimbFrameLimitUs = 100;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
    if (cpuUs > limitUs) state.SkipWithError(("over the limit: " + std::to_string(cpuUs) + " us").c_str());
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
        const double c0 = ThreadCpuSeconds();
        board.StopClimb();
        board.SetPlayerCoins(1250, 40, false);
        board.AnimateAll();
        cpu += ThreadCpuSeconds() - c0;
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
        const double c0 = ThreadCpuSeconds();
        board.ClimbFrame(dt);
        canvas.ForceUpdateCanvases();
        cpu += ThreadCpuSeconds() - c0;
        ++frames;
    }
    state.counters["climbs"] = static_cast<double>(climbs);
    Check(state, cpu / static_cast<double>(frames) * 1e6, kClimbFrameLimitUs);
}
BENCHMARK(BM_ClimbFrame)->Unit(benchmark::kMicrosecond);

// Whether any benchmark failed its rule, for the exit status.
class RuleReporter : public benchmark::ConsoleReporter {
public:
    bool failed = false;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) failed = failed || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RuleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.failed) std::fprintf(stderr, "leaderboard bench: a figure is over its limit\n");
    return reporter.failed ? 1 : 0;
}
