#pragma once
// Places a label's glyphs the way the canvas measures them: one line per break, each character
// as wide as the canvas's metric says (Text::GlyphAdvance), lines of font size x line spacing,
// the block aligned in its rectangle by the label's anchor, rich-text sizes, colours, alpha and
// weight as the canvas's walk reports them; right-to-left script drawn in reading order. Shared
// by canvas labels and 3D labels.
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/UiRect.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/TextAnchor.hpp"
#include "render_gl/GlyphAtlas.hpp"

namespace render_gl {

struct UiQuadVertex {
    float position[3];
    float uv[2];
    float color[4];
};

// The atlas's white texel: solid quads sample it so they share the glyphs' batch.
inline constexpr float kWhiteTexel = 0.5f / 1024.0f;

struct LabelStyle {
    float fontSize = 14;
    bool richText = true;
    float lineSpacing = 1;
    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
    engine::Color color{1, 1, 1, 1};
    bool bold = false;
    bool italic = false;
};

// Appends two triangles per visible glyph. `rect` is in the label's local units, `toWorld`
// takes local points to the batch's space, and `pixelScale` is screen pixels per local unit
// (the size glyphs are rasterised at).
void AppendLabel(std::string_view text, const LabelStyle& style, engine::UiRect rect, float pixelScale,
                 const engine::Mat4& toWorld, GlyphAtlas& atlas, std::vector<UiQuadVertex>& out);

// The order in which a line's characters are drawn from left to right: runs of right-to-left
// script (Hebrew, Arabic) are turned, a line whose first strong character is right-to-left reads
// from the right as a whole, and left-to-right runs inside it (names, numbers) keep their order.
// Spaces and punctuation between two runs of one direction join them, others follow the line.
std::vector<std::size_t> VisualOrder(std::u32string_view line);

// Appends one quad (corners in batch space, counter-clockwise from bottom-left).
void AppendSolidQuad(const engine::Vec3 corners[4], engine::Color color, std::vector<UiQuadVertex>& out);

}  // namespace render_gl
