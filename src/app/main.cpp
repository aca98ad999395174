// floatrace: the game's runner. Headless runs boot the engine on its fixed clock, play the given
// number of frames and exit; they are what tests, CI and scripted races use. Window runs
// (WindowRunner) boot the same game and play it in a desktop window on the real clock; they run in
// the window program, floatrace-window, which this program hands a window run to (GameWindow.hpp).
//
// Every way a run ends goes through the game's quit (OnApplicationQuit, then the saved progress
// flushed): the frames or races done, the window closed, SIGTERM / SIGINT / SIGHUP (exit 0), a
// report or analytics file that cannot be written (exit 1). What escapes the run is one line and
// exit 1; an exit() from inside a frame (the display's connection lost) flushes on its way out.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/AllocationCount.hpp"
#include "app/GameWindow.hpp"
#include "app/OutputFiles.hpp"
#include "app/QuitSignals.hpp"
#include "app/RaceRunner.hpp"
#include "content/GameScenes.hpp"
#include "engine/canvas/TextMetrics.hpp"
#include "engine/canvas/UiDump.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneDump.hpp"
#include "engine/data/DataDir.hpp"
#include "engine/data/Preferences.hpp"
#include "engine/render/UndrawnPresentation.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "platform/CommandLine.hpp"
#include "platform/PlatformSystem.hpp"
#include "flow/CheatsMenu.hpp"

namespace {

struct Options {
    bool headless = false;
    bool window = false;
    std::string windowSize;
    app::WindowRunOptions windowRun;
    long frames = 600;
    std::uint32_t seed = 0;
    std::string dataDir;
    std::string assetsDir;
    std::string executable;
    bool dumpScene = false;
    bool dumpUi = false;
    bool autoplay = false;
    bool framesAsked = false;  // --frames was given
    bool countAllocations = false;
    std::string revive = "never";
    std::vector<std::string> debugEntries;  // developer-menu entries to run once the race is ready
    std::string characterIcons;             // WxH: the icon tool on the race camera
    app::RaceRunOptions races;
    platform::PlatformSettings platform;
};

// Logs the launch progress whenever the loader moves it, so a headless run shows its start-up
// (in the log, apart from the dumps on standard output).
void ReportProgress(float& shown) {
    auto* loader = ABTestLoader::Instance();
    if (!loader) return;
    float now = loader->LastReportedProgress();
    if (now != shown) {
        shown = now;
        engine::Log::Info("loading {:3d}%", static_cast<int>(now * 100.0f + 0.5f));
    }
}

// The store of a run, flushed by the exit path should the process end inside a frame.
struct LiveStoreScope {
    explicit LiveStoreScope(engine::Engine& e) { app::LiveStore(e.FindSystem<engine::Preferences>()); }
    ~LiveStoreScope() { app::LiveStore(nullptr); }
};

int Run(const Options& options, app::GameWindow* window) {
    engine::EngineOptions eo;
    eo.seed = options.seed;
    engine::Engine engine(eo);

    // A data folder that cannot be written is one fault, reported once; the run then keeps its
    // progress in memory rather than have every store fail on its own.
    auto dir = engine::WritableDataDir(options.dataDir.empty() ? std::nullopt
                                                               : std::optional<std::string>(options.dataDir));
    engine.SetSystem(dir ? std::make_unique<engine::Preferences>(engine::Preferences::FileIn(*dir))
                         : std::make_unique<engine::Preferences>());
    platform::PlatformSettings settings = options.platform;
    settings.dataDir = dir ? dir->string() : std::string();
    settings.headless = window == nullptr;
    // An analytics file that stops taking lines ends the run: it is said once, and the game quits
    // after the frame, as it does for a quit signal.
    bool outputFailed = false;
    settings.gameServices.analyticsOutFailed = [&outputFailed](const std::string& why) {
        std::fprintf(stderr, "floatrace: %s\n", why.c_str());
        outputFailed = true;
    };
    auto stopAsked = [&outputFailed] { return outputFailed || app::QuitSignalled(); };
    LiveStoreScope live(engine);
    platform::PlatformSystem::Install(engine, platform::MakeHeadlessPlatform(settings));
    engine.GetSystem<foundation::SettingsAssets>().SetFolder(
        options.assetsDir.empty() ? foundation::SettingsAssets::FindBesideExecutable(options.executable)
                                  : options.assetsDir);

    // A headless run opens no audio device: its sounds go to the journal of the recording backend.
    // Nor does it advance what only the picture shows (animators, particles, trails).
    if (!window) {
        engine::Log::Info("Headless run: no sound is played");
        engine.SetSystem<engine::PresentationSystem>(std::make_unique<engine::UndrawnPresentation>(engine));
    }
    content::RegisterGameScenes(engine);
    if (!options.debugEntries.empty()) CheatsMenu::RunWhenReady(engine, options.debugEntries);
    if (!options.characterIcons.empty()) {
        int w = 0, h = 0;
        app::ParseWindowSize(options.characterIcons, w, h);
        content::MountCharacterIcons(engine, w, h);
    }
    engine.Scenes().LoadScene("Preload");

    float shown = -1;
    bool announced = false;
    auto afterFrame = [&] {
        ReportProgress(shown);
        if (auto* loader = ABTestLoader::Instance(); loader && loader->IsFinished() && !announced) {
            announced = true;
            engine::Log::Info("loaded at frame {}", engine.GetTime().FrameCount());
        }
    };
    int rc = 0;
    if (window && options.autoplay) {
        // The scripted races, drawn: the window's frames drive the runner; a closed window or
        // the given number of frames ends the run.
        window->Attach(engine);
        app::RaceRunOptions races = options.races;
        races.seed = options.seed;
        if (options.frames != std::numeric_limits<long>::max()) {
            races.plannedFrames = options.frames;
        }
        rc = app::RunRaces(engine, races, [&] {
            if (stopAsked()) return false;
            const bool open = window->Frame(engine);
            if (open) afterFrame();
            return open;
        });
        if (const int shot = window->Finish(engine); shot != 0) rc = shot;
    } else if (window) {
        window->Attach(engine);
        rc = window->Run(engine, options.frames, [&] {
            afterFrame();
            if (stopAsked()) engine.RequestQuit();
        });
    } else if (options.autoplay) {
        // --frames stops the scripted races where asked (say, at the countdown for --dump-ui).
        app::RaceRunOptions races = options.races;
        races.seed = options.seed;
        if (options.framesAsked) races.plannedFrames = options.frames;
        // Only the game's frames are counted, not the runner's own work between them.
        const bool counting = options.countAllocations && app::HeapAllocations() >= 0;
        if (counting) races.heapAllocations = [] { return app::HeapAllocations(); };
        rc = app::RunRaces(engine, races, [&] {
            if (stopAsked()) return false;
            app::CountHeapAllocations(counting);
            engine.Step();
            app::CountHeapAllocations(false);
            return true;
        });
    } else {
        for (long frame = 0; frame < options.frames && !engine.QuitRequested() && !stopAsked(); ++frame) {
            engine.Step();
            afterFrame();
        }
    }

    if (options.dumpUi) std::cout << engine::DumpUi(engine);
    if (options.dumpScene) std::cout << engine::DumpScene(engine);
    engine.Quit();
    if (auto* prefs = engine.FindSystem<engine::Preferences>()) prefs->Flush();
    if (app::QuitSignalled())
        std::fprintf(stderr, "floatrace: %s: quit as asked, progress saved\n", app::QuitSignalName());
    return outputFailed ? 1 : rc;
}

}  // namespace

