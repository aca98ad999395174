/*
 * Rasterises characters with FreeType into a CPU-side pixel buffer and mirrors that buffer in a GL
 * texture. Init comes first; then a frame runs BeginFrame, its Get calls, and Flush before the
 * quads are drawn. A miss in Get goes through Rasterise, which packs the bitmap at the shelf
 * cursor and marks the buffer dirty for Flush. Running out of room just sets a flag, and
 * BeginFrame does the emptying, so texture coordinates handed out during a frame keep pointing at
 * the same pixels.
 */
#include "render_gl/GlyphAtlas.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

namespace render_gl {

namespace {

FT_Library Lib(void* p) {
    return static_cast<FT_Library>(p);
}
FT_Face Face(void* p) {
    return static_cast<FT_Face>(p);
}

// Bit 0 holds the weight, the size starts at bit 1 and the code point at bit 20. Get clamps the
// size to 256 first, so it cannot run into the code point.
std::uint64_t Key(char32_t cp, int size, bool bold) {
    return (static_cast<std::uint64_t>(cp) << 20) | (static_cast<std::uint64_t>(size) << 1) |
           (bold ? 1u : 0u);
}

}  // namespace

GlyphAtlas::~GlyphAtlas() {
    if (m_Texture) glDeleteTextures(1, &m_Texture);
    // The face goes before its library, because FT_Done_FreeType also destroys the faces still
    // open in it.
    if (m_Face) FT_Done_Face(Face(m_Face));
    if (m_Library) FT_Done_FreeType(Lib(m_Library));
}

bool GlyphAtlas::Init(const std::string& fontFile, std::string& error) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error = "FreeType does not start";
        return false;
    }
    m_Library = lib;
    FT_Face face = nullptr;
    if (fontFile.empty() || FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0) {
        error = "the font \"" + fontFile + "\" cannot be read";
        return false;
    }
    m_Face = face;
    m_Pixels.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    glGenTextures(1, &m_Texture);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, m_Pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One white texel at (0, 0) so solid quads can share the glyph texture and its batch.
    m_Pixels[0] = m_Pixels[1] = m_Pixels[kSize] = m_Pixels[kSize + 1] = 255;
    m_ShelfX = 4;
    // The texture was created from zeros before the white block was written, so it needs an
    // upload.
    m_Dirty = true;
    return true;
}

void GlyphAtlas::BeginFrame() {
    if (m_Full) Reset();
}

void GlyphAtlas::Reset() {
    m_Glyphs.clear();
    std::fill(m_Pixels.begin(), m_Pixels.end(), std::uint8_t{0});
    m_Pixels[0] = m_Pixels[1] = m_Pixels[kSize] = m_Pixels[kSize + 1] = 255;
    m_ShelfX = 4;
    m_ShelfY = 0;
    m_ShelfHeight = 2;
    m_Full = false;
    m_Dirty = true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codePoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    const std::uint64_t key = Key(codePoint, pixelSize, bold);
    auto it = m_Glyphs.find(key);
    if (it != m_Glyphs.end()) return it->second;
    Glyph g;
    // A failed glyph is stored as an empty one, so FreeType is not asked again on each draw.
    if (!Rasterise(codePoint, pixelSize, bold, g)) g = Glyph{};
    return m_Glyphs.emplace(key, g).first->second;
}

bool GlyphAtlas::Rasterise(char32_t codePoint, int pixelSize, bool bold, Glyph& out) {
    if (!m_Face) return false;
    FT_Face face = Face(m_Face);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    if (FT_Load_Char(face, codePoint, FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The em size in 26.6 fixed point, divided by 24: at 48 pixels that is 3072 / 24 = 128, or
        // 2 pixels of extra weight.
        const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
        FT_Outline_Embolden(&slot->outline, strength);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = w;
    out.height = h;
    // Blank glyphs such as the space succeed without taking atlas room.
    if (w == 0 || h == 0) return true;
    // The spare pixel keeps linear filtering from reading the neighbouring glyph.
    if (m_ShelfX + w + 1 > kSize) {
        m_ShelfX = 0;
        m_ShelfY += m_ShelfHeight + 1;
        m_ShelfHeight = 0;
    }
    if (m_ShelfY + h + 1 > kSize || w + 1 > kSize) {
        m_Full = true;  // emptied when the next frame starts; this glyph is skipped once
        out.width = out.height = 0;
        return true;
    }
    for (int row = 0; row < h; ++row)
        std::memcpy(
            &m_Pixels[static_cast<std::size_t>(m_ShelfY + row) * kSize + static_cast<std::size_t>(m_ShelfX)],
            bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch, static_cast<std::size_t>(w));
    const float s = 1.0f / kSize;
    out.u0 = static_cast<float>(m_ShelfX) * s;
    out.v0 = static_cast<float>(m_ShelfY) * s;
    out.u1 = static_cast<float>(m_ShelfX + w) * s;
    out.v1 = static_cast<float>(m_ShelfY + h) * s;
    m_ShelfX += w + 1;
    m_ShelfHeight = std::max(m_ShelfHeight, h);
    m_Dirty = true;
    return true;
}

// Sends the whole buffer, however few glyphs were added. Draws issued before this call sample the
// old texture.
void GlyphAtlas::Flush() {
    if (!m_Dirty || !m_Texture) return;
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RED, GL_UNSIGNED_BYTE, m_Pixels.data());
    m_Dirty = false;
}

}  // namespace render_gl
