#pragma once
// Text for a call argument in the call journal: numbers and booleans as written, texts quoted,
// callbacks as "fn" (or "null"), optionals as "none", lists in brackets, and records through their
// JSON form. A type with something better to say provides its own Describe overload beside it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <spdlog/fmt/fmt.h>
#include <nlohmann/json.hpp>

namespace platform {

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};
}  // namespace detail

template <class T>
std::string Describe(const T& value) {
    if constexpr (std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>) {
        // Before the text case: a JSON value converts to a string_view (and throws unless a string).
        return value.dump();
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return fmt::format("{}", value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return nlohmann::json(std::string(std::string_view(value))).dump();
    } else if constexpr (detail::IsFunction<T>::value) {
        return value ? "fn" : "null";
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? Describe(*value) : std::string("none");
    } else if constexpr (detail::IsVector<T>::value) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Describe(value[i]);
        return out + "]";
    } else if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
        return nlohmann::ordered_json(value).dump();
    } else {
        return "{...}";
    }
}

template <class... Args>
std::vector<std::string> DescribeAll(const Args&... args) {
    return std::vector<std::string>{Describe(args)...};
}

}  // namespace platform
