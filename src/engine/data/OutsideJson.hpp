#pragma once
// Reading JSON that comes from outside the program: served configuration, files a player or a
// tool may have damaged, text kept in the preferences store. Such text is bounded before it is
// trusted: more than kOutsideJsonMaxBytes is refused whole without being parsed, and nesting
// deeper than kOutsideJsonMaxDepth stops the parse. nlohmann's parser itself does not recurse, but
// copying, printing or comparing a value does, so a value nested 80,000 levels deep would overflow
// the stack the first time the game touched it.
//
// Nothing here logs: the caller knows what the document was for and what happens instead, and
// writes one line from Describe().
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr std::size_t kOutsideJsonMaxBytes = std::size_t{1} << 20;  // 1 MiB
inline constexpr int kOutsideJsonMaxDepth = 64;                            // objects and lists

struct OutsideJson {
    enum class Status { Ok, Missing, Unreadable, TooLarge, TooDeep, Malformed };
    Status status = Status::Ok;
    nlohmann::json value;  // null unless Ok
    std::string detail;    // the parser's message for Malformed, the system's for Unreadable

    explicit operator bool() const { return status == Status::Ok; }
    // Why the document was refused, for a log line: "nested deeper than 64 levels".
    std::string Describe() const;
};

// Parses `text`, refusing it whole when it is too large or too deep.
OutsideJson ParseOutsideJson(std::string_view text);
// Reads at most kOutsideJsonMaxBytes + 1 bytes of the file (so /dev/zero or a huge file is refused
// without filling memory) and parses them as above. A file that does not exist is Missing.
OutsideJson ReadOutsideJsonFile(const std::filesystem::path& path);

// A value cut to at most `maxChars` characters of its compact text ("[[[[...") for log lines; it
// stops writing as soon as the budget is spent, so a huge or deep value costs nothing extra.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 200);

}  // namespace engine
