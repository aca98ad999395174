#pragma once
// Glyph bitmaps of the game font (TextMetrics::FontFile) rasterised by FreeType into one
// single-channel texture, packed in shelves, keyed by code point, pixel size and weight. Only
// the pictures come from here: where a glyph goes is decided by the canvas's metrics, so the
// window draws every character where a headless layout put it. When the atlas fills up it
// starts over empty (the frame's later glyphs are packed afresh and the earlier ones stay
// valid until the next frame starts).
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace render_gl {

class GlyphAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas
        int width = 0, height = 0;             // bitmap pixels
        int left = 0, top = 0;                 // bitmap offset from the pen, y up
    };

    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    // Loads the font file; false with a sentence in `error` when it cannot.
    bool Init(const std::string& fontFile, std::string& error);
    // The glyph at a pixel size (clamped to 4..256), rasterised on first use.
    const Glyph& Get(char32_t codePoint, int pixelSize, bool bold);
    // Sends glyphs added since the last call to the texture.
    void Flush();
    GLuint Texture() const { return m_Texture; }
    // Starts a frame: a full atlas is emptied here, never in the middle of a frame's batch.
    void BeginFrame();

private:
    bool Rasterise(char32_t codePoint, int pixelSize, bool bold, Glyph& out);
    void Reset();

    static constexpr int kSize = 1024;
    void* m_Library = nullptr;  // FT_Library and FT_Face, kept opaque to the header's users
    void* m_Face = nullptr;
    GLuint m_Texture = 0;
    std::vector<std::uint8_t> m_Pixels;
    int m_ShelfX = 0, m_ShelfY = 0, m_ShelfHeight = 0;
    bool m_Dirty = false;
    bool m_Full = false;
    std::unordered_map<std::uint64_t, Glyph> m_Glyphs;
};

}  // namespace render_gl
