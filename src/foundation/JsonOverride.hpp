#pragma once
// All-or-nothing JSON overrides for records and settings assets. The engine's overwrite keeps a
// member whose JSON has the wrong type and goes on with the rest; for served data that would leave
// a record half replaced. Here the override is checked against the record's own shape first
// (every member it names must have the member's JSON kind, recursively), and only a document that
// fits is applied. A document that does not parse, is not an object or does not fit is logged
// with the place that failed, and the record keeps every value.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/data/Json.hpp"

namespace foundation {

// Empty when `document` fits `reference` (the record written as JSON); else where it does not.
std::string ShapeMismatch(const nlohmann::json& document, const nlohmann::ordered_json& reference,
                          const std::string& path = {});

template <class T>
bool OverrideFromJsonValue(const nlohmann::json& document, T& record, std::string_view source) {
    if (!document.is_object()) {
        engine::Log::Error("JSON override for {} is not an object; kept as it was", source);
        return false;
    }
    const std::string mismatch = ShapeMismatch(document, engine::ToJsonValue(record));
    if (!mismatch.empty()) {
        engine::Log::Error("JSON override for {} has a member of the wrong type at {}; kept as it was",
                           source, mismatch);
        return false;
    }
    return engine::OverwriteFromJsonValue(document, record, source);
}

template <class T>
bool OverrideFromJson(std::string_view text, T& record, std::string_view source) {
    nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        engine::Log::Error("JSON override for {} is not valid JSON; kept as it was", source);
        return false;
    }
    return OverrideFromJsonValue(document, record, source);
}

}  // namespace foundation
