/*
 * Maps an asset name to a JSON file in the folder given to SetFolder and reads its text in one go.
 * ReadText reports a failure through its error string and an empty optional. FindBesideExecutable
 * only finds a folder, which takes effect once it is passed to SetFolder.
 */
#include "foundation/base/SettingsAssets.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace foundation {

namespace fs = std::filesystem;

namespace {
// Accepts 1 to 64 ASCII letters, digits or '_'. Dots and separators are excluded, so "../x" fails
// on its first character.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}
}  // namespace

SettingsAssets* SettingsAssets::Current() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->GetSystem<SettingsAssets>() : nullptr;
}

std::string SettingsAssets::PathOf(std::string_view name) const {
    if (m_Folder.empty() || !IsPlainName(name)) return {};
    return (fs::path(m_Folder) / (std::string(name) + ".json")).string();
}

std::optional<std::string> SettingsAssets::ReadText(std::string_view name, std::string& error) const {
    if (!IsPlainName(name)) {
        error = "not an asset name";
        return std::nullopt;
    }
    if (m_Folder.empty()) {
        error = "no assets folder was found";
        return std::nullopt;
    }
    std::string path = PathOf(name);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = path + " does not exist";
        return std::nullopt;
    }
    auto size = fs::file_size(path, ec);
    // Checked before opening, so an oversized file is refused without being loaded; one of exactly
    // kMaxAssetBytes passes.
    if (ec || size > kMaxAssetBytes) {
        error = path + (ec ? " cannot be read" : " is too large");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open leaves the fail bit set without eof. An empty file sets the fail bit on text,
    // not on in, so it yields an empty string.
    if (!in && !in.eof()) {
        error = path + " cannot be read";
        return std::nullopt;
    }
    return text.str();
}

std::string SettingsAssets::FindBesideExecutable(const std::string& executablePath) {
    std::error_code ec;
    // Resolving symlinks lets a link to the executable lead to the real install folder.
    fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
    if (ec) exe = fs::path(executablePath);
    fs::path dir = exe.parent_path();
    for (const fs::path& candidate : {dir / "assets", dir / ".." / "share" / "floatrace" / "assets"})
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    return {};
}

}  // namespace foundation
