/*
 * Reads saved numbers so that the game gets a usable value whatever the store holds. Each reader
 * returns the fallback for a missing key without writing it, and returns a good value untouched.
 * Otherwise it describes the stored value, works out a replacement, has the old value kept aside
 * with a warning, and writes the replacement in the expected kind, so the next read takes the
 * short path.
 */
#include "foundation/save/SavedNumbers.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.hpp"
#include "foundation/save/PrefsStore.hpp"

namespace SavedNumbers {

namespace {

using Kind = engine::Preferences::Kind;

// A number as a text holds it: the whole text, to the nearest whole number ("12", "12.0", "3e9").
std::optional<double> NumberIn(std::string_view text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check rejects text such as "12abc", and the finite check is needed because
    // from_chars accepts "inf" and "nan".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// What is stored under the key, for the log line, and as a number when it is one.
struct Stored {
    std::string shown;
    std::optional<double> number;
};

Stored Look(engine::Preferences& prefs, std::string_view key) {
    switch (prefs.KindOf(key)) {
        case Kind::Int: {
            const int v = prefs.GetInt(key);
            return {std::to_string(v), v};
        }
        case Kind::Float: {
            const float f = prefs.GetFloat(key);
            std::optional<double> n;
            if (std::isfinite(f)) n = static_cast<double>(f);
            return {"the float " + std::to_string(f), n};
        }
        case Kind::String: {
            std::string text = prefs.GetString(key);
            std::optional<double> n = NumberIn(text);
            // Shortens only the logged text; the number was already parsed from the whole.
            if (text.size() > 40) text = text.substr(0, 40) + "...";
            return {"the text \"" + text + "\"", n};
        }
        case Kind::Missing:
            break;
    }
    return {};
}

// Must run before the caller's write, which overwrites the value being kept.
void Replace(engine::Preferences& prefs, std::string_view key, const Stored& was, const std::string& now) {
    const std::string kept = prefs.KeepAside(key);
    engine::Log::Warning("Saved {} was {}; the game reads it as {} (the saved value is kept as {})", key,
                         was.shown, now, kept);
}

}  // namespace

int ReadInt(std::string_view key, int fallback, SaveKeys::Range range) {
    engine::Preferences& prefs = foundation::PrefsStore();
    const Kind kind = prefs.KindOf(key);
    if (kind == Kind::Missing) return fallback;
    if (kind == Kind::Int) {
        const int v = prefs.GetInt(key);
        if (range.Contains(v)) return v;
    }
    const Stored was = Look(prefs, key);
    int now = fallback;
    if (was.number) {
        // Clamping happens while the value is still a double, since casting one outside int is
        // undefined: the text "3e9" with the full range gives 2147483647. Halves normally round to
        // even, so "2.5" gives 2.
        const double whole = std::nearbyint(*was.number);
        now = whole < range.min ? range.min
                                : (whole > range.max ? range.max : static_cast<int>(whole));
    }
    Replace(prefs, key, was, std::to_string(now));
    prefs.SetInt(key, now);
    return now;
}

bool ReadFlag(std::string_view key, bool fallback) {
    engine::Preferences& prefs = foundation::PrefsStore();
    const Kind kind = prefs.KindOf(key);
    if (kind == Kind::Missing) return fallback;
    if (kind == Kind::Int) {
        const int v = prefs.GetInt(key);
        if (v == 0 || v == 1) return v == 1;
    }
    const Stored was = Look(prefs, key);
    // A stored integer such as 2 reads false even when the fallback is true; the fallback serves
    // only values holding no number. The text "1.0" reads true.
    bool now = false;
    if (kind != Kind::Int && !was.number) now = fallback;
    if (kind != Kind::Int && was.number) now = *was.number == 1.0;
    Replace(prefs, key, was, now ? "1" : "0");
    prefs.SetInt(key, now ? 1 : 0);
    return now;
}

float ReadFloat(std::string_view key, float fallback) {
    engine::Preferences& prefs = foundation::PrefsStore();
    const Kind kind = prefs.KindOf(key);
    if (kind == Kind::Missing) return fallback;
    if (kind == Kind::Float) {
        const float f = prefs.GetFloat(key);
        if (std::isfinite(f)) return f;
    }
    const Stored was = Look(prefs, key);
    // The largest finite float; a number beyond it, such as the text "1e39", takes the fallback
    // instead of being clamped as ReadInt does.
    const double limit = 3.4028234663852886e38;
    const float now =
        was.number && std::fabs(*was.number) <= limit ? static_cast<float>(*was.number) : fallback;
    Replace(prefs, key, was, std::to_string(now));
    prefs.SetFloat(key, now);
    return now;
}

}  // namespace SavedNumbers
