/*
 * Runs the game in a desktop window, one engine step per window frame. Open either returns a
 * runner with its window and renderer ready or fails with a sentence. Attach then has to come
 * before the first Frame, because it installs the WindowPresentation that draws during the
 * engine's step. That system and Frame share one mark: Present sets it after drawing, and Frame
 * takes it after the step to choose between swapping and sleeping. Finish ends the run and draws
 * once more if a screenshot was asked for.
 */
#include "app/WindowRunner.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "audio_sdl/SdlAudioBackend.hpp"
#include "engine/canvas/TextMetrics.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/AudioClipLibrary.hpp"
#include "engine/render/AudioSystem.hpp"
#include "engine/render/ScreenCapture.hpp"
#include "render_gl/PngFile.hpp"
#include "render_gl/WindowInput.hpp"

namespace app {

namespace {

// Frame step 7 in a window run: draw what the frame left, after every LateUpdate and after the
// presentation state's own step (trails sample first).
class WindowPresentation : public engine::EngineSystem {
public:
    WindowPresentation(engine::Engine& engine, render_gl::GlRenderer& renderer, render_gl::GlWindow& window)
        : m_Engine(engine), m_Renderer(renderer), m_Window(window) {}
    void Present() override {
        const int w = m_Window.DrawableWidth(), h = m_Window.DrawableHeight();
        // Returning before the mark is set makes Frame sleep instead of swapping a picture that
        // was never drawn.
        if (w <= 0 || h <= 0) return;
        m_Renderer.DrawFrame(m_Engine, w, h);
        m_Drawn = true;
    }
    int Order() const override { return 1000; }
    // Reading the mark clears it, so one draw leads to at most one swap.
    bool TakeDrawn() {
        const bool d = m_Drawn;
        m_Drawn = false;
        return d;
    }

private:
    // The runner owns the renderer and the window, so it must outlive the engine that holds this
    // system.
    engine::Engine& m_Engine;
    render_gl::GlRenderer& m_Renderer;
    render_gl::GlWindow& m_Window;
    bool m_Drawn = false;
};

// Seconds on a clock that never steps backwards; only the difference between two readings means
// anything.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<WindowRunner> WindowRunner::Open(const WindowRunOptions& options, std::string& error) {
    // Checked first, so a missing font fails before any window appears.
    if (!engine::TextMetrics::FontAvailable()) {
        error = "the game font (DejaVu Sans, Debian package fonts-dejavu-core) is not installed";
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<WindowRunner> r(new WindowRunner());
    r->m_Options = options;
    render_gl::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.vsync = options.vsync;
    r->m_Window = render_gl::GlWindow::Open(config, error);
    if (!r->m_Window) return nullptr;
    r->m_Renderer = std::make_unique<render_gl::GlRenderer>();
    if (!r->m_Renderer->Init(engine::TextMetrics::FontFile(), error)) return nullptr;
    return r;
}

WindowRunner::~WindowRunner() {
    m_Renderer.reset();  // GL objects go while the context still exists
    m_Window.reset();
}

void WindowRunner::Attach(engine::Engine& engine) {
    // A window that starts without area leaves the engine's screen size alone; Frame sets it once
    // there is one.
    if (m_Window->DrawableWidth() > 0 && m_Window->DrawableHeight() > 0)
        engine.GetInput().SetScreen(m_Window->DrawableWidth(), m_Window->DrawableHeight(),
                                    engine.GetInput().Dpi());
    engine.SetSystem(std::make_unique<WindowPresentation>(engine, *m_Renderer, *m_Window));
    // The sound comes out of the computer's speakers; without a device the game plays on silently.
    std::string audioError;
    if (auto device = audio_sdl::SdlAudioBackend::Open(audioError)) {
        engine::Log::Info("Sound through the {} audio driver at {} Hz", device->DriverName(), device->DeviceRate());
        auto& clips = engine.GetSystem<engine::AudioClipLibrary>();
        // The clips are gathered and prepared while the device is still held here; the move below
        // gives it away.
        std::vector<engine::AudioClipRef> all;
        for (const std::string& name : clips.Names()) all.push_back(clips.Find(name));
        device->Prepare(std::move(all));
        engine.GetSystem<engine::AudioSystem>().SetBackend(std::move(device));
    } else {
        engine::Log::Info("No sound: {}; the game plays silently", audioError);
    }
    // The lambda keeps a pointer to this runner and reports false when there is no area to read.
    engine.GetSystem<engine::ScreenCapture>().SetSource(
        [this](int& w, int& h, std::vector<std::uint8_t>& rgba) {
            w = m_Window->DrawableWidth();
            h = m_Window->DrawableHeight();
            if (w <= 0 || h <= 0) return false;
            rgba = m_Renderer->ReadPixels(w, h);
            return true;
        });
}

bool WindowRunner::Frame(engine::Engine& engine) {
    m_Window->PumpEvents(engine.GetInput());
    // A close request ends the run before the engine takes another step.
    if (m_Window->CloseRequested()) return false;
    const int w = m_Window->DrawableWidth(), h = m_Window->DrawableHeight();
    auto& input = engine.GetInput();
    if (w > 0 && h > 0 && (input.ScreenWidth() != w || input.ScreenHeight() != h))
        input.SetScreen(w, h, input.Dpi());
    engine::Vec2 scrollAt;
    float notches = 0;
    if (m_Window->TakeScroll(scrollAt, notches)) render_gl::WindowInput::ScrollAt(engine, scrollAt, notches);
    m_Window->TypeInto(engine);

    if (!m_Options.fixedClock) {
        // The real clock: this frame advances by what the last one took (the first by a 60th).
        const double now = Now();
        const double dt = m_LastTime < 0 ? 1.0 / 60.0 : now - m_LastTime;
        m_LastTime = now;
        // The step is held between 0.0001 and 0.25 seconds: a 2 second stall advances the game by
        // 0.25, and the rest is dropped, since m_LastTime has already moved on.
        engine.GetTime().SetFixedFrameDelta(static_cast<float>(dt < 1e-4 ? 1e-4 : (dt > 0.25 ? 0.25 : dt)));
    }
    engine.Step();
    auto* presentation = engine.FindSystem<WindowPresentation>();
    if (presentation && presentation->TakeDrawn())
        m_Window->Swap();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(16));  // nothing to wait on when not drawing
    return true;
}

int WindowRunner::Run(engine::Engine& engine, long frames, const std::function<void()>& afterFrame) {
    // A quit requested in afterFrame is seen here, before the next frame. With zero frames nothing
    // is stepped, yet Finish still runs.
    for (long frame = 0; frame < frames && !engine.QuitRequested(); ++frame) {
        if (!Frame(engine)) {
            engine.RequestQuit();  // the close button quits the way the game quits
            break;
        }
        if (afterFrame) afterFrame();
    }
    return Finish(engine);
}

int WindowRunner::Finish(engine::Engine& engine) {
    if (!m_Options.screenshot.empty() && !WriteScreenshot(engine)) return 2;
    return 0;
}

std::vector<std::uint8_t> WindowRunner::CaptureFrame(engine::Engine& engine, int& width, int& height) {
    width = m_Window->DrawableWidth();
    height = m_Window->DrawableHeight();
    // An empty result means no area; WriteScreenshot turns it into an error.
    if (width <= 0 || height <= 0) return {};
    // Drawing only reads the game, so drawing again now gives the last frame's picture.
    m_Renderer->DrawFrame(engine, width, height);
    return m_Renderer->ReadPixels(width, height);
}

bool WindowRunner::WriteScreenshot(engine::Engine& engine) {
    render_gl::PngImage image;
    image.rgba = CaptureFrame(engine, image.width, image.height);
    std::string error;
    if (image.rgba.empty()) error = "the window has no area to capture";
    // An error set above skips the write; otherwise Write supplies the text printed below.
    if (error.empty() && render_gl::PngFile::Write(m_Options.screenshot, image, error)) return true;
    std::fprintf(stderr, "floatrace: screenshot: %s\n", error.c_str());
    return false;
}

}  // namespace app
