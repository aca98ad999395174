#pragma once
// Moving a damaged file out of the way instead of overwriting it: the player's data can still be
// recovered by hand, and the game starts fresh beside it. Used for the preferences store, the
// counters file and the notification schedule.
#include <filesystem>
#include <string>

namespace engine {

// Renames `file` to "<file>.corrupt-<unix seconds>" (with "-2", "-3", ... when that is taken). The
// new name, or empty when the file could not be moved (it is then left as it was). Logs nothing.
std::string KeepAside(const std::filesystem::path& file);

}  // namespace engine
