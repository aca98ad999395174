/*
 * Turns floats into short JSON numbers and moves whole text files to and from disk. A write goes
 * to a temporary file beside the target, which takes the target's name only once all the text is
 * out.
 */
#include "platform/JsonText.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.hpp"

namespace platform {

// For 0.1f the text is "0.1", and parsing that as a double gives the number JSON prints as 0.1;
// widening the float directly would print 0.10000000149011612.
nlohmann::ordered_json FloatJson(float value) {
    if (!std::isfinite(value)) return nullptr;  // JSON has no infinities
    // fmt prints the shortest text that reads back to this float; as a double it prints the same.
    return std::stod(fmt::format("{}", value));
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

bool WriteTextFileAtomically(const std::string& path, std::string_view text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The same folder keeps the rename within one file system.
    fs::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            engine::Log::Error("Could not write {}", temp.string());
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing brings out errors of buffered text before the check below.
        out.flush();
        if (!out) {
            engine::Log::Error("Could not write {}", temp.string());
            fs::remove(temp, ec);
            return false;
        }
    }
    // The stream was closed by the end of its block, so the complete file is renamed.
    fs::rename(temp, target, ec);
    if (ec) {
        engine::Log::Error("Could not replace {}: {}", path, ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
