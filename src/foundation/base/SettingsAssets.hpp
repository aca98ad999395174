#pragma once
// SettingsAssets: where the game's settings assets (JSON files such as "LocData") are read from.
// The runner points it at the assets folder it found (beside the executable, or --assets DIR);
// an engine that was given no folder has no assets, and every read answers none, so the callers
// fall back to their built-in defaults. Asset names are the game's own constants: only letters,
// digits and '_' are accepted, so a name can never leave the folder. A file larger than
// kMaxAssetBytes (the limit of JSON read from outside) is refused rather than read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.hpp"
#include "engine/data/OutsideJson.hpp"

namespace foundation {

class SettingsAssets {
public:
    static constexpr std::size_t kMaxAssetBytes = engine::kOutsideJsonMaxBytes;

    explicit SettingsAssets(engine::Engine&) {}
    // The assets of the running engine; null with no engine.
    static SettingsAssets* Current();

    void SetFolder(std::string folder) { m_Folder = std::move(folder); }
    const std::string& Folder() const { return m_Folder; }
    // "<folder>/<name>.json"; empty when the name is not a plain asset name or there is no folder.
    std::string PathOf(std::string_view name) const;
    // The asset's text, or none with `error` saying why (no folder, no file, too large, ...).
    std::optional<std::string> ReadText(std::string_view name, std::string& error) const;

    // The assets folder of an installed or built game: "<dir of executable>/assets" when it exists,
    // else "<dir of executable>/../share/floatrace/assets" when that exists, else empty.
    static std::string FindBesideExecutable(const std::string& executablePath);

private:
    std::string m_Folder;
};

}  // namespace foundation
