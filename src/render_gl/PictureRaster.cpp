/*
 * Paints a picture, made of an optional pixel image and a list of layers, into premultiplied RGBA
 * bytes at a requested size. Render works on a floating-point raster: the image goes down first,
 * then the layers in order, each blended over what is there or erasing it. Shapes get their
 * coverage from signed distance functions, while text is shaped and rasterised by RenderRun and
 * fitted by DrawScaled. Fonts are opened on first use and kept with the rasteriser. Picture
 * coordinates have y pointing up, whereas raster rows run downwards, so the conversions flip y.
 */
#include "render_gl/PictureRaster.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/canvas/Picture.hpp"
#include "engine/canvas/TextMetrics.hpp"
#include "engine/core/Log.hpp"

namespace render_gl {

namespace {

using engine::Picture;
using engine::PictureLayer;
using engine::Vec2;

// Premultiplied colour.
struct Px {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Raster {
    int w = 0, h = 0;
    std::vector<Px> px;  // rows from the top down
    void Reset(int width, int height) {
        w = width;
        h = height;
        px.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Px{});
    }
    // There is no bounds check; callers clip their loops to the raster first.
    Px& At(int x, int y) { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]; }
    const Px& At(int x, int y) const {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
    }
    // Both colours must be premultiplied. Half-covered white (0.5, 0.5, 0.5, 0.5) over opaque
    // black gives 0.5 grey with alpha 1.
    void Over(int x, int y, const Px& c) {
        Px& d = At(x, y);
        const float k = 1.0f - c.a;
        d.r = c.r + d.r * k;
        d.g = c.g + d.g * k;
        d.b = c.b + d.b * k;
        d.a = c.a + d.a * k;
    }
};

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Works on straight, not premultiplied, colours; callers clamp t and premultiply the result
// afterwards.
engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// --- signed distances, negative inside -------------------------------------------------------

float RoundedRectDistance(Vec2 p, const engine::Vec4& box, float radius) {
    const Vec2 c((box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f);
    const Vec2 half(std::abs(box.z - box.x) * 0.5f, std::abs(box.w - box.y) * 0.5f);
    // A radius beyond half the shorter side is cut to it, which turns the box into a pill.
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // Symmetry folds the point into one quadrant and measures it from the centre of that corner's
    // circle. For a box from 0 to 10 with radius 2, the point (12, 5) gives q = (4, -3) and a
    // distance of 4 - 2 = 2.
    const Vec2 q(std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r);
    const Vec2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// An ellipse's distance, to first order (exact for circles): the implicit function over its
// gradient.
float EllipseDistance(Vec2 p, const engine::Vec4& box) {
    const Vec2 c((box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f);
    // A flat box would otherwise divide by zero below.
    const float a = std::max(std::abs(box.z - box.x) * 0.5f, 1e-4f);
    const float b = std::max(std::abs(box.w - box.y) * 0.5f, 1e-4f);
    const Vec2 d = p - c;
    const float k = Length(Vec2(d.x / a, d.y / b));
    const float g = Length(Vec2(d.x / (a * a), d.y / (b * b)));
    // The gradient vanishes at the centre, where the quotient would be 0 / 0; the shorter half
    // axis stands in as the depth.
    if (g < 1e-6f) return -std::min(a, b);
    // For a circle of radius 5 and a point 7 from its centre, k = 1.4 and g = 0.28, so the result
    // is 0.4 * 1.4 / 0.28 = 2.
    return (k - 1.0f) * k / g;
}

// Takes the distance to the nearest edge and gets the sign by counting edge crossings, so
// self-crossing paths fill by the even-odd rule. Fewer than three points report a huge distance,
// which paints nothing.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    if (v.size() < 3) return 1e9f;
    float best = 1e30f;
    bool inside = false;
    // j trails i and starts at the last point, which closes the path without repeating its first
    // point.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec2 a = v[j], b = v[i];
        const Vec2 e = b - a, w = p - a;
        const float len2 = e.x * e.x + e.y * e.y;
        // Repeated points make an edge of zero length; it is then measured as a single point.
        const float t = len2 > 0 ? Clamp01((w.x * e.x + w.y * e.y) / len2) : 0.0f;
        const Vec2 q = w - e * t;
        best = std::min(best, q.x * q.x + q.y * q.y);
        // The first test treats a vertex level with the point as belonging to one side, so it is
        // not counted twice. It also rules out horizontal edges before the division by b.y - a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
}

// The first vertex points straight up and a positive rotation turns it counterclockwise. A star
// alternates outer and inner vertices, so 5 points give 10 vertices 36 degrees apart, with the
// layer's radius as the inner radius relative to the outer one. A plain polygon ignores that
// radius.
std::vector<Vec2> StarPoints(const PictureLayer& l, bool star) {
    const Vec2 c((l.box.x + l.box.z) * 0.5f, (l.box.y + l.box.w) * 0.5f);
    const float outer = std::min(std::abs(l.box.z - l.box.x), std::abs(l.box.w - l.box.y)) * 0.5f;
    const int n = std::max(3, l.points);
    const int count = star ? n * 2 : n;
    std::vector<Vec2> v;
    v.reserve(static_cast<std::size_t>(count));
    const float start = (90.0f + l.rotation) * 3.14159265f / 180.0f;
    for (int i = 0; i < count; ++i) {
        const float ang = start + 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(count);
        const float r = star && (i % 2 == 1) ? outer * std::clamp(l.radius, 0.05f, 1.0f) : outer;
        v.emplace_back(c.x + std::cos(ang) * r, c.y + std::sin(ang) * r);
    }
    return v;
}

// --- resampling -----------------------------------------------------------------------------

// Draws `src` over `dst`, filling the rectangle (x, y, w, h) of destination pixels (y from the
// top); shrinking averages the source area under each pixel, growing samples bilinearly.
void DrawScaled(const Raster& src, float x, float y, float w, float h, Raster& dst, Px tint) {
    if (src.w <= 0 || src.h <= 0 || w <= 0 || h <= 0) return;
    // Source pixels per destination pixel; above 1 the image shrinks along that axis.
    const float sx = static_cast<float>(src.w) / w, sy = static_cast<float>(src.h) / h;
    const int x0 = std::max(0, static_cast<int>(std::floor(x))), x1 = std::min(dst.w, static_cast<int>(std::ceil(x + w)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y))), y1 = std::min(dst.h, static_cast<int>(std::ceil(y + h)));
    for (int dy = y0; dy < y1; ++dy)
        for (int dx = x0; dx < x1; ++dx) {
            // The destination pixel's footprint in source pixels, clipped to the drawn area.
            const float fx0 = (std::max(static_cast<float>(dx), x) - x) * sx;
            const float fx1 = (std::min(static_cast<float>(dx + 1), x + w) - x) * sx;
            const float fy0 = (std::max(static_cast<float>(dy), y) - y) * sy;
            const float fy1 = (std::min(static_cast<float>(dy + 1), y + h) - y) * sy;
            if (fx1 <= fx0 || fy1 <= fy0) continue;
            // How much of the destination pixel the drawn area covers.
            const float share = (fx1 - fx0) / sx * ((fy1 - fy0) / sy);
            Px sum;
            // Shrinking along either axis selects averaging for both. With a 4-pixel row drawn 2
            // wide, sx is 2 and the first destination pixel averages source columns 0 and 1;
            // partly covered columns count by their overlap.
            if (sx > 1.0f || sy > 1.0f) {
                float weight = 0;
                for (int j = static_cast<int>(fy0); j < std::min(src.h, static_cast<int>(std::ceil(fy1))); ++j) {
                    const float wy = std::min(fy1, static_cast<float>(j + 1)) - std::max(fy0, static_cast<float>(j));
                    for (int i = static_cast<int>(fx0); i < std::min(src.w, static_cast<int>(std::ceil(fx1))); ++i) {
                        const float wx =
                            std::min(fx1, static_cast<float>(i + 1)) - std::max(fx0, static_cast<float>(i));
                        const float k = wx * wy;
                        const Px& s = src.At(i, j);
                        sum.r += s.r * k, sum.g += s.g * k, sum.b += s.b * k, sum.a += s.a * k;
                        weight += k;
                    }
                }
                if (weight <= 0) continue;
                sum.r /= weight, sum.g /= weight, sum.b /= weight, sum.a /= weight;
            } else {
                // Source pixel centres lie at half coordinates, so 0.5 is taken off before finding
                // the four neighbours. Without it the picture would shift by half a source pixel.
                const float cx = (fx0 + fx1) * 0.5f - 0.5f, cy = (fy0 + fy1) * 0.5f - 0.5f;
                const int i0 = static_cast<int>(std::floor(cx)), j0 = static_cast<int>(std::floor(cy));
                const float tx = cx - static_cast<float>(i0), ty = cy - static_cast<float>(j0);
                // Neighbours beyond the border repeat the edge pixel, so the rim does not fade to
                // transparent.
                auto at = [&](int i, int j) -> const Px& {
                    return src.At(std::clamp(i, 0, src.w - 1), std::clamp(j, 0, src.h - 1));
                };
                const Px& a = at(i0, j0);
                const Px& b = at(i0 + 1, j0);
                const Px& c = at(i0, j0 + 1);
                const Px& d = at(i0 + 1, j0 + 1);
                auto mix = [&](float pa, float pb, float pc, float pd) {
                    return (pa * (1 - tx) + pb * tx) * (1 - ty) + (pc * (1 - tx) + pd * tx) * ty;
                };
                sum = {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
                       mix(a.a, b.a, c.a, d.a)};
            }
            // Scaling colour and alpha alike by the covered share antialiases a rectangle that
            // starts or ends inside a pixel.
            const float k = share;
            dst.Over(dx, dy, Px{sum.r * tint.r * k, sum.g * tint.g * k, sum.b * tint.b * k, sum.a * tint.a * k});
        }
}

// --- fonts ----------------------------------------------------------------------------------

// Asks fontconfig for a family and takes the answer only when it is that family (fontconfig
// offers any font it has instead).
std::string FindFontFile(const char* family, bool bold) {
    // Each call loads the whole font configuration, which is slow; Fonts::Open runs it once per
    // font and keeps the face.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string path;
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family))) {
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        // Both substitutions have to be applied before FcFontMatch, which expects a completed
        // pattern.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* found = nullptr;
            FcChar8* file = nullptr;
            int weight = 0;
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            // The found family must match the requested name exactly, and a bold request also
            // rejects lighter weights. Otherwise the path stays empty and the caller picks a
            // fallback or gives up.
            if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                std::string_view(reinterpret_cast<const char*>(found)) == family &&
                (!bold || weight >= FC_WEIGHT_BOLD))
                path = reinterpret_cast<const char*>(file);
            // The file name belongs to the match, so it had to be copied into the path before
            // this.
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

