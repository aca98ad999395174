// Frames per second of the desktop window, flying a camera along the generated track (the first
// track the game lays once "Game" has loaded) at the phone's sizes. Run it under a display; CI
// and the notes use Xvfb with Mesa's software renderer:
//
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/release/bench/bench_window [FRAMES] [--screenshot FILE]
//
// Each size boots a fresh game, waits for the track, then times FRAMES frames with vsync off on
// the fixed clock (the same path every run). It prints the frame rate and the renderer's share
// of the frame (scene and canvas drawing, measured to the GPU's finish).
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/WindowRunner.hpp"
#include "content/GameScenes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/data/DataDir.hpp"
#include "engine/data/Preferences.hpp"
#include "engine/render/Camera.hpp"
#include "engine/spline/Spline.hpp"
#include "foundation/ABTestLoader.hpp"
#include "foundation/SettingsAssets.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/LevelManager.hpp"
#include "race/TubeSceneController.hpp"
#include "render_gl/PngFile.hpp"

namespace {

using engine::Vec3;

// The track's centre line in ride order, a point every metre.
std::vector<Vec3> TrackLine() {
    std::vector<Vec3> line;
    auto* levels = LevelManager::Instance();
    if (!levels) return line;
    for (auto& ref : levels->Tubes()) {
        TubeSceneController* tube = ref.Get();
        engine::Spline* spline = tube ? tube->splineComputer.Get() : nullptr;
        if (!spline) continue;
        const bool backward = tube->followDirection == engine::SplineDirection::Backward;
        const int steps = std::max(2, static_cast<int>(spline->Length()));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            line.push_back(spline->EvaluatePosition(backward ? 1.0f - t : t));
        }
    }
    return line;
}

Vec3 At(const std::vector<Vec3>& line, float metres) {
    const float last = static_cast<float>(line.size() - 1);
    const float f = std::fmod(std::max(metres, 0.0f), last);
    const auto i = static_cast<std::size_t>(f);
    const float u = f - static_cast<float>(i);
    return line[i] + (line[std::min(i + 1, line.size() - 1)] - line[i]) * u;
}

struct Result {
    double fps = 0;
    double frameMs = 0;
    double rendererMs = 0;
    double sceneMs = 0;
    double canvasMs = 0;
    int drawCalls = 0;
};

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
    {
        engine::Engine engine;
        engine.SetSystem(std::make_unique<engine::Preferences>(
            engine::Preferences::FileIn(engine::DataDir(dir.string()))));
        platform::PlatformSettings settings;
        settings.dataDir = dir.string();
        platform::PlatformSystem::Install(engine, platform::MakeHeadlessPlatform(settings));
        engine.GetSystem<foundation::SettingsAssets>().SetFolder(FLOATRACE_ASSETS_DIR);
        content::RegisterGameScenes(engine);
        engine.Scenes().LoadScene("Preload");
        window->Attach(engine);
        std::vector<Vec3> line;
        for (int i = 0; i < 600 && line.size() < 2; ++i) {
            window->Frame(engine);
            if (auto* loader = ABTestLoader::Instance(); loader && loader->IsFinished()) line = TrackLine();
        }
        if (line.size() < 2) {
            std::fprintf(stderr, "bench_window: the track was not laid\n");
            return false;
        }
        engine::GameObject& camObj = engine.CreateObject("FlyThroughCamera");
        camObj.SetTag(std::string(engine::Camera::MainCameraTag));
        auto& camera = camObj.AddComponent<engine::Camera>();
        camera.SetFieldOfView(70);
        camera.SetNearClipPlane(0.1f);
        camera.SetFarClipPlane(600);
        const float speed = 20.0f / 60.0f;  // metres a frame
        auto place = [&](long f) {
            const float s = 12.0f + static_cast<float>(f) * speed;
            // A chase view from above and behind, as a rider's camera sees the slide.
            const Vec3 here = At(line, s), back = At(line, s - 10.0f);
            const Vec3 p = here + (back - here) * 0.8f + Vec3(0, 6.0f, 0);
            const Vec3 ahead = At(line, s + 12.0f);
            camObj.GetTransform().SetPosition(p);
            camObj.GetTransform().SetRotation(engine::Quaternions::LookRotation(ahead - p));
        };
        for (long f = 0; f < 30; ++f) {  // warm-up: shaders, uploads, glyphs
            place(f);
            window->Frame(engine);
        }
        double renderer = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (long f = 0; f < frames; ++f) {
            place(30 + f);
            window->Frame(engine);
            renderer += window->Renderer().Stats().sceneMs + window->Renderer().Stats().canvasMs;
            out.sceneMs += window->Renderer().Stats().sceneMs / static_cast<double>(frames);
            out.canvasMs += window->Renderer().Stats().canvasMs / static_cast<double>(frames);
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        out.frameMs = ms / static_cast<double>(frames);
        out.fps = 1000.0 / out.frameMs;
        out.rendererMs = renderer / static_cast<double>(frames);
        out.drawCalls = window->Renderer().Stats().drawCalls;
        if (!screenshot.empty()) {
            render_gl::PngImage image;
            image.rgba = window->CaptureFrame(engine, image.width, image.height);
            if (!render_gl::PngFile::Write(screenshot, image, error))
                std::fprintf(stderr, "bench_window: %s\n", error.c_str());
        }
        engine.Quit();
    }
    std::filesystem::remove_all(dir);
    return true;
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
            "window %dx%d track fly-through: %.1f fps (%.2f ms a frame; renderer %.2f ms = %.0f %%: scene "
            "%.2f, "
            "canvas %.2f; %d draw calls)\n",
            w, h, r.fps, r.frameMs, r.rendererMs, 100.0 * r.rendererMs / r.frameMs, r.sceneMs, r.canvasMs,
            r.drawCalls);
    }
    return 0;
}
