#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (functions loaded by
// libepoxy), resizable, synchronised to the display's refresh when asked. It turns SDL's events
// into the engine's input (WindowInput) and tells the runner when the player closed it.
//
// Opening fails with one sentence (no display, no GL 3.3) and leaves nothing behind. An open
// window has the process's allocator keep freed blocks (up to 32 MB) for reuse instead of
// handing them back to the system: the GL driver allocates per draw.
#include <memory>
#include <string>

#include "engine/math/Math.hpp"

namespace engine {
class Engine;
class Input;
}

namespace render_gl {

class WindowInput;

struct WindowConfig {
    int width = 540;
    int height = 960;
    bool vsync = true;
    std::string title = "floatrace";
};

class GlWindow {
public:
    static std::unique_ptr<GlWindow> Open(const WindowConfig& config, std::string& error);
    // Whether a display can be reached at all (SDL's video starts), without opening a window.
    static bool DisplayAvailable();
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Reads every pending event into the engine's input; call once a frame before the step.
    void PumpEvents(engine::Input& input);
    // The wheel's scroll since the last call (see WindowInput::ScrollAt).
    bool TakeScroll(engine::Vec2& position, float& notches);
    // This frame's typing to the focused text field (see WindowInput::TypeInto).
    void TypeInto(engine::Engine& engine);
    bool CloseRequested() const { return m_CloseRequested; }
    // The drawable size in pixels; 0 x 0 while minimised.
    int DrawableWidth() const { return m_Width; }
    int DrawableHeight() const { return m_Height; }
    bool Minimised() const;
    void Swap();
    const std::string& RendererName() const { return m_RendererName; }

private:
    GlWindow() = default;
    void RefreshSize();

    void* m_Window = nullptr;   // SDL_Window
    void* m_Context = nullptr;  // SDL_GLContext
    std::unique_ptr<WindowInput> m_Input;
    int m_Width = 0, m_Height = 0;
    bool m_CloseRequested = false;
    std::string m_RendererName;
};

}  // namespace render_gl