int main(int argc, char** argv) {
    app::InstallQuitSignals();
    CLI::App app{"floatrace: ride floaties down water-slide tubes against up to twenty bots."};
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window, on the fixed clock");
    app.add_flag("--window", options.window,
                 "Open the desktop window (the default where a display exists); F1 there opens the developer menu");
    app.add_option("--window-size", options.windowSize,
                   "Size of the window in pixels, WxH (default 540x960)");
    app.add_flag("--fixed-clock", options.windowRun.fixedClock, "Run the window on the headless fixed clock");
    app.add_option("--screenshot", options.windowRun.screenshot, "Write a PNG of the last frame drawn");
    app.add_option("--frames", options.frames, "Frames to run before exiting")
        ->check(CLI::Range(0L, 100000000L));
    app.add_option("--seed", options.seed, "Seed of the random source");
    app.add_option("--data-dir", options.dataDir,
                   "Folder for saved progress (default: $XDG_DATA_HOME/floatrace)");
    app.add_option("--assets", options.assetsDir,
                   "Folder of the game's settings assets (default: the assets folder beside the program)")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--autoplay", options.autoplay,
                 "Play races with no one at the controls (headless, or drawn with --window)");
    app.add_option("--races", options.races.races, "Races the autoplay plays (default 3)")
        ->check(CLI::Range(1, 100000));
    app.add_option("--report", options.races.reportPath,
                   "File for the autoplay's race reports (default: stdout)");
    app.add_option("--revive", options.revive,
                   "Autoplay's answer to the revive offer: never, skipit or advert");
    app.add_option("--debug-entry", options.debugEntries,
                   "Run a developer-menu entry once the first race is ready: PAGE/ENTRY or PAGE/ENTRY=INPUT, "
                   "such as \"Cheats/Add Coins=500\" (repeatable; in the window, F1 opens the menu)");
    app.add_option("--character-icons", options.characterIcons,
                   "Put the character-icon tool on the race camera: in the window, S writes every racer's "
                   "model as a WxH PNG into the data folder's Img/CharacterIcons");
    app.add_flag("--count-allocations", options.countAllocations,
                 "Give each headless scripted race's heap allocations after its first second of racing in its report");
    app.add_flag("--dump-ui", options.dumpUi, "Print every active canvas element when the run ends");
    app.add_flag("--dump-scene", options.dumpScene, "Print every live object when the run ends");
    platform::AddPlatformOptions(app, options.platform);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "floatrace: %s (see --help)\n", e.what());
        return 2;
    }
    options.framesAsked = app.count("--frames") > 0;
    // The desktop store sells the shop's packs at its own prices unless the command line names some.
    if (app.count("--store-price") == 0) options.platform.store.prices = platform::DesktopStorePrices();
    // What only a window uses asks for the window: refused with --headless, and without a display
    // the run says so rather than quietly play without it.
    for (const char* windowOnly : {"--window-size", "--screenshot", "--fixed-clock", "--character-icons"}) {
        if (app.count(windowOnly) == 0) continue;
        if (options.headless) {
            std::fprintf(stderr, "floatrace: %s is for the window; it cannot be used with --headless\n",
                         windowOnly);
            return 2;
        }
        options.window = true;
    }
    // A window plays until it is closed unless a frame count was asked for.
    if (app.count("--frames") == 0 && !options.headless) options.frames = std::numeric_limits<long>::max();
    if (app.count("--window-size") &&
        !app::ParseWindowSize(options.windowSize, options.windowRun.width, options.windowRun.height)) {
        std::fprintf(stderr,
                     "floatrace: --window-size wants WxH, width and height each from %d to %d pixels, such as "
                     "540x960; got \"%s\" (see --help)\n",
                     app::kMinWindowSide, app::kMaxWindowSide, options.windowSize.c_str());
        return 2;
    }
    int iconW = 0, iconH = 0;
    if (app.count("--character-icons") && !app::ParseWindowSize(options.characterIcons, iconW, iconH)) {
        std::fprintf(stderr, "floatrace: --character-icons wants WxH, such as 256x256; got \"%s\" (see --help)\n",
                     options.characterIcons.c_str());
        return 2;
    }
    if (options.countAllocations && app::HeapAllocations() < 0)
        std::fprintf(stderr, "floatrace: this build cannot count heap allocations; the reports leave them out\n");
    if (!app::ParseReviveRule(options.revive, options.races.revive)) {
        std::fprintf(stderr, "floatrace: --revive wants never, skipit or advert (see --help)\n");
        return 2;
    }
    // The scripted races run headless unless the window is asked for.
    if (options.autoplay && !options.window) options.headless = true;
    // The report and the analytics lines never go where the saved progress lives, nor into a
    // folder that is not there.
    if (app.count("--report") || app.count("--analytics-out")) {
        const std::filesystem::path data =
            engine::DataDir(options.dataDir.empty() ? std::nullopt : std::optional<std::string>(options.dataDir));
        const std::pair<const char*, const std::string*> outputs[] = {
            {"--report", &options.races.reportPath},
            {"--analytics-out", &options.platform.gameServices.analyticsOutPath}};
        for (const auto& [option, path] : outputs) {
            if (app.count(option) == 0) continue;
            if (const std::string refused = app::CheckOutputFile(option, *path, data); !refused.empty()) {
                std::fprintf(stderr, "floatrace: %s\n", refused.c_str());
                return 1;
            }
        }
    }
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    options.executable = ec ? std::string(argv[0]) : self.string();
    if (!engine::TextMetrics::FontAvailable()) {
        std::fprintf(
            stderr,
            "floatrace: the game font (DejaVu Sans, Debian package fonts-dejavu-core) is not installed\n");
        return 2;
    }
    if (options.headless && options.window) {
        std::fprintf(stderr, "floatrace: --headless and --window exclude each other (see --help)\n");
        return 2;
    }
    std::unique_ptr<app::GameWindow> window;
    if (!options.headless) {
        std::string error;
        if (options.window || app::WindowDisplayAvailable())
            window = app::OpenGameWindow(options.windowRun, error);
        if (!window && options.window) {
            std::fprintf(stderr, "floatrace: %s\n", error.c_str());
            return 2;
        }
        if (!window && app.count("--frames") == 0) options.frames = 600;
        // Started with nothing asked and no display: play three races on their own.
        if (!window && argc == 1) options.autoplay = true;
        if (!window)
            std::printf("floatrace: no display here, so this is a headless run (as with --headless)\n");
    }
    // What escapes the run (memory exhausted, a library's exception) ends it with one line and a
    // failure status instead of an abort.
    try {
        return Run(options, window.get());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "floatrace: out of memory; stopped\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "floatrace: stopped by an unexpected error: %s\n", e.what());
    }
    return 1;
}
