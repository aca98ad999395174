#include "render_gl/TextLayout.hpp"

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
    float size;
    engine::Color color;
    bool bold, italic;
};

struct Line {
    std::vector<LaidGlyph> glyphs;
    float width = 0;
};

void Push(std::vector<UiQuadVertex>& out, const engine::Vec3& p, float u, float v, const engine::Color& c) {
    out.push_back(UiQuadVertex{{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}});
}

}  // namespace

void AppendSolidQuad(const engine::Vec3 corners[4], engine::Color color, std::vector<UiQuadVertex>& out) {
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int i : order) Push(out, corners[i], kWhiteTexel, kWhiteTexel, color);
}

void AppendLabel(std::string_view text, const LabelStyle& style, engine::UiRect rect, float pixelScale,
                 const engine::Mat4& toWorld, GlyphAtlas& atlas, std::vector<UiQuadVertex>& out) {
    if (text.empty() || style.fontSize <= 0) return;
    thread_local std::vector<Line> lines;
    lines.clear();
    lines.emplace_back();
    engine::Text::ForEachGlyph(
        text, style.fontSize, style.richText,
        [&](std::string_view ch, const engine::Text::GlyphStyle& g) {
            Line& line = lines.back();
            engine::Color c = g.color.value_or(style.color);
            if (g.color) c.a *= style.color.a;
            c.a *= g.alpha;
            line.glyphs.push_back(LaidGlyph{engine::TextMetrics::DecodeUtf8(ch), line.width, g.size, c,
                                            g.bold || style.bold, g.italic || style.italic});
            line.width += engine::Text::GlyphAdvance(ch, g.size);
        },
        [&] { lines.emplace_back(); });

    const float ascender = engine::TextMetrics::AscenderPerEm();
    const float descender = engine::TextMetrics::DescenderPerEm();
    const float lineHeight = style.fontSize * style.lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const float alignX = engine::AlignmentOnAxis(style.alignment, 0);
    const float alignY = engine::AlignmentOnAxis(style.alignment, 1);
    const float blockTop = rect.YMax() - (rect.height - blockHeight) * alignY;
    const float scale = pixelScale > 1e-4f ? pixelScale : 1.0f;

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float lineTop = blockTop - lineHeight * static_cast<float>(li);
        const float startX = rect.x + (rect.width - line.width) * alignX;
        for (const LaidGlyph& g : line.glyphs) {
            // The glyph box (ascender to descender) sits centred in its line.
            const float baseline = lineTop - lineHeight * 0.5f - (ascender - descender) * g.size * 0.5f;
            const int pixels = static_cast<int>(std::lround(g.size * scale));
            const GlyphAtlas::Glyph& bm = atlas.Get(g.codePoint, pixels, g.bold);
            if (bm.width == 0 || bm.height == 0) continue;
            const float x0 = startX + g.x + static_cast<float>(bm.left) / scale;
            const float y1 = baseline + static_cast<float>(bm.top) / scale;
            const float x1 = x0 + static_cast<float>(bm.width) / scale;
            const float y0 = y1 - static_cast<float>(bm.height) / scale;
            const float slant = g.italic ? 0.2f : 0.0f;
            auto at = [&](float x, float y) {
                const engine::Vec4 p = toWorld * engine::Vec4(x + (y - baseline) * slant, y, 0, 1);
                return engine::Vec3(p);
            };
            const engine::Vec3 bl = at(x0, y0), tl = at(x0, y1), tr = at(x1, y1), br = at(x1, y0);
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
