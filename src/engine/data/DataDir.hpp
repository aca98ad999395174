#pragma once
// Where the game keeps what it writes between runs (preferences, caches): the given folder when
// one is passed (tests, --data-dir), else $XDG_DATA_HOME/floatrace, else ~/.local/share/floatrace.
// The folder is created when missing; a failure to create it is logged and the path returned
// anyway, so the caller's open fails with its own message rather than the game stopping here.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

std::filesystem::path DataDir(std::optional<std::string> override = std::nullopt);

}  // namespace engine
