#pragma once
// Small JSON helpers the desktop services share: floats written as their shortest text (0.1, not
// 0.10000000149011612), and whole-file reads and writes that never leave a half-written file.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// A single-precision value as the JSON number that reads back to it, shortest first.
nlohmann::ordered_json FloatJson(float value);

// The whole file, or none when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);
// Writes beside the target and renames over it, creating the folder when needed. False (logged) on
// failure; the old file then stays as it was.
bool WriteTextFileAtomically(const std::string& path, std::string_view text);

}  // namespace platform
