/*
 * Keeps rasterised sprite pictures in a CPU buffer and mirrors it in one RGBA texture. Get looks a
 * picture up or has the raster draw it into a scratch buffer, copies it onto the current shelf and
 * widens the range of dirty rows; Flush then uploads that range, so it has to run before the
 * frame's draws. When no shelf has room the atlas is flagged full, and the next BeginFrame empties
 * it, leaving the current frame's coordinates intact.
 */
#include "render_gl/PictureAtlas.hpp"

#include <algorithm>
#include <cstring>

#include "engine/canvas/SpriteLibrary.hpp"

namespace render_gl {

namespace {

// Clamping first is enough to stay within kMaxSide, since 512 is itself even: 0 gives 2, 33 gives
// 34 and 512 stays 512.
int EvenSide(int side) {
    side = std::clamp(side, 2, PictureAtlas::kMaxSide);
    return (side + 1) & ~1;
}

}  // namespace

PictureAtlas::~PictureAtlas() {
    if (m_Texture) glDeleteTextures(1, &m_Texture);
}

void PictureAtlas::Init() {
    m_Pixels.assign(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    glGenTextures(1, &m_Texture);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void PictureAtlas::BeginFrame() {
    if (m_Full) Reset();
}

void PictureAtlas::Reset() {
    m_Entries.clear();
    std::fill(m_Pixels.begin(), m_Pixels.end(), std::uint8_t{0});
    m_ShelfX = m_ShelfY = m_ShelfHeight = 0;
    // All rows are marked dirty so that the zeros also overwrite old pictures in the texture,
    // including where the clear borders will fall.
    m_DirtyY0 = 0;
    m_DirtyY1 = kSize;
    m_Full = false;
}

const PictureAtlas::Entry& PictureAtlas::Get(const engine::SpriteInfo& sprite, int width, int height, bool grey) {
    static const Entry kNone;
    width = EvenSide(width);
    height = EvenSide(height);
    // Height sits in bits 0 to 11, width in 12 to 23, grey in bit 24 and the version above. Sides
    // of at most 512 fit their 12 bits, so the fields do not overlap.
    const std::uint64_t key = (sprite.version << 25) ^ (static_cast<std::uint64_t>(grey) << 24) ^
                              (static_cast<std::uint64_t>(width) << 12) ^ static_cast<std::uint64_t>(height);
    if (auto it = m_Entries.find(key); it != m_Entries.end()) return it->second;
    // Pictures already stored are still served while full. A refusal is not cached, so the picture
    // is tried again after the reset.
    if (m_Full || !m_Texture) return kNone;
    // One pixel of clear space around each picture, so sampling its edge never reads a neighbour.
    if (m_ShelfX + width + 2 > kSize) {
        m_ShelfX = 0;
        m_ShelfY += m_ShelfHeight;
        m_ShelfHeight = 0;
    }
    if (m_ShelfY + height + 2 > kSize) {
        m_Full = true;
        return kNone;
    }
    m_Raster.Render(sprite.picture, width, height, m_Scratch);
    if (grey)
        for (std::size_t i = 0; i + 3 < m_Scratch.size(); i += 4) {
            // Luminance, lifted a little towards white so greyed pictures stay light.
            const float l = 0.299f * m_Scratch[i] + 0.587f * m_Scratch[i + 1] + 0.114f * m_Scratch[i + 2];
            // The lift is scaled by alpha because the pixels are premultiplied. Opaque red has a
            // luminance of about 76, giving 76 * 0.85 + 0.15 * 255, or 103.
            const auto v = static_cast<std::uint8_t>(std::min(l * 0.85f + 0.15f * m_Scratch[i + 3], 255.0f));
            // Colour may not exceed alpha in premultiplied pixels.
            m_Scratch[i] = m_Scratch[i + 1] = m_Scratch[i + 2] = std::min(v, m_Scratch[i + 3]);
        }
    const int x0 = m_ShelfX + 1, y0 = m_ShelfY + 1;
    for (int row = 0; row < height; ++row)
        std::memcpy(&m_Pixels[(static_cast<std::size_t>(y0 + row) * kSize + static_cast<std::size_t>(x0)) * 4],
                    &m_Scratch[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4],
                    static_cast<std::size_t>(width) * 4);
    // An end at or before the start means nothing is dirty, so the range starts from this picture
    // instead of stretching from row 0.
    if (m_DirtyY1 <= m_DirtyY0) {
        m_DirtyY0 = y0;
        m_DirtyY1 = y0 + height;
    } else {
        m_DirtyY0 = std::min(m_DirtyY0, y0);
        m_DirtyY1 = std::max(m_DirtyY1, y0 + height);
    }
    const float s = 1.0f / kSize;
    Entry e;
    e.u0 = static_cast<float>(x0) * s;
    e.v0 = static_cast<float>(y0) * s;
    e.u1 = static_cast<float>(x0 + width) * s;
    e.v1 = static_cast<float>(y0 + height) * s;
    e.valid = true;
    m_ShelfX += width + 2;
    m_ShelfHeight = std::max(m_ShelfHeight, height + 2);
    return m_Entries.emplace(key, e).first->second;
}

void PictureAtlas::Flush() {
    if (m_DirtyY1 <= m_DirtyY0 || !m_Texture) return;
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_DirtyY0, kSize, m_DirtyY1 - m_DirtyY0, GL_RGBA, GL_UNSIGNED_BYTE,
                    &m_Pixels[static_cast<std::size_t>(m_DirtyY0) * kSize * 4]);
    m_DirtyY0 = m_DirtyY1 = 0;
}

}  // namespace render_gl
