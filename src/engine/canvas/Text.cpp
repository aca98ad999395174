#include "engine/canvas/Text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

constexpr std::array<std::string_view, 23> kTags = {
    "b",         "i",         "u",       "s",     "color",       "alpha",  "size", "font",
    "material",  "mark",      "sup",     "sub",   "voffset",     "cspace", "nobr", "lowercase",
    "uppercase", "smallcaps", "noparse", "align", "line-height", "indent", "br"};

struct Tag {
    std::string_view name;
    std::string_view value;
    bool closing = false;
    std::size_t length = 0;  // characters the tag spans, brackets included
};

// A recognised tag at text[pos] ('<'), or length 0.
Tag ParseTag(std::string_view text, std::size_t pos) {
    Tag tag;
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
    if (name.find_first_of(" <") != std::string_view::npos) return tag;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (std::string_view known : kTags)
        if (lower == known) {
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

// Walks the text: visible characters with the size they are drawn at, and line breaks.
template <class OnChar, class OnBreak>
void Walk(std::string_view text, float fontSize, bool richText, OnChar onChar, OnBreak onBreak) {
    std::vector<float> sizes;
    float current = fontSize;
    bool noparse = false;  // inside <noparse>, only its closing tag is a tag
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (richText && ch == '<') {
            Tag tag = ParseTag(text, i);
            if (noparse && !(tag.closing && tag.name == "noparse")) tag.length = 0;
            if (tag.length > 0) {
                if (tag.name == "noparse") {
                    noparse = !tag.closing;
                } else if (tag.name == "br") {
                    onBreak();
                } else if (tag.name == "size") {
                    if (tag.closing) {
                        current = sizes.empty() ? fontSize : sizes.back();
                        if (!sizes.empty()) sizes.pop_back();
                    } else {
                        sizes.push_back(current);
                        current = SizeFromValue(tag.value, fontSize, current);
                    }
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
        const std::size_t len = std::min(SequenceLength(ch), text.size() - i);
        if (ch >= 0x20 && ch != 0x7F) onChar(text.substr(i, len), current);
        i += len;
    }
}

}  // namespace

float Text::MeasureWidth(std::string_view text, float fontSize, bool richText) {
    float widest = 0, line = 0;
    Walk(
        text, fontSize, richText, [&](std::string_view, float size) { line += 0.5f * size; },
        [&] {
            widest = std::max(widest, line);
            line = 0;
        });
    return std::max(widest, line);
}

int Text::LineCount(std::string_view text, bool richText) {
    if (text.empty()) return 0;
    int lines = 1;
    Walk(
        text, 0, richText, [](std::string_view, float) {}, [&] { ++lines; });
    return lines;
}

std::string Text::StripTags(std::string_view text) {
    std::string out;
    Walk(
        text, 0, true, [&](std::string_view ch, float) { out.append(ch); }, [&] { out.push_back('\n'); });
    return out;
}

std::string Text::VisibleText() const {
    if (m_RichText) return StripTags(m_Text);
    std::string out;
    Walk(
        m_Text, 0, false, [&](std::string_view ch, float) { out.append(ch); }, [&] { out.push_back('\n'); });
    return out;
}

float Text::PreferredWidth() const {
    return MeasureWidth(m_Text, static_cast<float>(m_FontSize), m_RichText);
}

float Text::PreferredHeight() const {
    return static_cast<float>(LineCount(m_Text, m_RichText)) * static_cast<float>(m_FontSize) * m_LineSpacing;
}

LayoutValues Text::GetLayoutValues(int axis) const {
    return LayoutValues{0, axis == 0 ? PreferredWidth() : PreferredHeight(), -1};
}

}  // namespace engine
