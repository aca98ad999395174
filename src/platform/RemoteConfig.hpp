#pragma once
// Remote configuration on the desktop: the items served this run, read from a JSON object keyed by
// item name ({"GeneralConfig": {...}, ...}), and FetchRemoteConfig, which the game uses to lay a
// served item over the defaults of its record. A file that cannot be read or parsed (or is larger than
// 1 MiB, or nested deeper than 64 levels: see engine/data/OutsideJson.hpp), or an item that
// is not an object or does not fit its record, is logged and the defaults stand; an item is never
// half applied.
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/data/Json.hpp"
#include "platform/GameServices.hpp"

namespace platform {

class RemoteConfigItems {
public:
    RemoteConfigItems() = default;
    // `items` first (given in code, e.g. by a test), then the file's, which win on a clash.
    // An empty path reads no file.
    RemoteConfigItems(const nlohmann::json& items, const std::string& path);
    std::optional<nlohmann::json> Item(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    void Take(const nlohmann::json& items, std::string_view origin);
    std::map<std::string, nlohmann::json, std::less<>> m_Items;
};

// `overwrite(const nlohmann::json& item, T& record)` lays the item over the record: members the
// item names overwrite, the others keep their defaults (the engine's JSON overwrite does this). It
// may throw or return false to refuse the item.
template <class T, class Overwrite>
T FetchRemoteConfig(IGameServices& services, std::string_view name, Overwrite&& overwrite) {
    T defaults{};
    std::optional<nlohmann::json> served = services.RemoteConfigItem(name);
    if (!served) return defaults;
    T record = defaults;
    try {
        if constexpr (std::is_same_v<std::invoke_result_t<Overwrite&, const nlohmann::json&, T&>, bool>) {
            if (!overwrite(std::as_const(*served), record)) {
                engine::Log::Warning(
                    "Remote configuration item {} does not fit its record; its defaults stand", name);
                return defaults;
            }
        } else {
            overwrite(std::as_const(*served), record);
        }
    } catch (const std::exception& ex) {
        engine::Log::Warning("Remote configuration item {} does not fit its record ({}); its defaults stand",
                             name, ex.what());
        return defaults;
    }
    return record;
}

// The same with the engine's JSON overwrite for records that declare their fields (a member of the
// wrong type is logged and keeps its default), else the record's own from_json.
template <class T>
T FetchRemoteConfig(IGameServices& services, std::string_view name) {
    if constexpr (engine::JsonRecord<T>) {
        return FetchRemoteConfig<T>(services, name, [name](const nlohmann::json& j, T& record) {
            return engine::OverwriteFromJsonValue(j, record, name);
        });
    } else {
        return FetchRemoteConfig<T>(services, name,
                                    [](const nlohmann::json& j, T& record) { j.get_to(record); });
    }
}

}  // namespace platform
