/*
 * Picks one folder from the caller's override, the environment or the account's home, then creates
 * it; the two public functions share that choice and differ only in how they treat failure.
 */
#include "engine/data/DataDir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

std::filesystem::path HomeDir() {
    // An empty HOME counts as unset, so the lookup moves on to the password database and finally
    // the working directory.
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

std::filesystem::path Chosen(const std::optional<std::string>& override) {
    // An empty override acts like none: "" gives the default folder, "saves" stays relative to the
    // working directory.
    return override && !override->empty() ? std::filesystem::path(*override) : DefaultDataDir();
}

}  // namespace

std::filesystem::path DataDir(std::optional<std::string> override) {
    std::filesystem::path dir = Chosen(override);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error("Cannot create the data folder {}: {}", dir.string(), ec.message());
    return dir;
}

std::optional<std::filesystem::path> WritableDataDir(std::optional<std::string> override) {
    std::filesystem::path dir = Chosen(override);
    std::error_code ec;
    // A folder that already exists leaves ec clear, so repeated runs pass.
    std::filesystem::create_directories(dir, ec);
    std::string why;
    if (ec)
        why = ec.message();
    else if (!std::filesystem::is_directory(dir, ec))
        why = "not a folder";
    else if (access(dir.c_str(), W_OK | X_OK) != 0)
        why = std::strerror(errno);
    if (why.empty()) return dir;
    Log::Error("Cannot use the data folder {} ({}); progress will not be saved this run", dir.string(), why);
    return std::nullopt;
}

}  // namespace engine
