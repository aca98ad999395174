/*
 * Typed reads and writes of single values in the preferences store, one class per value type, with
 * the key passed on each call. Flags, ints and floats are read through SavedNumbers, while dates
 * and vectors are kept as text that is formatted on Set and parsed on Get. A read that finds no
 * usable text falls back to the variable's _defaultValue. The setters here only write to the
 * store; flushing is a separate step through FlushStore.
 */
#include "foundation/save/PlayerPrefsVar.hpp"

#include <charconv>
#include <cstdio>
#include <vector>

#include "engine/core/Log.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SavedNumbers.hpp"

namespace PlayerPrefsVars {

using foundation::PrefsStore;

template <class T>
void PlayerPrefsVar<T>::FlushStore() {
    PrefsStore().Flush();
}
// The template body above is visible only in this source file, so each value type needs its
// instantiation here; a new type without one would fail to link when FlushStore is used.
template class PlayerPrefsVar<bool>;
template class PlayerPrefsVar<int>;
template class PlayerPrefsVar<float>;
template class PlayerPrefsVar<std::string>;
template class PlayerPrefsVar<DateTime>;
template class PlayerPrefsVar<engine::Vec2>;
template class PlayerPrefsVar<engine::Vec3>;

bool PlayerPrefsBool::Get(const std::string& key) const {
    return SavedNumbers::ReadFlag(key, _defaultValue);
}
void PlayerPrefsBool::Set(const std::string& key, const bool& value) {
    PrefsStore().SetInt(key, value ? 1 : 0);
}

// The range applies on reading only: Set stores the number as given.
int PlayerPrefsInt::Get(const std::string& key) const {
    return SavedNumbers::ReadInt(key, _defaultValue, _range);
}
void PlayerPrefsInt::Set(const std::string& key, const int& value) {
    PrefsStore().SetInt(key, value);
}

float PlayerPrefsFloat::Get(const std::string& key) const {
    return SavedNumbers::ReadFloat(key, _defaultValue);
}
void PlayerPrefsFloat::Set(const std::string& key, const float& value) {
    PrefsStore().SetFloat(key, value);
}

std::string PlayerPrefsString::Get(const std::string& key) const {
    // Absence is judged by the key, not by empty text, so a deliberately saved empty string is not
    // mistaken for a missing one.
    if (!PrefsStore().HasKey(key)) return _defaultValue;
    return PrefsStore().GetString(key, _defaultValue);
}
void PlayerPrefsString::Set(const std::string& key, const std::string& value) {
    PrefsStore().SetString(key, value);
}

// ---- date and time ----

std::string DateTime::ToString() const {
    // Zero-padded, month first, because Parse expects fixed widths: 4 March 2024, 05:06:07 becomes
    // "03/04/2024 05:06:07".
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return buf;
}

namespace {

// Consumes exactly the given number of characters from the front of the view. With two digits
// asked, "7/" fails because the number ends after one character; on failure the view is left
// unmoved.
bool ReadInt(std::string_view& text, int& out, std::size_t digits) {
    if (text.size() < digits) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + digits, out);
    if (ec != std::errc() || end != text.data() + digits) return false;
    text.remove_prefix(digits);
    return true;
}
bool Expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// "(a, b, ...)": drop the brackets, split at commas, read each piece as a number.
std::optional<std::vector<float>> ParseNumbers(std::string_view text, std::size_t expected) {
    if (text.size() < 2) return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::vector<float> out;
    while (true) {
        std::size_t comma = text.find(',');
        // At the last piece comma is npos, so substr takes the rest. Trimming matters because
        // from_chars does not skip leading spaces: "(1.00, 2.50)" yields " 2.50" as its second
        // piece.
        std::string_view piece = Trim(text.substr(0, comma));
        float v = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // The whole piece must be a number, so "1.5x", a doubled comma or a trailing comma rejects
        // the entire text.
        if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
        out.push_back(v);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (out.size() != expected) return std::nullopt;
    return out;
}

std::string FormatNumbers(std::initializer_list<float> values) {
    std::string out = "(";
    bool first = true;
    for (float v : values) {
        char buf[64];
        // Two decimals are kept, so a saved vector comes back rounded: 1.237 is stored as "1.24".
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
        if (!first) out += ", ";
        out += buf;
        first = false;
    }
    return out + ")";
}

}  // namespace

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    DateTime d;
    // Each call eats its part from the front, so the order of the chain is the text format itself;
    // the final empty check rejects trailing characters.
    if (!ReadInt(text, d.month, 2) || !Expect(text, '/') || !ReadInt(text, d.day, 2) || !Expect(text, '/') ||
        !ReadInt(text, d.year, 4) || !Expect(text, ' ') || !ReadInt(text, d.hour, 2) || !Expect(text, ':') ||
        !ReadInt(text, d.minute, 2) || !Expect(text, ':') || !ReadInt(text, d.second, 2) || !text.empty())
        return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minute > 59 ||
        d.second > 59)
        return std::nullopt;
    return d;
}

