#pragma once
// A text label. The text is kept exactly as written, rich-text tags included, and so are its
// font size, style, alignment and right-to-left flag; the window shapes and draws it.
//
// Width metric (what layout and game code measure with, and what the window draws at): each
// visible character (a UTF-8 code point that is not a control character) is as wide as the
// game font's advance for it at the current font size (TextMetrics). With rich text on, tags take no room:
// <b>, <i>, <u>, <s>, <color=...>, <alpha=...>, <size=...>, <font=...>, <material=...>, <mark=...>, <sup>,
// <sub>, <voffset=...>, <cspace=...>, <nobr>, <lowercase>, <uppercase>, <smallcaps>, <noparse>, <align=...>,
// <line-height=...>, <indent=...> and their closing forms; <br> breaks the line. A size tag
// sets the current size for the characters after it until its closing tag: <size=30> (or
// 30px) in pixels, <size=50%> relative to the label's font size, <size=+4> / <size=-4> relative
// to it. Anything else between angle brackets is text. A label is as wide as its widest line,
// and as high as its line count x font size x line spacing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/LayoutUtility.hpp"
#include "engine/canvas/UiTypes.hpp"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic, public ILayoutElement {
public:
    std::string DumpState() const override;  // for the scene dump
    Text() = default;
    Text(const Text&) = default;
    const ILayoutElement* AsLayoutElement() const override { return this; }

    const std::string& GetText() const { return m_Text; }
    // Written into the room the label already has: a label rewritten often (a notice shown again
    // and again) stops asking the heap once it has held its longest text.
    void SetText(std::string_view text) { m_Text.assign(text); }

    int FontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size < 0 ? 0 : size; }
    FontStyle GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(FontStyle s) { m_FontStyle = s; }
    TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a) { m_Alignment = a; }
    bool RightToLeft() const { return m_RightToLeft; }
    void SetRightToLeft(bool on) { m_RightToLeft = on; }
    bool SupportRichText() const { return m_RichText; }
    void SetSupportRichText(bool on) { m_RichText = on; }
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float s) { m_LineSpacing = s; }
    const std::string& FontName() const { return m_FontName; }
    void SetFontName(std::string name) { m_FontName = std::move(name); }

    // The metric above, for this label's text and settings.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The characters a reader sees: tags removed (when rich text is on), <br> as a line break.
    std::string VisibleText() const;

    // How a character is drawn where the rich-text tags put it: size, colour (none: the
    // label's), alpha and weight.
    struct GlyphStyle {
        float size = 0;
        std::optional<Color> color;
        float alpha = 1;
        bool bold = false;
        bool italic = false;
    };
    // Every visible character (one UTF-8 sequence) with its style, and each line break, in the
    // order they are read: what the window draws, on the same walk the metric measures.
    static void ForEachGlyph(std::string_view text, float fontSize, bool richText,
                             const std::function<void(std::string_view, const GlyphStyle&)>& onGlyph,
                             const std::function<void()>& onBreak);
    // Width of one character (a UTF-8 sequence) at a font size.
    static float GlyphAdvance(std::string_view character, float fontSize);
    static float MeasureWidth(std::string_view text, float fontSize, bool richText);
    static int LineCount(std::string_view text, bool richText);
    static std::string StripTags(std::string_view text);

    LayoutValues GetLayoutValues(int axis) const override;

private:
    std::string m_Text;
    int m_FontSize = 14;
    FontStyle m_FontStyle = FontStyle::Normal;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_RightToLeft = false;
    bool m_RichText = true;
    float m_LineSpacing = 1.0f;
    std::string m_FontName;
};

}  // namespace engine
