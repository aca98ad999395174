#include "render_gl/GlWindow.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Input.hpp"
#include "render_gl/WindowInput.hpp"

namespace render_gl {

namespace {

#if defined(__GLIBC__)
// Blocks up to this size come from the heap and stay in it once freed, bytes.
constexpr int kKeptAllocation = 32 * 1024 * 1024;
#endif

SDL_Window* Win(void* p) {
    return static_cast<SDL_Window*>(p);
}

// SDL falls back to drawing off screen when it finds no display; for the game that is no
// display at all, unless the person asked for that driver by name.
bool RealDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool UsableDriver() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

bool GlWindow::DisplayAvailable() {
    if (!RealDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool usable = UsableDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return usable;
}

std::unique_ptr<GlWindow> GlWindow::Open(const WindowConfig& config, std::string& error) {
    // The window's input is touch 0 from the mouse; SDL must not invent touches of its own.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!RealDisplay()) {
        error =
            "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    // Reopening the display right after a window closed can fail once under load; SDL then
    // falls back to drawing off screen. A display is set, so try it again a few times.
    for (int attempt = 0; attempt < 5 && !UsableDriver(); ++attempt) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Delay(50);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) break;
    }
    if (!UsableDriver()) {
        const char* driver = SDL_GetCurrentVideoDriver();
        error = std::string("no display to open a window on (SDL fell back to \"") + (driver ? driver : "") +
                "\": " + SDL_GetError() + "); run with --headless";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No stencil: masks clip by scissor, and a depth buffer without stencil clears whole.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    std::unique_ptr<GlWindow> w(new GlWindow());
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                         config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("the window cannot be opened (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->m_Window = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("OpenGL 3.3 core is not available (") + SDL_GetError() + ")";
        return nullptr;  // the destructor closes the window
    }
    w->m_Context = context;
#if defined(__GLIBC__)
    // The software renderer allocates each draw's vertex buffers and frees them after it:
    // hundreds of kilobytes a racer, every frame. With the allocator's default rules each of
    // those is fresh pages from the system (a fault per page, and the mapping torn down across
    // all the rasteriser's threads when it is freed), a fifth of the game thread's frame. Keeping
    // freed memory for reuse makes them plain heap blocks.
    mallopt(M_MMAP_THRESHOLD, kKeptAllocation);
    mallopt(M_TRIM_THRESHOLD, 2 * kKeptAllocation);
#endif
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 core is not available (the driver offers " +
                std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) + ")";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->m_RendererName = renderer ? renderer : "";
    w->m_Input = std::make_unique<WindowInput>();
    w->RefreshSize();
    return w;
}

GlWindow::~GlWindow() {
    if (m_Context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    if (m_Window) SDL_DestroyWindow(Win(m_Window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::RefreshSize() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(Win(m_Window), &ww, &wh);
    SDL_GL_GetDrawableSize(Win(m_Window), &pw, &ph);
    if (Minimised()) pw = ph = 0;
    m_Width = pw;
    m_Height = ph;
    m_Input->SetSizes(ww, wh, pw, ph);
}

bool GlWindow::Minimised() const {
    return (SDL_GetWindowFlags(Win(m_Window)) & SDL_WINDOW_MINIMIZED) != 0;
}

void GlWindow::PumpEvents(engine::Input& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) m_CloseRequested = true;
        if (event.type == SDL_WINDOWEVENT) RefreshSize();
        m_Input->Handle(event, input);
    }
}

bool GlWindow::TakeScroll(engine::Vec2& position, float& notches) {
    return m_Input->TakeScroll(position, notches);
}

void GlWindow::TypeInto(engine::Engine& engine) {
    m_Input->TypeInto(engine);
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(Win(m_Window));
}

}  // namespace render_gl
