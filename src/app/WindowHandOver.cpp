// The game's own program: a window run is handed to the window program beside it (see
// GameWindow.hpp). The hand-over replaces this process (exec), so the process id, the open
// files, the environment and the command line stay what the caller started.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/GameWindow.hpp"

namespace app {

namespace {

constexpr const char* kWindowProgram = "floatrace-window";

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

bool WindowDisplayAvailable() {
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("SDL_VIDEODRIVER");
}

std::unique_ptr<GameWindow> OpenGameWindow(const WindowRunOptions&, std::string& error) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error = "the window program cannot be found (this program's own path is unknown)";
        return nullptr;
    }
    const std::string program = (self.parent_path() / kWindowProgram).string();
    // The command line exactly as given: arguments are separated by NULs.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\0', at);
        args.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (args.empty()) args.push_back(program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    execv(program.c_str(), argv.data());
    error = "the window program " + program + " cannot be started: " + std::strerror(errno);
    return nullptr;
}

}  // namespace app
