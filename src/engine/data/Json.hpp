#pragma once
// Plain records to and from JSON. A record type declares its members once, in order:
//
//   template <> struct engine::JsonFields<RaceSettings> {
//       static constexpr auto fields = std::make_tuple(
//           engine::Field("raceNumber", &RaceSettings::raceNumber),
//           engine::Field("speed", &RaceSettings::speed));
//   };
//
// and gets a compact writer (members in that order) and an overwrite reader, the path that both
// settings assets and remote configuration go through:
// - members present in the JSON overwrite, absent ones keep their value, unknown ones are ignored;
// - lists are replaced whole, and each new element starts from its type's defaults;
// - nested records recurse with the same rule; enums are integers; vectors are {"x":..,"y":..,"z":..};
// - a member of the wrong type or out of its type's range is logged as a warning naming it and keeps
//   its value (a list element of the wrong type stays at its default); a log line shows at most
//   200 characters of the offending value.
// OverwriteAllOrNothing is the strict form for served data: the document is checked whole (types
// and ranges, recursively, list rows against the element type) and applied only if all of it fits.
// Supported members: integers, float, double, bool, std::string, enums, records, std::vector of
// any of these, glm vec2 / vec3 / vec4 and engine::Color.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.hpp"

namespace engine {

template <class C, class M>
struct JsonField {
    std::string_view name;
    M C::*member;
};

template <class C, class M>
constexpr JsonField<C, M> Field(std::string_view name, M C::*member) {
    return {name, member};
}

// Specialise with `static constexpr auto fields = std::make_tuple(Field(...), ...);`.
template <class T>
struct JsonFields;

template <class T>
concept JsonRecord = requires {
    JsonFields<T>::fields;
};

template <>
struct JsonFields<Color> {
    static constexpr auto fields = std::make_tuple(Field("r", &Color::r), Field("g", &Color::g),
                                                   Field("b", &Color::b), Field("a", &Color::a));
};

namespace json_detail {

// Where a value sits in the document, built on the stack as the reader descends and only turned
// into text ("cups[2].name") when something has to be logged.
// What did not fit, when the caller asked to know; `quiet` keeps the problems out of the log (the
// caller reports them in its own line).
struct ReadReport {
    bool quiet = false;
    int problems = 0;
    std::string first;  // "cups[2].name has the wrong type: expected a string, found number 3"
};

struct Path {
    const Path* parent = nullptr;
    std::string_view member;  // empty for a list element
    std::size_t index = 0;
    std::string_view source;       // the document's name, on the root only
    ReadReport* report = nullptr;  // on the root only
};

void WarnWrongType(const Path& path, std::string_view expected, const nlohmann::json& found);
void WarnOutOfRange(const Path& path, const nlohmann::json& found);
// The double whose shortest text is the float's shortest text, so 0.1f is written as 0.1 and
// reads back as 0.1f.
double FloatForOutput(float v);
bool ParseDocument(std::string_view text, std::string_view source, nlohmann::json& out);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsFloatVec : std::false_type {};
template <glm::length_t N, glm::qualifier Q>
struct IsFloatVec<glm::vec<N, float, Q>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

inline constexpr const char* kAxes[] = {"x", "y", "z", "w"};

template <class I>
bool ReadInteger(const nlohmann::json& in, I& value, const Path& path) {
    if (in.is_number_integer()) {  // signed or unsigned
        if (in.is_number_unsigned()) {
            const std::uint64_t v = in.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
                return WarnOutOfRange(path, in), false;
            value = static_cast<I>(v);
        } else {
            const std::int64_t v = in.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<I>) {
                if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<I>::max())
                    return WarnOutOfRange(path, in), false;
            } else {
                if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max())
                    return WarnOutOfRange(path, in), false;
            }
            value = static_cast<I>(v);
        }
        return true;
    }
    // Hand-edited and generated documents write 3.0 for 3; a fractional number is a mistake.
    if (in.is_number_float()) {
        const double d = in.get<double>();
        if (d >= static_cast<double>(std::numeric_limits<I>::min()) &&
            d <= static_cast<double>(std::numeric_limits<I>::max()) && std::fabs(d) < 9007199254740992.0 &&
            std::trunc(d) == d) {
            value = static_cast<I>(d);
            return true;
        }
        // 1e20 is a whole number, just not one this member can hold.
        if (std::isfinite(d) && std::trunc(d) == d) return WarnOutOfRange(path, in), false;
    }
    WarnWrongType(path, "an integer", in);
    return false;
}

// Each Read returns whether the JSON value had the right type for T (its members may still
// have been wrong, each logged on its own).
template <class T>
bool Read(const nlohmann::json& in, T& value, const Path& path);

