/*
 * Turns a label's text into textured triangles in three stages. The engine's text walk fills lines
 * with glyphs and pen positions, lines with right-to-left script are put into screen order, and
 * each glyph's atlas bitmap becomes two triangles sent through the label's matrix. Spacing comes
 * from the canvas's metrics and not from the bitmaps, so the pixel scale never changes a line's
 * width. Vertices are only appended, which lets labels and solid quads share one list. The working
 * buffers are thread-local and reused from call to call.
 */
#include "render_gl/TextLayout.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/canvas/Text.hpp"
#include "engine/canvas/TextMetrics.hpp"
#include "engine/canvas/UiTypes.hpp"

namespace render_gl {

namespace {

struct LaidGlyph {
    char32_t codePoint;
    float x;  // pen position from the line's start
    float advance;
    float size;
    engine::Color color;
    bool bold, italic;
};

// The width is the running sum of advances, so while a line is being filled it is also the next
// glyph's pen position.
struct Line {
    std::vector<LaidGlyph> glyphs;
    float width = 0;
};

void Push(std::vector<UiQuadVertex>& out, const engine::Vec3& p, float u, float v, const engine::Color& c) {
    out.push_back(UiQuadVertex{{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}});
}

}  // namespace

namespace {

enum class Direction { Left, Right, Neutral };

// Hebrew, Arabic and their presentation forms read right to left; letters and digits of other
// scripts left to right; spaces and punctuation take their surroundings' direction.
Direction DirectionOf(char32_t c) {
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return Direction::Right;
    // ASCII digits count as left-to-right, which keeps 12 from turning into 21 inside a Hebrew
    // line.
    if (c < 0x80) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return letter || (c >= '0' && c <= '9') ? Direction::Left : Direction::Neutral;
    }
    if ((c >= 0x2000 && c <= 0x206F) || (c >= 0x00A0 && c <= 0x00BF) || c == 0x00D7 || c == 0x00F7)
        return Direction::Neutral;
    return Direction::Left;
}

}  // namespace

// Entry k of the result is the index in the line of the character drawn k-th from the left. Two
// Hebrew letters, a space and "12" (indices 0 to 4) first reverse to 4 3 2 1 0; turning the
// left-to-right run back then gives 3 4 2 1 0.
std::vector<std::size_t> VisualOrder(std::u32string_view line) {
    const std::size_t n = line.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::vector<Direction> dir(n);
    Direction paragraph = Direction::Neutral;
    bool anyRight = false;
    for (std::size_t i = 0; i < n; ++i) {
        dir[i] = DirectionOf(line[i]);
        if (paragraph == Direction::Neutral && dir[i] != Direction::Neutral) paragraph = dir[i];
        anyRight = anyRight || dir[i] == Direction::Right;
    }
    // Past this point a strong character exists, so the line's direction is known and the next
    // loop leaves no neutral behind.
    if (!anyRight) return order;  // the common case: nothing to turn
    // A run of neutrals between two strong characters of one direction takes it; any other
    // takes the line's direction (that of its first strong character).
    for (std::size_t i = 0; i < n;) {
        if (dir[i] != Direction::Neutral) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && dir[end] == Direction::Neutral) ++end;
        // The entry before the run is already settled, because runs are resolved from left to
        // right. At either end of the line, the line's own direction stands in for the missing
        // neighbour.
        const Direction before = i > 0 ? dir[i - 1] : paragraph;
        const Direction after = end < n ? dir[end] : paragraph;
        const Direction take = before == after ? before : paragraph;
        for (std::size_t k = i; k < end; ++k) dir[k] = take;
        i = end;
    }
    // Reverse every right-to-left run in place; a right-to-left line then reads backwards as a
    // whole, its left-to-right runs (names, numbers) keeping their own order.
    auto reverseRuns = [&](Direction d) {
        for (std::size_t i = 0; i < n;) {
            // Directions are looked up through the order, since the whole line may already have
            // been reversed.
            if (dir[order[i]] != d) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < n && dir[order[end]] == d) ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    };
    if (paragraph == Direction::Right) {
        std::reverse(order.begin(), order.end());
        reverseRuns(Direction::Left);
    } else {
        reverseRuns(Direction::Right);
    }
    return order;
}

// The two triangles share the diagonal from corner 0 to corner 2. All six vertices sample one
// texel, so the quad has a flat colour.
void AppendSolidQuad(const engine::Vec3 corners[4], engine::Color color, std::vector<UiQuadVertex>& out) {
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int i : order) Push(out, corners[i], kWhiteTexel, kWhiteTexel, color);
}

