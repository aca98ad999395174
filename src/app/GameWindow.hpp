#pragma once
// The desktop window as the game's program sees it: open it, hook the engine to it, play its
// frames, finish. The window itself (WindowRunner: SDL2, OpenGL, the audio device, X11 or
// Wayland) lives in the window program, floatrace-window. The game's own program, floatrace, links
// none of it: a run without a window (the scripted races, tests, CI) then starts without loading
// those libraries and keeps their memory free, and when a window is asked for it hands the run to
// the window program beside it, with the same command line, in the same process.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct WindowRunOptions {
    int width = 540;
    int height = 960;
    bool fixedClock = false;
    bool vsync = true;
    std::string screenshot;  // PNG of the last frame drawn, when set
};

class GameWindow {
public:
    virtual ~GameWindow() = default;
    // Hooks the engine to the window: screen size, the presentation step's drawing, the
    // engine's screen capture.
    virtual void Attach(engine::Engine& engine) = 0;
    // Plays frames until `frames` have run, the window is closed or the game quits; calls
    // `afterFrame` after each step. Returns the exit code (2 when the screenshot fails).
    virtual int Run(engine::Engine& engine, long frames, const std::function<void()>& afterFrame) = 0;
    // The end of a run that played its frames through Frame: the screenshot when one is asked.
    // Returns the exit code (2 when the screenshot fails).
    virtual int Finish(engine::Engine& engine) = 0;
    // One frame of the loop; false once the window was closed.
    virtual bool Frame(engine::Engine& engine) = 0;
};

// Whether a window could open here. In the game's own program this only looks for a display
// named in the environment; the window program then makes the real check and, finding none,
// plays headless as the game's program would have.
bool WindowDisplayAvailable();
// Opens the window, the GL context and the renderer; null with one sentence in `error`. In the
// game's own program this starts the window program in this process's place and returns only
// when that failed.
std::unique_ptr<GameWindow> OpenGameWindow(const WindowRunOptions& options, std::string& error);

// Parses exactly "WxH": digits, a lower-case x, digits, each side from kMinWindowSide to
// kMaxWindowSide; false for anything else (signs, blanks, "X", trailing text).
inline constexpr int kMinWindowSide = 1;
inline constexpr int kMaxWindowSide = 16384;
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace app
