// Frames per second of the desktop window during a race of twenty bots (the stored race number
// is set to the first race with a full field), at the phone's sizes, with the scripted player
// at the controls. Run it under a display; CI and the notes use Xvfb with Mesa's software
// renderer:
//
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/release/bench/bench_window [FRAMES] [--screenshot FILE]
//
// Each size boots a fresh game, taps play, lets the race run a second, then times FRAMES frames
// with vsync off on the fixed clock (the same race every run): the frame rate and the process's
// processor time a frame. Then FRAMES more with the renderer timing its halves to the GPU's
// finish: the renderer's share of those frames (scene and canvas) and the draw calls.
//
//   bench_window --check-reach EVERY [--screenshot FILE]
//
// plays the same race at 540x960 from the start button to the pool instead, and every EVERY
// frames draws the frame twice, as the game draws it and once more with the race camera
// reaching the whole track and every mesh in view drawn (no occlusion test), and compares the
// pictures: a part of the track or a racer left out that the camera would have shown differs. It prints the frames compared and the pixels that differed,
// writes the worst pair (FILE and FILE with "-whole" before its extension) and fails when any
// frame differs in more than kMostPixelsChanged pixels.
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/RaceRunner.hpp"
#include "app/WindowRunner.hpp"
#include "content/GameScenes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/data/DataDir.hpp"
#include "engine/data/Preferences.hpp"
#include "engine/render/Camera.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"
#include "render_gl/PngFile.hpp"

namespace {

constexpr int kFullFieldRace = 3;  // the first race number that brings twenty bots
constexpr long kWarmUpFrames = 60;
// A few pixels may round differently where two meshes meet at the same depth and the order they
// are drawn in changes; a piece left out that shows costs hundreds.
constexpr long kMostPixelsChanged = 40;

struct Result {
    double fps = 0;
    double frameMs = 0;
    double measuredFrameMs = 0;  // a frame while the renderer's halves are timed
    double rendererMs = 0;
    double sceneMs = 0;
    double canvasMs = 0;
    double cpuMs = 0;  // processor time of the whole process (every renderer thread) per frame
    int drawCalls = 0;
    int bots = 0;
};

// Processor time of the process: on a shared machine it tells the work apart from the waiting.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A data folder of the bench's own, removed with it.
struct BenchFolder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_window_" + std::to_string(::getpid()));
    BenchFolder() { std::filesystem::create_directories(dir); }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// The game in the window, from a save that has reached the full field (the rest of the record
// starts fresh). The folder outlives the engine, which may write its save as it goes.
struct BenchGame : BenchFolder {
    engine::Engine engine;
    explicit BenchGame(app::WindowRunner& window) {
        auto prefs =
            std::make_unique<engine::Preferences>(engine::Preferences::FileIn(engine::DataDir(dir.string())));
        prefs->SetString(std::string(SaveKeys::RaceSettings.name),
                         "{\"RaceNum\":" + std::to_string(kFullFieldRace) + "}");
        engine.SetSystem(std::move(prefs));
        platform::PlatformSettings settings;
        settings.dataDir = dir.string();
        platform::PlatformSystem::Install(engine, platform::MakeHeadlessPlatform(settings));
        engine.GetSystem<foundation::SettingsAssets>().SetFolder(FLOATRACE_ASSETS_DIR);
        content::RegisterGameScenes(engine);
        engine.Scenes().LoadScene("Preload");
        window.Attach(engine);
    }
    ~BenchGame() { engine.Quit(); }
};

std::string WithSuffix(const std::string& file, const std::string& suffix) {
    const std::filesystem::path p(file);
    return (p.parent_path() / (p.stem().string() + suffix + p.extension().string())).string();
}

bool RunSize(int width, int height, long frames, const std::string& screenshot, Result& out) {
    app::WindowRunOptions wo;
    wo.width = width;
    wo.height = height;
    wo.fixedClock = true;
    wo.vsync = false;
    std::string error;
    auto window = app::WindowRunner::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "bench_window: %s\n", error.c_str());
        return false;
    }
    bool ok = true;
    {
        BenchGame game(*window);
        engine::Engine& engine = game.engine;

        // First the frames as the game plays them (nothing waits for the GPU mid-frame), then as
        // many again with the renderer finishing each half of the frame, to time its share.
        long racing = 0, timed = 0, measured = 0;
        double playedMs = 0, measuredMs = 0, renderer = 0;
        auto t0 = std::chrono::steady_clock::now();
        double cpu0 = 0;
        app::RaceRunOptions races;
        races.races = 1;
        app::RunRaces(engine, races, [&] {
            if (!window->Frame(engine)) return false;
            GameManager* flow = GameManager::Instance();
            if (!flow || flow->State() != RaceFlowState::Racing)
                return racing == 0;  // a race that ends stops the clock
            ++racing;
            if (racing == kWarmUpFrames) {
                t0 = std::chrono::steady_clock::now();
                cpu0 = ProcessCpuMs();
            }
            if (racing <= kWarmUpFrames) return true;
            if (timed < frames) {
                if (++timed == frames) {
                    playedMs =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                            .count();
                    out.cpuMs = (ProcessCpuMs() - cpu0) / static_cast<double>(timed);
                    window->Renderer().SetMeasuring(true);
                    t0 = std::chrono::steady_clock::now();
                }
                return true;
            }
            const auto& stats = window->Renderer().Stats();
            renderer += stats.sceneMs + stats.canvasMs;
            out.sceneMs += stats.sceneMs;
            out.canvasMs += stats.canvasMs;
            out.drawCalls = stats.drawCalls;
            if (++measured < frames) return true;
            measuredMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            return false;
        });
        if (measured < frames) {
            std::fprintf(stderr, "bench_window: the race ended before %ld frames were timed twice\n", frames);
            ok = false;
        } else {
            const double n = static_cast<double>(frames);
            out.frameMs = playedMs / n;
            out.fps = 1000.0 / out.frameMs;
            out.measuredFrameMs = measuredMs / n;
            out.rendererMs = renderer / n;
            out.sceneMs /= n;
            out.canvasMs /= n;
            out.bots = RaceManager::Instance() ? RaceManager::Instance()->BotCount() : 0;
            if (!screenshot.empty()) {
                render_gl::PngImage image;
                image.rgba = window->CaptureFrame(engine, image.width, image.height);
                if (!render_gl::PngFile::Write(screenshot, image, error))
                    std::fprintf(stderr, "bench_window: %s\n", error.c_str());
            }
        }
    }
    return ok;
}

