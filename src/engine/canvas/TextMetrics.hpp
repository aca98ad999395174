#pragma once
// Glyph widths of the game's one font, for the canvas's text layout and for the window's text
// drawing, so a headless layout and the window place every character at the same spot.
//
// The font is "DejaVu Sans", opened where its package installs it or else found through
// fontconfig, once per process; widths are the font's
// unhinted advances in font units over its em size, so a width is the same at every size and on
// every machine that has the same font file (no hinting, no kerning: the window draws glyphs at
// these advances too). The table is read-only data shared by every engine; it holds no game
// state. Without the font, widths fall back to half the font size per character and
// FontAvailable() says so; the runner refuses to start then.
#include <string>
#include <string_view>

namespace engine {

class TextMetrics {
public:
    // The font file in use; empty when none was found.
    static const std::string& FontFile();
    static bool FontAvailable() { return !FontFile().empty(); }

    // Advance of one code point at font size 1.
    static float AdvancePerEm(char32_t codePoint);
    // Distance above and below the baseline at font size 1 (both positive).
    static float AscenderPerEm();
    static float DescenderPerEm();

    // The code point at the start of a UTF-8 sequence (U+FFFD when malformed).
    static char32_t DecodeUtf8(std::string_view sequence);
};

}  // namespace engine
