#include "platform/JsonFileStore.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "platform/JsonText.hpp"

namespace platform {

JsonFileStore::JsonFileStore(std::string path) : m_Path(std::move(path)) {
    if (m_Path.empty()) return;
    auto text = ReadTextFile(m_Path);
    if (!text) return;  // first launch
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Warning("Counters file {} is damaged; starting from zero", m_Path);
        return;
    }
    for (const auto& [key, value] : j.items()) {
        if (value.is_number_integer())
            m_Values[key] = value.get<int>();
        else
            engine::Log::Warning("Counters file {}: \"{}\" is not an integer; ignored", m_Path, key);
    }
}

std::optional<int> JsonFileStore::GetInt(std::string_view key) {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return std::nullopt;
    return it->second;
}

void JsonFileStore::SetInt(std::string_view key, int value) {
    m_Values[std::string(key)] = value;
    if (m_Path.empty()) return;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : m_Values) j[k] = v;
    WriteTextFileAtomically(m_Path, j.dump(2) + "\n");
}

}  // namespace platform