struct Face {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    // Set even when opening fails, so a missing font is searched for and logged once, not for each
    // picture.
    bool tried = false;
    bool color = false;  // a bitmap strike of colour glyphs
};

}  // namespace

struct PictureRaster::Fonts {
    FT_Library library = nullptr;
    Face emoji, icons, text;

    // HarfBuzz holds its own reference to the face, so both that font and the face are released,
    // and the library goes last because the faces live in it.
    ~Fonts() {
        for (Face* f : {&emoji, &icons, &text}) {
            if (f->font) hb_font_destroy(f->font);
            if (f->face) FT_Done_Face(f->face);
        }
        if (library) FT_Done_FreeType(library);
    }

    // Returns null when the font could not be opened; callers then leave the layer out.
    Face* Get(PictureLayer::Font which) {
        Face& f = which == PictureLayer::Font::Emoji ? emoji : which == PictureLayer::Font::Icons ? icons : text;
        if (!f.tried) Open(which, f);
        return f.face ? &f : nullptr;
    }

    void Open(PictureLayer::Font which, Face& f) {
        f.tried = true;
        if (!library && FT_Init_FreeType(&library) != 0) {
            // With the pointer left null, the next font to be opened tries to start FreeType
            // again.
            library = nullptr;
            return;
        }
        std::string file;
        const char* what = "";
        switch (which) {
            case PictureLayer::Font::Emoji:
                file = FindFontFile("Noto Color Emoji", false);
                what = "the colour emoji font (Noto Color Emoji, Debian package fonts-noto-color-emoji)";
                break;
            case PictureLayer::Font::Icons:
                file = FindFontFile("FontAwesome", false);
                what = "the icon font (FontAwesome, Debian package fonts-font-awesome)";
                break;
            case PictureLayer::Font::Text:
                file = FindFontFile("DejaVu Sans", true);
                // Without an installed DejaVu Sans Bold, text layers use the font file that the
                // text metrics name.
                if (file.empty()) file = engine::TextMetrics::FontFile();
                what = "the game font";
                break;
        }
        if (file.empty() || FT_New_Face(library, file.c_str(), 0, &f.face) != 0) {
            f.face = nullptr;
            engine::Log::Warning("Pictures drawn with {} are left out: it is not installed", what);
            return;
        }
        // Bitmap colour fonts cannot be set to an arbitrary size, so the first strike is selected
        // once here and DrawScaled later resizes the finished run.
        if (FT_HAS_COLOR(f.face) && f.face->num_fixed_sizes > 0) {
            f.color = true;
            FT_Select_Size(f.face, 0);
        }
        // Created after the strike is selected, because HarfBuzz takes its scale from the face's
        // current size.
        f.font = hb_ft_font_create_referenced(f.face);
    }
};

