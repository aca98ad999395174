#pragma once
// What a sprite name looks like, described rather than stored as art: the window rasterises the
// description at the size it draws it, so a picture is sharp on every screen and the engine
// carries no image files. A picture is one of
//   - layers drawn in order: shapes (rounded rectangles, ellipses, rings, stars, regular
//     polygons, each filled with a vertical gradient, with an optional outline and a soft edge
//     for shadows and glows) and glyph runs (colour emoji, an icon font's symbols, or the game
//     font's letters, shaped as one run so flags and joined emoji come out as one picture);
//   - or pixels (a picture the player chose, say), drawn as they are.
// Layer geometry is in the picture's own units: `size` wide and high, origin at the bottom-left,
// y up. A picture with a `slice` border is a panel: its corners keep their size (in canvas
// units) and its middle stretches to any rectangle; any other picture is fitted into the
// image's rectangle keeping its shape, centred.
//
// The engine knows nothing of what a picture means; content registers one per sprite name
// (SpriteLibrary) and `label` names it for the UI dump ("drawn:coin", "emoji:trophy", ...).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

struct PictureLayer {
    enum class Kind { RoundedRect, Ellipse, Ring, Star, Polygon, Glyphs };
    enum class Font { Emoji, Icons, Text };

    Kind kind = Kind::RoundedRect;
    Vec4 box{0, 0, 0, 0};  // x0, y0, x1, y1 in picture units
    // Rounded rectangle: corner radius; ring: band thickness; star: inner radius as a share of
    // the outer one (picture units except for the star).
    float radius = 0;
    int points = 5;       // star points, polygon sides
    float rotation = 0;   // degrees, counter-clockwise (stars and polygons)
    std::vector<Vec2> path;  // a polygon's own corners (picture units); empty: a regular one in box
    Color top{1, 1, 1, 1};     // fill at the box's top
    Color bottom{1, 1, 1, 1};  // fill at the box's bottom
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0;  // picture units, drawn inside the shape's edge
    float softness = 0;      // picture units of fade-out beyond the edge (shadows, glows)
    bool erase = false;      // cuts the shape out of what is drawn below (notches, holes)

    // Glyph runs: UTF-8 text shaped in one font, scaled to fit the box keeping its shape.
    // Emoji keep their own colours (`top` multiplies them); the others are filled like shapes.
    Font font = Font::Text;
    std::string text;
    bool bold = false;
};

struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top down
};

struct Picture {
    std::string label;
    Vec2 size{100, 100};
    Vec4 slice{0, 0, 0, 0};  // left, bottom, right, top; canvas units and picture units alike
    std::vector<PictureLayer> layers;
    std::shared_ptr<const PixelImage> pixels;

    bool Empty() const { return layers.empty() && !pixels; }
    bool Sliced() const { return slice.x > 0 || slice.y > 0 || slice.z > 0 || slice.w > 0; }
};

}  // namespace engine
