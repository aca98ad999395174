/*
 * Turns text or a file into either a JSON value or a reason for refusing it, and shortens values
 * for log lines. The file reader settles missing and unreadable paths itself, then hands the bytes
 * to the text parser, which checks size before parsing and depth during it. Excerpts take a
 * separate path: a recursive writer stops around the budget and Cut trims the result.
 */
#include "engine/data/OutsideJson.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

constexpr std::size_t kDetailChars = 200;

// Thrown out of the parser callback to abandon the parse; it is unrelated to nlohmann's
// exceptions, so depth and bad syntax land in different handlers.
struct TooDeep {};

std::string Cut(std::string text, std::size_t maxChars) {
    if (text.size() > maxChars) {
        text.resize(maxChars);
        text += "...";
    }
    return text;
}

// Appends the compact text of `value` while the budget lasts. The recursion is bounded by the
// budget: every level writes at least one character.
void Excerpt(const nlohmann::json& value, std::string& out, std::size_t maxChars) {
    if (out.size() >= maxChars) return;
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (out.size() >= maxChars) return;
            if (!first) out += ',';
            first = false;
            Excerpt(element, out, maxChars);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (out.size() >= maxChars) return;
            if (!first) out += ',';
            first = false;
            out += nlohmann::json(it.key()).dump();
            out += ':';
            Excerpt(it.value(), out, maxChars);
        }
        out += '}';
    } else {
        std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // Takes one character more than the budget has left, so that Cut sees an overrun and adds
        // the dots: with maxChars 5, "abcdefgh" is 10 characters quoted, 6 are appended, and Cut
        // keeps 5. The check on entry keeps the subtraction from wrapping.
        out.append(text, 0, maxChars - out.size() + 1);
    }
}

}  // namespace

std::string OutsideJson::Describe() const {
    switch (status) {
        case Status::Ok:
            return "valid JSON";
        case Status::Missing:
            return "missing";
        case Status::Unreadable:
            return "unreadable (" + detail + ")";
        case Status::TooLarge:
            return "larger than 1 MiB";
        case Status::TooDeep:
            return "nested deeper than " + std::to_string(kOutsideJsonMaxDepth) + " levels";
        case Status::Malformed:
            return "not valid JSON (" + detail + ")";
    }
    return {};
}

OutsideJson ParseOutsideJson(std::string_view text) {
    OutsideJson result;
    if (text.size() > kOutsideJsonMaxBytes) {
        result.status = OutsideJson::Status::TooLarge;
        return result;
    }
    // The callback sees each object or list as it opens, with the number of enclosing ones.
    auto limit = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The outermost list arrives with depth 0, so 64 nested levels pass and the 65th, arriving
        // with 64, throws.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kOutsideJsonMaxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        result.value = nlohmann::json::parse(text.begin(), text.end(), limit);
    } catch (const TooDeep&) {
        result.status = OutsideJson::Status::TooDeep;
        result.value = nullptr;
    } catch (const nlohmann::json::exception& e) {
        result.status = OutsideJson::Status::Malformed;
        result.detail = Cut(e.what(), kDetailChars);
        result.value = nullptr;
    }
    return result;
}

OutsideJson ReadOutsideJsonFile(const std::filesystem::path& path) {
    OutsideJson result;
    std::error_code ec;
    // When the check itself fails, ec is set and the path is not called Missing; the steps below
    // deal with it.
    if (!std::filesystem::exists(path, ec) && !ec) {
        result.status = OutsideJson::Status::Missing;
        return result;
    }
    if (std::filesystem::is_directory(path, ec)) {
        result.status = OutsideJson::Status::Unreadable;
        result.detail = "a folder";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.status = OutsideJson::Status::Unreadable;
        result.detail = std::strerror(errno);
        return result;
    }
    // The extra byte exposes an oversized file: 1,048,577 bytes read is over the limit, while
    // exactly 1,048,576 still gets parsed.
    std::string text(kOutsideJsonMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eof and fail but not bad, so it is no error here.
    if (in.bad()) {
        result.status = OutsideJson::Status::Unreadable;
        result.detail = std::strerror(errno);
        return result;
    }
    // Drops the unread zero bytes, which would otherwise make the parse fail.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ParseOutsideJson(text);
}

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    Excerpt(value, out, maxChars);
    return Cut(std::move(out), maxChars);
}

}  // namespace engine