PictureRaster::PictureRaster() : m_Fonts(std::make_unique<Fonts>()) {}
PictureRaster::~PictureRaster() = default;

// The first call opens the font, so it can be slow and may log the warning.
bool PictureRaster::HasEmojiFont() {
    return m_Fonts->Get(PictureLayer::Font::Emoji) != nullptr;
}
bool PictureRaster::HasIconFont() {
    return m_Fonts->Get(PictureLayer::Font::Icons) != nullptr;
}

namespace {

// The glyph run of `text` in `face`, rasterised at about `pixels` per em, cropped to its ink:
// colour glyphs keep their colours, outline glyphs are white coverage.
Raster RenderRun(Face& f, const std::string& text, int pixels) {
    Raster run;
    if (!f.face || !f.font || text.empty()) return run;
    if (!f.color) {
        // The size is a starting point and need not be exact, as the caller scales the run to its
        // box afterwards.
        FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(std::clamp(pixels, 4, 512)));
        // HarfBuzz keeps the old scale until told of the change, and the advances would then
        // belong to the previous size.
        hb_ft_font_changed(f.font);
    }
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    // Fills in direction, script and language from the text itself; hb_shape needs a direction to
    // be set.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(f.font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);

    struct Placed {
        int x, y, w, h;  // y: top row, from the baseline upwards as negative rows
        std::vector<Px> px;
    };
    std::vector<Placed> placed;
    // The pen is kept in pixels, while HarfBuzz positions are in 1/64 pixel with y up. Dividing by
    // 64 and subtracting y turns them into rows that grow downwards.
    float penX = 0, penY = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
    for (unsigned i = 0; i < count; ++i) {
        const FT_Int32 flags = f.color ? FT_LOAD_COLOR : FT_LOAD_TARGET_LIGHT;
        // After shaping, codepoint holds a glyph index, not a character, so FT_Load_Glyph is the
        // matching call.
        if (FT_Load_Glyph(f.face, info[i].codepoint, flags) == 0 &&
            (f.face->glyph->format == FT_GLYPH_FORMAT_BITMAP ||
             FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) == 0)) {
            const FT_GlyphSlot slot = f.face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            Placed p;
            p.w = static_cast<int>(bm.width);
            p.h = static_cast<int>(bm.rows);
            // With the pen at 10 and a left bearing of 1, the bitmap starts at column 11; a
            // bitmap_top of 12 puts its first row at -12, above the baseline.
            p.x = static_cast<int>(std::lround(penX + pos[i].x_offset / 64.0f)) + slot->bitmap_left;
            p.y = static_cast<int>(std::lround(penY - pos[i].y_offset / 64.0f)) - slot->bitmap_top;
            if (p.w > 0 && p.h > 0) {
                // The pixels are copied out because the face has a single glyph slot, which the
                // next load overwrites.
                p.px.resize(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h));
                for (int row = 0; row < p.h; ++row) {
                    const unsigned char* line = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
                    for (int col = 0; col < p.w; ++col) {
                        Px& o = p.px[static_cast<std::size_t>(row) * static_cast<std::size_t>(p.w) + col];
                        if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
                            // FreeType's colour bitmaps are premultiplied BGRA.
                            o = {line[col * 4 + 2] / 255.0f, line[col * 4 + 1] / 255.0f, line[col * 4] / 255.0f,
                                 line[col * 4 + 3] / 255.0f};
                        } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                            const float a = line[col] / 255.0f;
                            o = {a, a, a, a};
                        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                            // One bit per pixel, leftmost in the high bit: column 10 is bit 5 of
                            // byte 1.
                            const float a = (line[col / 8] >> (7 - col % 8)) & 1 ? 1.0f : 0.0f;
                            o = {a, a, a, a};
                        }
                    }
                }
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x + p.w);
                maxY = std::max(maxY, p.y + p.h);
                placed.push_back(std::move(p));
            }
        }
        // Advances count even when nothing was drawn, so spaces keep their width.
        penX += pos[i].x_advance / 64.0f;
        penY -= pos[i].y_advance / 64.0f;
    }
    // The glyph infos and positions belong to the buffer, so it is released after the loop that
    // reads them.
    hb_buffer_destroy(buffer);
    // Text with no ink, such as spaces alone, yields an empty raster that Render skips.
    if (placed.empty()) return run;
    // The raster covers just the ink, so glyph positions are shifted by the minimum corner, which
    // may be negative.
    run.Reset(maxX - minX, maxY - minY);
    for (const Placed& p : placed)
        for (int row = 0; row < p.h; ++row)
            for (int col = 0; col < p.w; ++col)
                run.Over(p.x - minX + col, p.y - minY + row,
                         p.px[static_cast<std::size_t>(row) * static_cast<std::size_t>(p.w) + col]);
    return run;
}

}  // namespace