DateTime PlayerPrefsDateTime::Get(const std::string& key) const {
    std::string text = PrefsStore().GetString(key);
    if (text.empty()) {
        // Reading a missing or empty date also stores the default, so later reads return that
        // saved date even if _defaultValue differs by then.
        PrefsStore().SetString(key, _defaultValue.ToString());
        return _defaultValue;
    }
    if (auto parsed = DateTime::Parse(text)) return *parsed;
    // Unlike the empty case, the unreadable text stays in the store until the next Set.
    engine::Log::Warning("Saved date under {} does not parse (\"{}\"); using the default", key, text);
    return _defaultValue;
}
void PlayerPrefsDateTime::Set(const std::string& key, const DateTime& value) {
    PrefsStore().SetString(key, value.ToString());
}

// ---- vectors ----

std::string PlayerPrefsVector2::Format(engine::Vec2 v) {
    return FormatNumbers({v.x, v.y});
}
std::optional<engine::Vec2> PlayerPrefsVector2::Parse(std::string_view text) {
    auto n = ParseNumbers(text, 2);
    if (!n) {
        engine::Log::Warning("Vector text \"{}\" does not hold two numbers", text);
        return std::nullopt;
    }
    // ParseNumbers has already checked the count, so both indexes exist.
    return engine::Vec2((*n)[0], (*n)[1]);
}
engine::Vec2 PlayerPrefsVector2::Get(const std::string& key) const {
    // Checked first so that an absent key gives the default without Parse logging a warning; text
    // that is present but malformed gives the default with one.
    if (!PrefsStore().HasKey(key)) return _defaultValue;
    return Parse(PrefsStore().GetString(key)).value_or(_defaultValue);
}
void PlayerPrefsVector2::Set(const std::string& key, const engine::Vec2& value) {
    PrefsStore().SetString(key, Format(value));
}

std::string PlayerPrefsVector3::Format(engine::Vec3 v) {
    return FormatNumbers({v.x, v.y, v.z});
}
std::optional<engine::Vec3> PlayerPrefsVector3::Parse(std::string_view text) {
    auto n = ParseNumbers(text, 3);
    if (!n) {
        engine::Log::Warning("Vector text \"{}\" does not hold three numbers", text);
        return std::nullopt;
    }
    return engine::Vec3((*n)[0], (*n)[1], (*n)[2]);
}
engine::Vec3 PlayerPrefsVector3::Get(const std::string& key) const {
    if (!PrefsStore().HasKey(key)) return _defaultValue;
    return Parse(PrefsStore().GetString(key)).value_or(_defaultValue);
}
void PlayerPrefsVector3::Set(const std::string& key, const engine::Vec3& value) {
    PrefsStore().SetString(key, Format(value));
}

}  // namespace PlayerPrefsVars