template <class T>
void ReadRecord(const nlohmann::json& in, T& record, const Path& path) {
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                auto it = in.find(f.name);
                if (it == in.end()) return;
                Read(*it, record.*(f.member), Path{&path, f.name, 0, {}});
            };
            (one(field), ...);
        },
        JsonFields<T>::fields);
}

template <class T>
bool Read(const nlohmann::json& in, T& value, const Path& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) return WarnWrongType(path, "true or false", in), false;
        value = in.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(in, raw, path)) return false;
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(in, value, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!in.is_number()) return WarnWrongType(path, "a number", in), false;
        const double d = in.get<double>();
        // Beyond this a float would round to infinity (3.4028235e38 itself still rounds to the largest).
        if (std::is_same_v<T, float> && std::fabs(d) >= 0x1.ffffffp+127)
            return WarnOutOfRange(path, in), false;
        value = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) return WarnWrongType(path, "a string", in), false;
        value = in.get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) return WarnWrongType(path, "a list", in), false;
        T fresh;
        fresh.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            typename T::value_type element{};
            Read(in[i], element, Path{&path, {}, i, {}});
            fresh.push_back(std::move(element));
        }
        value = std::move(fresh);
    } else if constexpr (IsFloatVec<T>::value) {
        if (!in.is_object()) return WarnWrongType(path, "an object with x, y, z", in), false;
        for (glm::length_t i = 0; i < T::length(); ++i) {
            auto it = in.find(kAxes[i]);
            if (it != in.end()) Read(*it, value[i], Path{&path, kAxes[i], 0, {}});
        }
    } else if constexpr (JsonRecord<T>) {
        if (!in.is_object()) return WarnWrongType(path, "an object", in), false;
        ReadRecord(in, value, path);
    } else {
        static_assert(kUnsupported<T>,
                      "declare engine::JsonFields<T> for this type, or use a supported member type");
    }
    return true;
}

template <class T>
nlohmann::ordered_json Write(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatForOutput(value);
    } else if constexpr (IsVector<T>::value) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& element : value) out.push_back(Write<typename T::value_type>(element));
        return out;
    } else if constexpr (IsFloatVec<T>::value) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (glm::length_t i = 0; i < T::length(); ++i) out[kAxes[i]] = FloatForOutput(value[i]);
        return out;
    } else if constexpr (JsonRecord<T>) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        std::apply([&](const auto&... f) { ((out[std::string(f.name)] = Write(value.*(f.member))), ...); },
                   JsonFields<T>::fields);
        return out;
    } else {
        static_assert(kUnsupported<T>,
                      "declare engine::JsonFields<T> for this type, or use a supported member type");
    }
}

}  // namespace json_detail

// The value as a JSON tree, members in declaration order.
template <class T>
nlohmann::ordered_json ToJsonValue(const T& value) {
    return json_detail::Write(value);
}

// Compact text: {"raceNumber":0,"used":[],"speed":1.0}.
template <class T>
std::string ToJson(const T& value) {
    return json_detail::Write(value).dump();
}

// Overwrites `value` from an already parsed document (see the rules above). `source` names the
// document in log lines. False when the document as a whole has the wrong type (a list where a
// record was expected); wrong-typed members are logged one by one and do not make the call fail.
template <class T>
bool OverwriteFromJsonValue(const nlohmann::json& document, T& value, std::string_view source = {}) {
    return json_detail::Read(document, value, json_detail::Path{nullptr, {}, 0, source});
}

using JsonReadReport = json_detail::ReadReport;

// The same, and `report` counts the members that did not fit (they are logged unless the report is
// quiet).
template <class T>
bool OverwriteFromJsonValue(const nlohmann::json& document, T& value, std::string_view source,
                            JsonReadReport& report) {
    return json_detail::Read(document, value, json_detail::Path{nullptr, {}, 0, source, &report});
}

// Applies `document` only when every member it names fits its member (type and range, recursively;
// list rows against the element type, so a list that starts empty is checked too). Logs nothing.
// Empty when applied; else the first place that did not fit, and `value` is untouched.
template <class T>
std::string OverwriteAllOrNothing(const nlohmann::json& document, T& value) {
    json_detail::ReadReport report;
    report.quiet = true;
    T copy = value;
    const bool rightKind = OverwriteFromJsonValue(document, copy, {}, report);
    if (!rightKind || report.problems > 0) return report.first.empty() ? "the document" : report.first;
    value = std::move(copy);
    return {};
}

// Parses and overwrites. Text that is malformed, larger than 1 MiB or nested deeper than 64 levels
// is logged as an error and leaves `value` untouched.
template <class T>
bool OverwriteFromJson(std::string_view text, T& value, std::string_view source = {}) {
    nlohmann::json document;
    if (!json_detail::ParseDocument(text, source, document)) return false;
    return OverwriteFromJsonValue(document, value, source);
}

}  // namespace engine
