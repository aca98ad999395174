/*
 * Judges an address by its scheme, the character after it and a scan of every byte; nothing is
 * decoded or looked up.
 */
#include "platform/WebAddress.hpp"

#include <cctype>

namespace platform {

bool IsWebAddress(std::string_view url) {
    // Only the url side is lowered, so prefixes must be given in lower case.
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    std::size_t rest;
    if (startsWith("https://"))
        rest = 8;
    else if (startsWith("http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false;  // no host
    for (char c : url) {
        // Unsigned, so that bytes above 0x7f do not turn negative and count as control characters.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

}  // namespace platform
