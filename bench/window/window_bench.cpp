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
#include "foundation/save/SaveKeys.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"
#include "render_gl/PngFile.hpp"

namespace {

constexpr int kFullFieldRace = 3;  // the first race number that brings twenty bots
constexpr long kWarmUpFrames = 60;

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
    const auto dir = std::filesystem::temp_directory_path() / ("bench_window_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    bool ok = true;
    {
        engine::Engine engine;
        auto prefs =
            std::make_unique<engine::Preferences>(engine::Preferences::FileIn(engine::DataDir(dir.string())));
        // A save that has reached the full field; the rest of the record starts fresh.
        prefs->SetString(std::string(SaveKeys::RaceSettings.name),
                         "{\"RaceNum\":" + std::to_string(kFullFieldRace) + "}");
        engine.SetSystem(std::move(prefs));
        platform::PlatformSettings settings;
        settings.dataDir = dir.string();
        platform::PlatformSystem::Install(engine, platform::MakeHeadlessPlatform(settings));
        engine.GetSystem<foundation::SettingsAssets>().SetFolder(FLOATRACE_ASSETS_DIR);
        content::RegisterGameScenes(engine);
        engine.Scenes().LoadScene("Preload");
        window->Attach(engine);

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
        engine.Quit();
    }
    std::filesystem::remove_all(dir);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 600;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screenshot" && i + 1 < argc)
            screenshot = argv[++i];
        else
            frames = std::max(1L, std::atol(argv[i]));
    }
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
