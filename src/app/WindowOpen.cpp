// The window program: the game's window opens here, in this process (see GameWindow.hpp).
#include "app/GameWindow.hpp"
#include "app/WindowRunner.hpp"
#include "render_gl/GlWindow.hpp"

namespace app {

bool WindowDisplayAvailable() {
    return render_gl::GlWindow::DisplayAvailable();
}

std::unique_ptr<GameWindow> OpenGameWindow(const WindowRunOptions& options, std::string& error) {
    return WindowRunner::Open(options, error);
}

}  // namespace app
