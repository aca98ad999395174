#pragma once
// All-or-nothing JSON overrides for records and settings assets. The engine's overwrite keeps a
// member that does not fit and goes on with the rest; for served data that would leave a record
// half replaced. Here the whole document is checked against the record's own types first (every
// member it names must have the member's JSON kind and fit its range, recursively; list rows are
// checked against the element type, so a list that starts empty is checked too), and only a
// document that fits is applied. A document that does not parse, is not an object or does not fit
// is logged in one line with the place that failed, and the record keeps every value.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/data/Json.hpp"
#include "engine/data/OutsideJson.hpp"

namespace foundation {

// Empty when `document` was applied to `record`; else why not ("the document is not an object",
// "Cups[2].Price is out of range: 1e+20"), and `record` is untouched. Logs nothing.
template <class T>
std::string TryOverrideFromJsonValue(const nlohmann::json& document, T& record) {
    if (!document.is_object()) return "the document is not an object";
    return engine::OverwriteAllOrNothing(document, record);
}

template <class T>
bool OverrideFromJsonValue(const nlohmann::json& document, T& record, std::string_view source) {
    const std::string problem = TryOverrideFromJsonValue(document, record);
    if (problem.empty()) return true;
    engine::Log::Error("JSON override for {} does not fit ({}); kept as it was", source, problem);
    return false;
}

template <class T>
bool OverrideFromJson(std::string_view text, T& record, std::string_view source) {
    engine::OutsideJson document = engine::ParseOutsideJson(text);
    if (!document) {
        engine::Log::Error("JSON override for {} is {}; kept as it was", source, document.Describe());
        return false;
    }
    return OverrideFromJsonValue(document.value, record, source);
}

}  // namespace foundation
