/*
 * Measures, strips and enumerates label text that may hold rich text tags. Walk is the single
 * scanner behind these methods: it reads tags through ParseTag, keeps the current style and
 * reports visible characters and line breaks to two callbacks. Width, line count and stripped text
 * are just different callbacks over the same walk, so they agree on what counts as a tag, a
 * character or a break.
 */
#include "engine/canvas/Text.hpp"

#include "engine/canvas/TextMetrics.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

namespace engine {

namespace {

// Names that count as tags. Those Walk has no branch for, such as "mark" or "indent", are still
// removed from the visible text but change no style; a name not listed here is shown as ordinary
// text.
constexpr std::array<std::string_view, 23> kTags = {
    "b",         "i",         "u",       "s",     "color",       "alpha",  "size", "font",
    "material",  "mark",      "sup",     "sub",   "voffset",     "cspace", "nobr", "lowercase",
    "uppercase", "smallcaps", "noparse", "align", "line-height", "indent", "br"};

// The value is a view into the scanned text, so it must not outlive it; the name is a view into
// kTags. A length of 0 means no tag was recognised, even if other fields are filled.
struct Tag {
    std::string_view name;
    std::string_view value;
    bool closing = false;
    std::size_t length = 0;  // characters the tag spans, brackets included
};

// A recognised tag at text[pos] ('<'), or length 0.
Tag ParseTag(std::string_view text, std::size_t pos) {
    Tag tag;
    // The first '>' ends the tag, even inside a quoted value.
    const std::size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return tag;
    std::string_view inner = text.substr(pos + 1, end - pos - 1);
    if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
    }
    const std::size_t eq = inner.find('=');
    std::string_view name = inner.substr(0, eq);
    if (eq != std::string_view::npos) tag.value = inner.substr(eq + 1);
    // A space or '<' in the name means this '<' is plain text. In "<b <i>" the first bracket is
    // rejected here, and the scan later finds "<i>" by itself.
    if (name.find_first_of(" <") != std::string_view::npos) return tag;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (std::string_view known : kTags)
        if (lower == known) {
            // Points at the table entry, not at lower, which dies on return.
            tag.name = known;
            tag.length = end - pos + 1;
            return tag;
        }
    return tag;
}

// The size a <size=...> value sets, from the label's base size and the current size.
float SizeFromValue(std::string_view value, float base, float current) {
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.remove_prefix(1);
    if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.remove_suffix(1);
    if (value.empty()) return current;
    const bool relative = value.front() == '+' || value.front() == '-';
    const bool percent = value.back() == '%';
    if (percent) value.remove_suffix(1);
    if (value.size() > 2 && value.substr(value.size() - 2) == "px") value.remove_suffix(2);
    // strtof needs a terminated string, which a view does not promise.
    std::string s(value);
    char* endp = nullptr;
    const float n = std::strtof(s.c_str(), &endp);
    if (endp == s.c_str()) return current;
    if (percent) return base * n / 100.0f;
    if (relative) return base + n;
    return n;
}

// Length of the UTF-8 sequence starting with this byte (1 for stray continuation bytes).
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// A <color=...> value: #RGB, #RGBA, #RRGGBB, #RRGGBBAA or one of the usual colour names.
std::optional<Color> ColorFromValue(std::string_view v) {
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v.remove_prefix(1);
    if (!v.empty() && (v.back() == '"' || v.back() == '\'')) v.remove_suffix(1);
    if (v.empty()) return std::nullopt;
    if (v.front() == '#') {
        v.remove_prefix(1);
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // All digits are checked first, so the arithmetic below never meets the -1 that marks a
        // bad one.
        for (char c : v)
            if (hex(c) < 0) return std::nullopt;
        float ch[4] = {1, 1, 1, 1};
        if (v.size() == 3 || v.size() == 4) {
            // Multiplying by 17 doubles the digit: F is 15 * 17 = 255 and 8 is 136, the same as
            // "88". Without a fourth digit alpha stays 1.
            for (std::size_t i = 0; i < v.size(); ++i) ch[i] = static_cast<float>(hex(v[i]) * 17) / 255.0f;
        } else if (v.size() == 6 || v.size() == 8) {
            for (std::size_t i = 0; i < v.size() / 2; ++i)
                ch[i] = static_cast<float>(hex(v[2 * i]) * 16 + hex(v[2 * i + 1])) / 255.0f;
        } else {
            return std::nullopt;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {{"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
                                       {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
                                       {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
                                       {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.125f, 0.94f, 1}},
                                       {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    std::string lower(v);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (const auto& n : kNames)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

// Walks the text: visible characters with the style they are drawn in, and line breaks.
template <class OnChar, class OnBreak>
void Walk(std::string_view text, float fontSize, bool richText, OnChar onChar, OnBreak onBreak) {
    // These stacks hold the style that was in force before an opening tag, so its closing tag can
    // restore it. With base 30, "<size=20><size=50%>" pushes 30, then 20, and draws at 15; the
    // closing tags go back to 20 and then 30.
    std::vector<float> sizes;
    std::vector<std::optional<Color>> colors;
    std::vector<float> alphas;
    Text::GlyphStyle style;
    style.size = fontSize;
    // Counters rather than flags, so that closing an inner bold leaves the outer one on. They stop
    // at 0, or a stray closing tag would cancel a later opening one.
    int bold = 0, italic = 0;
    bool noparse = false;  // inside <noparse>, only its closing tag is a tag
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (richText && ch == '<') {
            Tag tag = ParseTag(text, i);
            // Dropping the length makes the '<' fall through to the plain character path below.
            if (noparse && !(tag.closing && tag.name == "noparse")) tag.length = 0;
            if (tag.length > 0) {
                if (tag.name == "noparse") {
                    noparse = !tag.closing;
                } else if (tag.name == "br") {
                    onBreak();
                } else if (tag.name == "size") {
                    if (tag.closing) {
                        style.size = sizes.empty() ? fontSize : sizes.back();
                        if (!sizes.empty()) sizes.pop_back();
                    } else {
                        sizes.push_back(style.size);
                        style.size = SizeFromValue(tag.value, fontSize, style.size);
                    }
                } else if (tag.name == "color") {
                    if (tag.closing) {
                        style.color = colors.empty() ? std::nullopt : colors.back();
                        if (!colors.empty()) colors.pop_back();
                    } else {
                        // Pushed even when the value cannot be read, so that the matching closing
                        // tag pops its own entry and not that of an outer tag.
                        colors.push_back(style.color);
                        if (auto c = ColorFromValue(tag.value)) style.color = c;
                    }
                } else if (tag.name == "alpha") {
                    if (tag.closing) {
                        style.alpha = alphas.empty() ? 1.0f : alphas.back();
                        if (!alphas.empty()) alphas.pop_back();
                    } else if (auto c = ColorFromValue(
                                   "#FFFFFF" +
                                   std::string(tag.value.substr(tag.value.starts_with('#') ? 1 : 0)))) {
                        // Here c is white with the tag's digits appended as its alpha: "#80" is
                        // read as "#FFFFFF80" and gives 128 / 255, about 0.5.
                        alphas.push_back(style.alpha);
                        style.alpha = c->a;
                    }
                } else if (tag.name == "b") {
                    bold = std::max(0, bold + (tag.closing ? -1 : 1));
                    style.bold = bold > 0;
                } else if (tag.name == "i") {
                    italic = std::max(0, italic + (tag.closing ? -1 : 1));
                    style.italic = italic > 0;
                }
                i += tag.length;
                continue;
            }
        }
        if (ch == '\n') {
            onBreak();
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is limited to the bytes that are left.
        const std::size_t len = std::min(SequenceLength(ch), text.size() - i);
        // Control characters such as tab and carriage return are skipped, so they take no width
        // and are missing from stripped text.
        if (ch >= 0x20 && ch != 0x7F) onChar(text.substr(i, len), style);
        i += len;
    }
}

}  // namespace

float Text::GlyphAdvance(std::string_view character, float fontSize) {
    return TextMetrics::AdvancePerEm(TextMetrics::DecodeUtf8(character)) * fontSize;
}

// The character views passed to onGlyph point into text, and the style is Walk's own running one,
// so a caller that keeps either must copy it.
void Text::ForEachGlyph(std::string_view text, float fontSize, bool richText,
                        const std::function<void(std::string_view, const GlyphStyle&)>& onGlyph,
                        const std::function<void()>& onBreak) {
    Walk(text, fontSize, richText, onGlyph, onBreak);
}

float Text::MeasureWidth(std::string_view text, float fontSize, bool richText) {
    float widest = 0, line = 0;
    Walk(
        text, fontSize, richText,
        [&](std::string_view ch, const GlyphStyle& st) { line += GlyphAdvance(ch, st.size); },
        [&] {
            widest = std::max(widest, line);
            line = 0;
        });
    // The last line has no break after it, so it is compared here. Lines of 30, 50 and 20 give 50.
    return std::max(widest, line);
}

// Counts breaks plus one, so "a\n" has two lines and a text of nothing but style tags has one;
// only an empty string has none. The font size passed is 0 because no glyph is measured.
int Text::LineCount(std::string_view text, bool richText) {
    if (text.empty()) return 0;
    int lines = 1;
    Walk(
        text, 0, richText, [](std::string_view, const GlyphStyle&) {}, [&] { ++lines; });
    return lines;
}

std::string Text::StripTags(std::string_view text) {
    std::string out;
    Walk(
        text, 0, true, [&](std::string_view ch, const GlyphStyle&) { out.append(ch); },
        [&] { out.push_back('\n'); });
    return out;
}

std::string Text::VisibleText() const {
    if (m_RichText) return StripTags(m_Text);
    // Plain text is walked too, rather than returned as it is, so that control characters are
    // dropped as in the rich case while tags stay visible.
    std::string out;
    Walk(
        m_Text, 0, false, [&](std::string_view ch, const GlyphStyle&) { out.append(ch); },
        [&] { out.push_back('\n'); });
    return out;
}

float Text::PreferredWidth() const {
    return MeasureWidth(m_Text, static_cast<float>(m_FontSize), m_RichText);
}

// Three lines at font size 20 and line spacing 1.2 give 72. Size tags affect the width but not
// this height.
float Text::PreferredHeight() const {
    return static_cast<float>(LineCount(m_Text, m_RichText)) * static_cast<float>(m_FontSize) * m_LineSpacing;
}

// Axis 0 gives the width and any other axis the height, measured from the text again on each call.
LayoutValues Text::GetLayoutValues(int axis) const {
    return LayoutValues{0, axis == 0 ? PreferredWidth() : PreferredHeight(), -1};
}

}  // namespace engine