void PictureRaster::Render(const Picture& picture, int width, int height, std::vector<std::uint8_t>& rgba) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Raster out;
    out.Reset(width, height);
    const float ux = picture.size.x / static_cast<float>(width);   // picture units per pixel
    const float uy = picture.size.y / static_cast<float>(height);
    // The mean size of a pixel in picture units, used as the width of antialiased edges. The floor
    // keeps a picture of zero size from dividing by zero.
    const float unit = std::max(1e-4f, (ux + uy) * 0.5f);
    // Samples at the pixel's centre and flips y: in a picture 50 units high drawn at 100 pixels,
    // row 0 maps to y = 49.75.
    auto toPicture = [&](int x, int y) {
        return Vec2((static_cast<float>(x) + 0.5f) * ux, picture.size.y - (static_cast<float>(y) + 0.5f) * uy);
    };

    if (picture.pixels && picture.pixels->width > 0 && picture.pixels->height > 0) {
        const engine::PixelImage& image = *picture.pixels;
        Raster src;
        src.Reset(image.width, image.height);
        // The second condition copes with an image whose data is shorter than its size claims; the
        // remaining pixels stay transparent.
        for (std::size_t i = 0; i < src.px.size() && i * 4 + 3 < image.rgba.size(); ++i) {
            // Colours are premultiplied before scaling, so the hidden colour of transparent pixels
            // does not bleed into the edges.
            const float a = image.rgba[i * 4 + 3] / 255.0f;
            src.px[i] = {image.rgba[i * 4] / 255.0f * a, image.rgba[i * 4 + 1] / 255.0f * a,
                         image.rgba[i * 4 + 2] / 255.0f * a, a};
        }
        DrawScaled(src, 0, 0, static_cast<float>(width), static_cast<float>(height), out, Px{1, 1, 1, 1});
    }

    for (const PictureLayer& l : picture.layers) {
        // The box corners may come in either order, so they are sorted before use.
        const float bx0 = std::min(l.box.x, l.box.z), bx1 = std::max(l.box.x, l.box.z);
        const float by0 = std::min(l.box.y, l.box.w), by1 = std::max(l.box.y, l.box.w);
        if (l.kind == PictureLayer::Kind::Glyphs) {
            Face* face = m_Fonts->Get(l.font);
            if (!face) continue;
            const float boxW = (bx1 - bx0) / ux, boxH = (by1 - by0) / uy;  // in pixels
            Raster run = RenderRun(*face, l.text, static_cast<int>(std::lround(boxH)));
            if (run.w <= 0 || run.h <= 0) continue;
            // The largest scale that fits both ways without distortion. A 60 x 30 run in a 100 x
            // 40 box gets min(1.67, 1.33) = 1.33, becomes 80 x 40 and is centred with 10 pixels on
            // each side.
            const float scale = std::min(boxW / static_cast<float>(run.w), boxH / static_cast<float>(run.h));
            const float w = static_cast<float>(run.w) * scale, h = static_cast<float>(run.h) * scale;
            const float left = bx0 / ux + (boxW - w) * 0.5f;
            const float top = (picture.size.y - by1) / uy + (boxH - h) * 0.5f;
            if (face->color) {
                DrawScaled(run, left, top, w, h, out, Px{l.top.r, l.top.g, l.top.b, l.top.a});
            } else {
                // Coverage, then the layer's gradient through it, row by row.
                Raster coverage;
                coverage.Reset(width, height);
                DrawScaled(run, left, top, w, h, coverage, Px{1, 1, 1, 1});
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const float a = coverage.At(x, y).a;
                        if (a <= 0) continue;
                        // 0 at the bottom of the layer's box and 1 at its top, so the gradient
                        // spans the box and not the ink.
                        const float t = Clamp01((toPicture(x, y).y - by0) / std::max(by1 - by0, 1e-4f));
                        const engine::Color c = Mix(l.bottom, l.top, t);
                        const float k = a * c.a;
                        out.Over(x, y, Px{c.r * k, c.g * k, c.b * k, k});
                    }
            }
            // Glyph layers end here; erase, softness and outline act on shapes alone.
            continue;
        }

        std::vector<Vec2> polygon;
        // A given path is used as it stands, in picture units; without one the vertices are built
        // from the box.
        if (l.kind == PictureLayer::Kind::Star || l.kind == PictureLayer::Kind::Polygon)
            polygon = l.path.empty() ? StarPoints(l, l.kind == PictureLayer::Kind::Star) : l.path;
        const engine::Vec4 box{bx0, by0, bx1, by1};
        auto distance = [&](Vec2 p) {
            switch (l.kind) {
                case PictureLayer::Kind::RoundedRect:
                    return RoundedRectDistance(p, box, l.radius);
                case PictureLayer::Kind::Ellipse:
                    return EllipseDistance(p, box);
                case PictureLayer::Kind::Ring:
                    // Folds the ellipse's distance into a band as wide as the radius, lying inside
                    // the box's ellipse. With radius 4, distances of 0 and -4 both become 0, the
                    // two rims, and -2 becomes -2, the middle.
                    return std::abs(EllipseDistance(p, box) + l.radius * 0.5f) - l.radius * 0.5f;
                default:
                    return PolygonDistance(p, polygon);
            }
        };
        // Only the pixels the shape can reach.
        float ex0 = bx0, ex1 = bx1, ey0 = by0, ey1 = by1;
        // A path's vertices may lie outside the layer's box, so the bounds grow to include them.
        for (const Vec2& v : polygon) {
            ex0 = std::min(ex0, v.x), ex1 = std::max(ex1, v.x);
            ey0 = std::min(ey0, v.y), ey1 = std::max(ey1, v.y);
        }
        // Soft edges extend outwards by the softness, and the two extra pixels leave room for
        // antialiasing; a smaller margin could cut the edge off.
        const float reach = l.softness + 2 * unit;
        const int x0 = std::max(0, static_cast<int>(std::floor((ex0 - reach) / ux)));
        const int x1 = std::min(width, static_cast<int>(std::ceil((ex1 + reach) / ux)));
        // The upper picture edge gives the first row, because y is flipped.
        const int y0 = std::max(0, static_cast<int>(std::floor((picture.size.y - ey1 - reach) / uy)));
        const int y1 = std::min(height, static_cast<int>(std::ceil((picture.size.y - ey0 + reach) / uy)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Vec2 p = toPicture(x, y);
                const float d = distance(p);
                float cover;
                // A softness wider than a pixel keeps the inside solid and fades outwards.
                // Otherwise the edge is a ramp one pixel wide centred on the outline: coverage is
                // 0.5 on it and 0.25 a quarter pixel outside.
                if (l.softness > unit)
                    cover = d <= 0 ? 1.0f : 1.0f - Smooth(0, l.softness, d);
                else
                    cover = Clamp01(0.5f - d / unit);
                if (cover <= 0) continue;
                // Erasing scales colour and alpha together, which keeps the pixel premultiplied.
                // It affects what earlier layers painted; later ones draw over the hole.
                if (l.erase) {
                    Px& d0 = out.At(x, y);
                    const float k = 1.0f - cover;
                    d0 = {d0.r * k, d0.g * k, d0.b * k, d0.a * k};
                    continue;
                }
                const float t = Clamp01((p.y - by0) / std::max(by1 - by0, 1e-4f));
                engine::Color c = Mix(l.bottom, l.top, t);
                if (l.outlineWidth > 0 && l.outline.a > 0) {
                    // The outline lies inside the shape's edge. With a width of 3 and a unit of 1,
                    // the ramp is 1 at d = -2, 0.5 at d = -3 and 0 at d = -4.
                    const float edge = Clamp01(0.5f + (d + l.outlineWidth) / unit) * l.outline.a;
                    // The outline's alpha is already in the mixing factor, so its colour goes in
                    // with alpha 1; otherwise it would count twice.
                    c = Mix(c, engine::Color{l.outline.r, l.outline.g, l.outline.b, 1.0f}, edge);
                    c.a = std::max(c.a, edge);
                }
                // Mixing was done in straight colour, so the result is premultiplied here,
                // together with the coverage, as Over requires.
                const float k = cover * c.a;
                out.Over(x, y, Px{c.r * k, c.g * k, c.b * k, k});
            }
    }

    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < out.px.size(); ++i) {
        const Px& p = out.px[i];
        // Clamped before conversion because values outside 0 to 1 would wrap in a byte; rounding
        // takes 0.5 to 128.
        rgba[i * 4] = static_cast<std::uint8_t>(std::lround(Clamp01(p.r) * 255.0f));
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(Clamp01(p.g) * 255.0f));
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(Clamp01(p.b) * 255.0f));
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(Clamp01(p.a) * 255.0f));
    }
}

}  // namespace render_gl