void AppendLabel(std::string_view text, const LabelStyle& style, engine::UiRect rect, float pixelScale,
                 const engine::Mat4& toWorld, GlyphAtlas& atlas, std::vector<UiQuadVertex>& out) {
    if (text.empty() || style.fontSize <= 0) return;
    thread_local std::vector<Line> lines;
    lines.clear();
    // One line must exist before the walk starts, as the glyph callback writes to the last one. A
    // text with n breaks gives n + 1 lines, empty ones included.
    lines.emplace_back();
    engine::Text::ForEachGlyph(
        text, style.fontSize, style.richText,
        [&](std::string_view ch, const engine::Text::GlyphStyle& g) {
            Line& line = lines.back();
            engine::Color c = g.color.value_or(style.color);
            // A rich-text colour replaces the label's colour but is still faded by the label's
            // alpha: a tag alpha of 0.5 on a label at 0.5 gives 0.25, before the glyph's own
            // alpha.
            if (g.color) c.a *= style.color.a;
            c.a *= g.alpha;
            const float advance = engine::Text::GlyphAdvance(ch, g.size);
            line.glyphs.push_back(LaidGlyph{engine::TextMetrics::DecodeUtf8(ch), line.width, advance, g.size,
                                            c, g.bold || style.bold, g.italic || style.italic});
            line.width += advance;
        },
        [&] { lines.emplace_back(); });
    // Lines with right-to-left script are placed in the order they are read on screen; the
    // line's width, and so its alignment, stays what the canvas measured.
    thread_local std::u32string codes;
    thread_local std::vector<LaidGlyph> placed;
    for (Line& line : lines) {
        codes.clear();
        // Exactly one code per glyph is added, so the indices VisualOrder returns also index the
        // glyphs.
        for (const LaidGlyph& g : line.glyphs) codes += g.codePoint;
        const std::vector<std::size_t> order = VisualOrder(codes);
        bool moved = false;
        for (std::size_t i = 0; i < order.size() && !moved; ++i) moved = order[i] != i;
        if (!moved) continue;
        placed.clear();
        float x = 0;
        // Pen positions are rebuilt from zero in the new order. The advances are the same set, so
        // the line's width still holds.
        for (std::size_t i : order) {
            placed.push_back(line.glyphs[i]);
            placed.back().x = x;
            x += line.glyphs[i].advance;
        }
        line.glyphs.swap(placed);
    }

    // The baseline formula below counts the descender as a positive distance downwards. The glyph
    // box's centre then lies half of (ascender - descender) x size above the baseline: with 0.9
    // and 0.2 at size 20, 7 units.
    const float ascender = engine::TextMetrics::AscenderPerEm();
    const float descender = engine::TextMetrics::DescenderPerEm();
    const float lineHeight = style.fontSize * style.lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const float alignX = engine::AlignmentOnAxis(style.alignment, 0);
    const float alignY = engine::AlignmentOnAxis(style.alignment, 1);
    // Y runs upwards, so an alignment of 0 puts the block at the top and 1 at the bottom. With a
    // height of 100, a block of 40 and 0.5, it starts 30 below the top edge; a block taller than
    // the rectangle spills over by the same rule.
    const float blockTop = rect.YMax() - (rect.height - blockHeight) * alignY;
    // The scale is a divisor below, so a zero, tiny or negative one is replaced by 1.
    const float scale = pixelScale > 1e-4f ? pixelScale : 1.0f;

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float lineTop = blockTop - lineHeight * static_cast<float>(li);
        const float startX = rect.x + (rect.width - line.width) * alignX;
        for (const LaidGlyph& g : line.glyphs) {
            // The glyph box (ascender to descender) sits centred in its line.
            const float baseline = lineTop - lineHeight * 0.5f - (ascender - descender) * g.size * 0.5f;
            // Bitmaps come in whole pixel sizes: size 13 at scale 1.1 is 14.3 and asks for 14.
            // Dividing by the scale afterwards brings the bitmap's measures back to local units.
            const int pixels = static_cast<int>(std::lround(g.size * scale));
            const GlyphAtlas::Glyph& bm = atlas.Get(g.codePoint, pixels, g.bold);
            // A glyph without a bitmap draws nothing, but its advance is already in the positions
            // of the glyphs after it.
            if (bm.width == 0 || bm.height == 0) continue;
            const float x0 = startX + g.x + static_cast<float>(bm.left) / scale;
            const float y1 = baseline + static_cast<float>(bm.top) / scale;
            const float x1 = x0 + static_cast<float>(bm.width) / scale;
            const float y0 = y1 - static_cast<float>(bm.height) / scale;
            const float slant = g.italic ? 0.2f : 0.0f;
            auto at = [&](float x, float y) {
                // Italics are a shear about the baseline: a point 10 units above it moves 2 to the
                // right, and points below it move left.
                const engine::Vec4 p = toWorld * engine::Vec4(x + (y - baseline) * slant, y, 0, 1);
                return engine::Vec3(p);
            };
            const engine::Vec3 bl = at(x0, y0), tl = at(x0, y1), tr = at(x1, y1), br = at(x1, y0);
            // The top edge takes v0 and the bottom edge v1, since y grows upwards here while v0
            // belongs to the bitmap's top.
            Push(out, bl, bm.u0, bm.v1, g.color);
            Push(out, tl, bm.u0, bm.v0, g.color);
            Push(out, tr, bm.u1, bm.v0, g.color);
            Push(out, tr, bm.u1, bm.v0, g.color);
            Push(out, br, bm.u1, bm.v1, g.color);
            Push(out, bl, bm.u0, bm.v1, g.color);
        }
    }
}

}  // namespace render_gl
