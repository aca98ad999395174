#pragma once
// The pictures of sprite names (engine/canvas/Picture.hpp) as the window draws them: each is
// rasterised once per size it is drawn at (PictureRaster) into one premultiplied RGBA texture,
// packed in shelves. An entry is keyed by the sprite's registration version and its pixel
// size, so a picture registered again is drawn afresh and one drawn at a steady size is never
// rasterised twice. Sizes are rounded up to even pixels and kept at or below kMaxSide (a larger
// picture is drawn from that raster, stretched). When the texture fills up it starts over
// empty at the next frame; the frame's later pictures are skipped until then.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render_gl/PictureRaster.hpp"

namespace engine {
struct SpriteInfo;
}

namespace render_gl {

class PictureAtlas {
public:
    struct Entry {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // u0, v0 at the picture's top-left
        bool valid = false;
    };

    static constexpr int kSize = 2048;
    static constexpr int kMaxSide = 512;

    PictureAtlas() = default;
    PictureAtlas(const PictureAtlas&) = delete;
    PictureAtlas& operator=(const PictureAtlas&) = delete;
    ~PictureAtlas();

    void Init();
    // The sprite's picture at `width` x `height` pixels, rasterised on first use; `grey` is its
    // desaturated form (what is locked).
    const Entry& Get(const engine::SpriteInfo& sprite, int width, int height, bool grey = false);
    void BeginFrame();
    void Flush();
    GLuint Texture() const { return m_Texture; }
    PictureRaster& Raster() { return m_Raster; }

private:
    void Reset();

    PictureRaster m_Raster;
    GLuint m_Texture = 0;
    std::vector<std::uint8_t> m_Pixels;
    std::vector<std::uint8_t> m_Scratch;
    int m_ShelfX = 0, m_ShelfY = 0, m_ShelfHeight = 0;
    int m_DirtyY0 = 0, m_DirtyY1 = 0;
    bool m_Full = false;
    std::unordered_map<std::uint64_t, Entry> m_Entries;
};

}  // namespace render_gl