// Every `every` frames from the start button to the pool: the frame as drawn against the frame
// drawn with the main camera reaching the whole track. Returns the exit code.
int CheckReach(long every, const std::string& screenshot) {
    app::WindowRunOptions wo;
    wo.width = 540;
    wo.height = 960;
    wo.fixedClock = true;
    wo.vsync = false;
    std::string error;
    auto window = app::WindowRunner::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "bench_window: %s\n", error.c_str());
        return 2;
    }
    BenchGame game(*window);
    long played = 0, compared = 0, differing = 0, worst = -1, worstFrame = -1, limited = 0;
    std::vector<std::uint8_t> worstAsDrawn, worstWhole;
    int w = 0, h = 0;
    app::RaceRunOptions races;
    races.races = 1;
    app::RunRaces(game.engine, races, [&] {
        if (!window->Frame(game.engine)) return false;
        GameManager* flow = GameManager::Instance();
        const RaceFlowState state = flow ? flow->State() : RaceFlowState::Idle;
        if (state != RaceFlowState::Racing && state != RaceFlowState::Finished) return played == 0;
        if (++played % every != 0) return true;
        engine::Camera* camera = engine::Camera::Main(game.engine);
        if (!camera) return true;
        const engine::DrawSpan reach = camera->Reach();
        limited += !reach.IsWhole();
        std::vector<std::uint8_t> asDrawn = window->CaptureFrame(game.engine, w, h);
        camera->SetReach(engine::DrawSpan::Whole());
        window->Renderer().SetOcclusionTest(false);
        std::vector<std::uint8_t> whole = window->CaptureFrame(game.engine, w, h);
        window->Renderer().SetOcclusionTest(true);
        camera->SetReach(reach);
        long changed = 0;
        for (std::size_t i = 0; i + 3 < asDrawn.size() && i + 3 < whole.size(); i += 4)
            changed += asDrawn[i] != whole[i] || asDrawn[i + 1] != whole[i + 1] || asDrawn[i + 2] != whole[i + 2];
        ++compared;
        differing += changed > 0;
        if (changed > 0)
            std::fprintf(stderr, "reach check: race frame %ld: %ld pixels changed (reach %.0f..%.0f)\n", played,
                         changed, reach.from, reach.to);
        if (changed > worst) {
            worst = changed;
            worstFrame = played;
            worstAsDrawn = std::move(asDrawn);
            worstWhole = std::move(whole);
        }
        return true;
    });
    std::printf("reach check: %ld race frames, %ld compared (%ld with the reach limited), %ld differing; "
                "most pixels changed %ld (race frame %ld)\n",
                played, compared, limited, differing, std::max(worst, 0L), worstFrame);
    if (!screenshot.empty() && worst >= 0) {
        render_gl::PngImage image{w, h, worstAsDrawn};
        if (!render_gl::PngFile::Write(screenshot, image, error)) std::fprintf(stderr, "bench_window: %s\n", error.c_str());
        image.rgba = worstWhole;
        if (!render_gl::PngFile::Write(WithSuffix(screenshot, "-whole"), image, error))
            std::fprintf(stderr, "bench_window: %s\n", error.c_str());
    }
    if (compared == 0) {
        std::fprintf(stderr, "bench_window: no race frame was compared\n");
        return 2;
    }
    if (worst > kMostPixelsChanged) {
        std::fprintf(stderr, "bench_window: the camera's reach left out %ld pixels it would have shown\n", worst);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 600;
    long checkEvery = 0;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screenshot" && i + 1 < argc)
            screenshot = argv[++i];
        else if (a == "--check-reach" && i + 1 < argc)
            checkEvery = std::max(1L, std::atol(argv[++i]));
        else
            frames = std::max(1L, std::atol(argv[i]));
    }
    if (checkEvery > 0) return CheckReach(checkEvery, screenshot);
    const std::pair<int, int> sizes[] = {{540, 960}, {1080, 1920}};
    for (const auto& [w, h] : sizes) {
        Result r;
        const std::string shot = screenshot.empty() ? "" : (w == 540 ? screenshot : "");
        if (!RunSize(w, h, frames, shot, r)) return 2;
        std::printf(
            "window %dx%d race of %d bots: %.1f fps (%.2f ms a frame, %.1f ms of processor time); timed "
            "frames: renderer %.2f of %.2f ms = %.0f %% (scene %.2f, canvas %.2f; %d draw calls)\n",
            w, h, r.bots, r.fps, r.frameMs, r.cpuMs, r.rendererMs, r.measuredFrameMs,
            100.0 * r.rendererMs / r.measuredFrameMs, r.sceneMs, r.canvasMs, r.drawCalls);
    }
    return 0;
}
