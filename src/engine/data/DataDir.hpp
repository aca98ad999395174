#pragma once
// Where the game keeps what it writes between runs (preferences, caches): the given folder when
// one is passed (tests, --data-dir), else $XDG_DATA_HOME/floatrace, else ~/.local/share/floatrace.
// The folder is created when missing. DataDir logs a failure to create it and returns the path
// anyway; WritableDataDir is the runner's form: it checks once that the folder can be written and,
// when it cannot (a file in its place, no permission), says so in one line and returns none, so
// the run works from memory instead of every store reporting the same fault again.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

std::filesystem::path DataDir(std::optional<std::string> override = std::nullopt);
std::optional<std::filesystem::path> WritableDataDir(std::optional<std::string> override = std::nullopt);

}  // namespace engine
