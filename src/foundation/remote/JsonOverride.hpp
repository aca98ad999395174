#pragma once
// All-or-nothing JSON overrides for records and settings assets. The engine's overwrite keeps a
// member that does not fit and goes on with the rest; for served data that would leave a record
// half replaced. Here the whole document is checked against the record's own types first (every
// member it names must have the member's JSON kind and fit its range, recursively; list rows are
// checked against the element type, so a list that starts empty is checked too), then against the
// values the game can use (ServedRanges<T>: a price, a quantity or a duration is never negative, a
// percentage lies in 0..100), and only a document that fits is applied. A document that does not
// parse, is not an object or does not fit is logged in one line with the place that failed, and
// the record keeps every value.
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/data/Json.hpp"
#include "engine/data/OutsideJson.hpp"

namespace foundation {

// The first member of a record outside the values the game can use, as a refusal says it.
class RangeCheck {
public:
    template <class N>
    void AtLeast(std::string_view member, N value, N min) {
        if (m_Problem.empty() && !(value >= min))
            m_Problem = fmt::format("{} is out of range: {} (it must be at least {})", member, value, min);
    }
    template <class N>
    void Within(std::string_view member, N value, N min, N max) {
        if (m_Problem.empty() && !(value >= min && value <= max))
            m_Problem = fmt::format("{} is out of range: {} (it must be from {} to {})", member, value, min, max);
    }
    template <class N>
    void EachAtLeast(std::string_view member, const std::vector<N>& values, N min) {
        for (std::size_t i = 0; i < values.size(); ++i) AtLeast(fmt::format("{}[{}]", member, i), values[i], min);
    }
    const std::string& Problem() const { return m_Problem; }

private:
    std::string m_Problem;
};

// Specialised beside a record whose members have limits beyond their types.
template <class T>
struct ServedRanges {
    static void Check(const T&, RangeCheck&) {}
};

// Empty when `document` was applied to `record`; else why not ("the document is not an object",
// "Cups[2].Price is out of range: 1e+20"), and `record` is untouched. Logs nothing.
template <class T>
std::string TryOverrideFromJsonValue(const nlohmann::json& document, T& record) {
    if (!document.is_object()) return "the document is not an object";
    T candidate = record;
    if (std::string problem = engine::OverwriteAllOrNothing(document, candidate); !problem.empty())
        return problem;
    RangeCheck check;
    ServedRanges<T>::Check(candidate, check);
    if (!check.Problem().empty()) return check.Problem();
    record = std::move(candidate);
    return {};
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
