#include "engine/data/DataDir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

std::filesystem::path DefaultDataDir() {
    // The XDG rules ask to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "floatrace";
    return HomeDir() / ".local" / "share" / "floatrace";
}

}  // namespace

std::filesystem::path DataDir(std::optional<std::string> override) {
    std::filesystem::path dir =
        override && !override->empty() ? std::filesystem::path(*override) : DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error("Cannot create the data folder {}: {}", dir.string(), ec.message());
    return dir;
}

}  // namespace engine
