/*
 * Picks an unused timestamped name beside a file and renames the file to it; a failed rename gives
 * an empty string.
 */
#include "engine/data/KeepAside.hpp"

#include <chrono>
#include <system_error>

namespace engine {

std::string KeepAside(const std::filesystem::path& file) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string stem = file.string() + ".corrupt-" + std::to_string(seconds);
    std::string target = stem;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = stem + "-" + std::to_string(n);
    // This call resets ec, so an error left by the exists check does not empty the result.
    std::filesystem::rename(file, target, ec);
    return ec ? std::string() : target;
}

}  // namespace engine
