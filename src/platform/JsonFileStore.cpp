/*
 * Keeps integer counters in a sorted map that answers the reads, with an optional JSON file behind
 * it. The constructor fills the map from the file once, and reads never touch the disk again. A
 * change goes into the map first, then the whole map is written out. An empty path turns off both
 * the load and the write, leaving a store that lives in memory only.
 */
#include "platform/JsonFileStore.hpp"

#include <climits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/data/KeepAside.hpp"
#include "engine/data/OutsideJson.hpp"
#include "platform/JsonText.hpp"

namespace platform {

namespace {

// A stored count beyond what an int holds is read as the nearest end rather than wrapped.
int Saturated(const nlohmann::json& value) {
    // Unsigned values are tested in their own type: 18446744073709551615 read as a signed 64-bit
    // number would turn into -1 and pass as a small count.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        return v > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(v);
    }
    const auto v = value.get<std::int64_t>();
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

}  // namespace

JsonFileStore::JsonFileStore(std::string path) : m_Path(std::move(path)) {
    if (m_Path.empty()) return;
    engine::OutsideJson file = engine::ReadOutsideJsonFile(m_Path);
    if (file.status == engine::OutsideJson::Status::Missing) return;  // first launch
    // An unreadable file and valid JSON of another shape, such as an array, end alike; only the
    // reason in the log differs.
    if (!file || !file.value.is_object()) {
        // Kept aside, not overwritten by the first change: the old counts can be recovered by hand.
        const std::string why = file ? "not a JSON object" : file.Describe();
        const std::string kept = engine::KeepAside(m_Path);
        if (kept.empty())
            engine::Log::Warning("Counters file {} is damaged ({}); starting from zero", m_Path, why);
        else
            engine::Log::Warning("Counters file {} is damaged ({}); kept it as {} and starting from zero",
                                 m_Path, why, kept);
        return;
    }
    for (const auto& [key, value] : file.value.items()) {
        if (!value.is_number_integer()) {
            engine::Log::Warning("Counters file {}: \"{}\" is not an integer; ignored", m_Path, key);
            continue;
        }
        m_Values[key] = Saturated(value);
        // The comparison is with the JSON number itself, so it differs exactly when the value was
        // clamped: 3000000000 is stored as 2147483647 and logged.
        if (m_Values[key] != value)
            engine::Log::Warning("Counters file {}: \"{}\" is out of range; read as {}", m_Path, key,
                                 m_Values[key]);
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
    // Built afresh from the sorted map, so the members come out in key order.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : m_Values) j[k] = v;
    WriteTextFileAtomically(m_Path, j.dump(2) + "\n");
}

}  // namespace platform
