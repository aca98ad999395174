#pragma once
// Turns a picture description (engine/canvas/Picture.hpp) into pixels on the processor, at the
// size the window draws it. Shapes are drawn from their signed distances, so every edge is
// smooth at any size without supersampling; glyph runs are shaped by HarfBuzz and rasterised by
// FreeType (colour emoji from their bitmap strike, the icon and text fonts from their outlines),
// then scaled into their box by area averaging.
//
// The pixels are premultiplied RGBA, rows from the top down, so bilinear sampling of their
// edges never darkens them. The fonts are found by fontconfig when first needed: colour emoji
// "Noto Color Emoji" (fonts-noto-color-emoji), the icons "FontAwesome" (fonts-font-awesome)
// and the game font's bold face. A font that is missing leaves its layers empty, logged once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Picture;
}

namespace render_gl {

class PictureRaster {
public:
    PictureRaster();
    ~PictureRaster();
    PictureRaster(const PictureRaster&) = delete;
    PictureRaster& operator=(const PictureRaster&) = delete;

    // Draws `picture` over `width` x `height` pixels into `rgba` (resized to fit).
    void Render(const engine::Picture& picture, int width, int height, std::vector<std::uint8_t>& rgba);

    // Whether each font was found (after it was first needed, or on asking).
    bool HasEmojiFont();
    bool HasIconFont();

private:
    struct Fonts;
    std::unique_ptr<Fonts> m_Fonts;
};

}  // namespace render_gl
