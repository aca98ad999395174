/*
 * Builds the table of served items from up to two sources and answers lookups from it. The
 * constructor passes the object given in code and then the parsed file through the same Take, so
 * both get the same checks, and a later item replaces an earlier one whole, not member by member.
 * Lookups hand out copies, so a caller cannot alter the table.
 */
#include "platform/RemoteConfig.hpp"

#include "engine/data/OutsideJson.hpp"

namespace platform {

RemoteConfigItems::RemoteConfigItems(const nlohmann::json& items, const std::string& path) {
    if (!items.is_null()) Take(items, "the given items");
    if (path.empty()) return;
    engine::OutsideJson parsed = engine::ReadOutsideJsonFile(path);
    using Status = engine::OutsideJson::Status;
    if (parsed.status == Status::Missing || parsed.status == Status::Unreadable) {
        engine::Log::Error("Remote configuration file {} could not be read; defaults stand", path);
        return;
    }
    if (!parsed) {
        engine::Log::Error("Remote configuration file {} is {}; defaults stand", path, parsed.Describe());
        return;
    }
    Take(parsed.value, path);
}

void RemoteConfigItems::Take(const nlohmann::json& items, std::string_view origin) {
    if (!items.is_object()) {
        engine::Log::Error(
            "Remote configuration in {} is not a JSON object keyed by item name; defaults stand", origin);
        return;
    }
    for (const auto& [name, item] : items.items()) {
        if (!item.is_object()) {
            engine::Log::Warning(
                "Remote configuration item {} in {} is not a JSON object; its defaults stand", name, origin);
            // A bad later entry also drops a good earlier one of that name: with "A" an object in
            // code and 5 in the file, Item("A") returns nothing.
            m_Items.erase(name);
            continue;
        }
        m_Items[name] = item;
    }
}

std::optional<nlohmann::json> RemoteConfigItems::Item(std::string_view name) const {
    auto it = m_Items.find(name);
    if (it == m_Items.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> RemoteConfigItems::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, item] : m_Items) out.push_back(name);
    return out;
}

}  // namespace platform
