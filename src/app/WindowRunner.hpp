#pragma once
// The desktop run of the game: a window (render_gl) that shows the engine's frames and feeds it
// the player's mouse and keys. The engine runs on the real clock (each frame advances by the
// time the last one took) unless asked for the fixed clock of headless runs, which makes a
// window run repeat a headless one exactly: drawing only reads the game.
//
// Each frame: window events into the engine's input, the engine's step (its presentation step
// draws through WindowPresentation), the swap. A window of no area (minimised, or sized 0 x 0)
// is not drawn, and the game goes on by the same clock rules.
#include <functional>
#include <memory>
#include <string>

#include "app/GameWindow.hpp"
#include "render_gl/GlRenderer.hpp"
#include "render_gl/GlWindow.hpp"

namespace engine {
class Engine;
}

namespace app {

class WindowRunner : public GameWindow {
public:
    // Opens the window, the GL context and the renderer; null with one sentence in `error`.
    static std::unique_ptr<WindowRunner> Open(const WindowRunOptions& options, std::string& error);
    ~WindowRunner() override;

    // Hooks the engine to the window: screen size, the presentation step's drawing, the
    // engine's screen capture.
    void Attach(engine::Engine& engine) override;
    // Plays frames until `frames` have run, the window is closed or the game quits; calls
    // `afterFrame` after each step. Returns the exit code (2 when the screenshot fails).
    int Run(engine::Engine& engine, long frames, const std::function<void()>& afterFrame) override;
    // The end of a run that played its frames through Frame: the screenshot when one is asked.
    // Returns the exit code (2 when the screenshot fails).
    int Finish(engine::Engine& engine) override;

    render_gl::GlWindow& Window() { return *m_Window; }
    render_gl::GlRenderer& Renderer() { return *m_Renderer; }
    // Pixels of the frame as the renderer would draw it now (rows from the bottom up).
    std::vector<std::uint8_t> CaptureFrame(engine::Engine& engine, int& width, int& height);
    // One frame of the loop; false once the window was closed.
    bool Frame(engine::Engine& engine) override;

private:
    WindowRunner() = default;
    bool WriteScreenshot(engine::Engine& engine);

    WindowRunOptions m_Options;
    std::unique_ptr<render_gl::GlWindow> m_Window;
    std::unique_ptr<render_gl::GlRenderer> m_Renderer;
    double m_LastTime = -1;
};

}  // namespace app
