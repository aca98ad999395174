/*
 * Parses the command line's words for how adverts and purchases end, and lists the desktop store's
 * prices. The purchase parser handles its own special words, then relies on the advert parser for
 * the rest.
 */
#include "platform/PlatformSettings.hpp"

#include <charconv>

namespace platform {

std::optional<AdvertOutcome> ParseAdvertOutcome(std::string_view text) {
    auto colon = text.find(':');
    std::string_view kind = text.substr(0, colon);
    AdvertOutcome outcome;
    if (kind == "success" || kind == "after")
        outcome.success = true;
    else if (kind == "failure")
        outcome.success = false;
    else
        return std::nullopt;
    // Without a number the default of one frame stands, but "after" alone is refused because it
    // has to say how long.
    if (colon == std::string_view::npos) return kind == "after" ? std::nullopt : std::optional(outcome);
    std::string_view number = text.substr(colon + 1);
    int frames = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), frames);
    // The whole rest must be a number of at least 1: "success:3" gives 3 frames, while "success:",
    // "success:3x" and "success:0" give none.
    if (ec != std::errc() || end != number.data() + number.size() || frames < 1) return std::nullopt;
    outcome.frames = frames;
    return outcome;
}

std::map<std::string, std::string, std::less<>> DesktopStorePrices() {
    return {{"smallgems", "$0.99"},    {"mediumgems", "$4.99"},    {"largegems", "$9.99"},
            {"extralargegems", "$19.99"}, {"smallskipits", "$0.99"}, {"mediumskipits", "$2.99"},
            {"largeskipits", "$7.99"}, {"extralargeskipits", "$14.99"}};
}

bool ParseStoreOutcome(std::string_view text, StoreSettings& store) {
    if (text == "never") {
        store.purchasesAnswered = false;
        return true;
    }
    // The advert parser would accept "after:3", which is not a purchase outcome.
    if (text.starts_with("after")) return false;
    auto parsed = ParseAdvertOutcome(text);
    if (!parsed) return false;
    store.purchasesAnswered = true;
    store.purchasesSucceed = parsed->success;
    store.purchaseFrames = parsed->frames;
    return true;
}

}  // namespace platform
