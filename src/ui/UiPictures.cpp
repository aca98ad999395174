// The picture of every sprite name the game shows (see UiStyle.hpp): the style's panels and
// buttons, the currencies, tabs, places, power-ups, flags, profile pictures, worlds, cards and
// the rest. Colour emoji and icon-font symbols where one says the thing plainly; shapes drawn in
// code for the game's own things (coins, gems, skip-its, medals, chests, panels).
//
// Adding a picture: one row in the table of RegisterPictures (or in a family, for names made
// from data). Every layer's box is in the picture's own units (100 x 100 unless said), y up.
#include <array>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/SpriteLibrary.hpp"
#include "ui/UiStyle.hpp"

namespace Pelmar::UISystem::Style {

namespace {

using engine::Color;
using engine::Picture;
using engine::PictureLayer;
using engine::Vec2;
using engine::Vec4;
using Kind = PictureLayer::Kind;
using Font = PictureLayer::Font;

// Fully transparent. As a default outline it stands for no outline, Cut passes it as both fills,
// and Letters takes its zero alpha as the sign to draw no shadow.
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kShadow{0.02f, 0.08f, 0.16f, 0.28f};

// Here k is the share of each channel that is kept, so 1 leaves the colour as it is and 0 gives
// black: a channel of 0.4 with k 0.85 becomes 0.34. Alpha is untouched, so a translucent colour
// stays as translucent.
Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
// Here k is the share of the way to white, the opposite sense to Darker: 0 changes nothing and 1
// gives white. A channel of 0.4 with k 0.25 becomes 0.4 + 0.6 * 0.25 = 0.55. Alpha is kept.
Color Lighter(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}
// Replaces the alpha rather than scaling it: Alpha(kShadow, 0.45f) is stronger than kShadow's own
// 0.28.
Color Alpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// A picture built layer by layer.
class Pic {
public:
    // The size fixes the units that every later box and path point is written in, so it is given
    // before any layer. The chained calls return a reference to this object; on a temporary, as in
    // most builders here, that reference is good only until the end of the statement, which is why
    // the chains end in Take().
    explicit Pic(std::string label, Vec2 size = {100, 100}) {
        m.label = std::move(label);
        m.size = size;
    }
    // One border for all four sides, in the picture's units, for pictures that are stretched to
    // many sizes. On the 120-unit panel a border of 48 leaves a middle strip of 24, and the
    // corner, which begins at 4 and has radius 36, ends at 40, inside the border. Keep that in
    // mind when changing a radius.
    Pic& Slice(float border) {
        m.slice = {border, border, border, border};
        return *this;
    }
    // The common path of the shape helpers. Boxes are left, bottom, right, top with y up, so `top`
    // colours the edge with the larger y. Layers are appended back to front: a shadow has to be
    // added before the body it lies under, and a gloss after it.
    Pic& Shape(Kind kind, Vec4 box, Color top, Color bottom, float radius = 0, Color outline = kClear,
               float outlineWidth = 0, float softness = 0) {
        PictureLayer l;
        l.kind = kind;
        l.box = box;
        l.top = top;
        l.bottom = bottom;
        l.radius = radius;
        l.outline = outline;
        l.outlineWidth = outlineWidth;
        l.softness = softness;
        m.layers.push_back(std::move(l));
        return *this;
    }
    Pic& Rect(Vec4 box, float radius, Color top, Color bottom, Color outline = kClear, float width = 0) {
        return Shape(Kind::RoundedRect, box, top, bottom, radius, outline, width);
    }
    Pic& Oval(Vec4 box, Color top, Color bottom, Color outline = kClear, float width = 0) {
        return Shape(Kind::Ellipse, box, top, bottom, 0, outline, width);
    }
    // A soft shadow of a rounded box, the box's own shape a little lower.
    Pic& ShadowRect(Vec4 box, float radius, float softness = 6) {
        // Both colours are the same, so the shadow is flat and only the softness blurs its edge.
        // The lowering is not done here: the caller passes a box that already sits lower than the
        // body.
        return Shape(Kind::RoundedRect, box, kShadow, kShadow, radius, kClear, 0, softness);
    }
    Pic& ShadowOval(Vec4 box, float softness = 5) {
        return Shape(Kind::Ellipse, box, kShadow, kShadow, 0, kClear, 0, softness);
    }
    Pic& Star(Vec4 box, int points, float inner, Color top, Color bottom, Color outline = kClear, float width = 0,
              float rotation = 0) {
        // A star has no corner radius, so `inner` travels in the radius parameter: 0.46 gives the
        // coin's five-pointed star, 0.9 with four points a nearly square piece of confetti, 0.18
        // with two points a thin strip.
        Shape(Kind::Star, box, top, bottom, inner, outline, width);
        // Shape has just appended this layer, so back() is the star itself. The fields only a star
        // uses are set here instead of widening Shape's parameter list.
        m.layers.back().points = points;
        m.layers.back().rotation = rotation;
        return *this;
    }
    Pic& Poly(std::vector<Vec2> path, Color top, Color bottom, Color outline = kClear, float width = 0) {
        // The box is the whole picture, so the path's points are plain picture units like the
        // boxes of the other layers, whatever size the picture was given.
        Shape(Kind::Polygon, {0, 0, m.size.x, m.size.y}, top, bottom, 0, outline, width);
        m.layers.back().path = std::move(path);
        return *this;
    }
    // Marks the layer as an eraser; its colours play no part, hence the clear ones. Its place in
    // the order matters: it is added after the layers it should bite into and before those that
    // must stay whole, as in SkipItPicture.
    Pic& Cut(Kind kind, Vec4 box, float radius = 0) {
        Shape(kind, box, kClear, kClear, radius);
        m.layers.back().erase = true;
        return *this;
    }
    // The text counterpart of Shape: Emoji, Symbol and Letters end up here and differ in font,
    // colours and shadow. The text is UTF-8 and may hold several code points that form one
    // picture, such as a flag's two letters.
    Pic& Glyphs(Font font, std::string text, Vec4 box, Color top = {1, 1, 1, 1}, Color bottom = {1, 1, 1, 1},
                bool bold = true) {
        PictureLayer l;
        l.kind = Kind::Glyphs;
        l.font = font;
        l.text = std::move(text);
        l.box = box;
        l.top = top;
        l.bottom = bottom;
        l.bold = bold;
        m.layers.push_back(std::move(l));
        return *this;
    }
    Pic& Emoji(std::string text, Vec4 box = {4, 4, 96, 96}) { return Glyphs(Font::Emoji, std::move(text), box); }
    // An icon-font symbol with a dark drop shadow under it, so it reads on light and dark alike.
    Pic& Symbol(std::string text, Vec4 box, Color color = {1, 1, 1, 1}, bool shadow = true) {
        // The shadow is the same glyph 3 units lower, added first so that it lies under the
        // symbol. It takes a copy of the text, because the last call moves the string away; the
        // two calls cannot change places.
        if (shadow)
            Glyphs(Font::Icons, text, {box.x, box.y - 3, box.z, box.w - 3}, Alpha(kShadow, 0.45f),
                   Alpha(kShadow, 0.45f));
        return Glyphs(Font::Icons, std::move(text), box, color, color);
    }
    Pic& Letters(std::string text, Vec4 box, Color color, Color shadow = kClear) {
        // Only a shadow with some alpha adds a layer, so the default draws the letters once. The
        // shadow is shifted 2 right and 3 down and, as in Symbol, is added before the text is
        // moved.
        if (shadow.a > 0) Glyphs(Font::Text, text, {box.x + 2, box.y - 3, box.z + 2, box.w - 3}, shadow, shadow);
        return Glyphs(Font::Text, std::move(text), box, color, color);
    }
    // Moves the picture out and leaves the builder spent, so it is the last call on a Pic.
    Picture Take() { return std::move(m); }

private:
    Picture m;
};

// --- the style's pieces -----------------------------------------------------------------------

// A light panel: soft shadow below, white body fading to a cool grey, a thin rim.
Picture PanelPicture() {
    // The shadow's box reaches from 2 to 112 while the body reaches from 8 to 116, so the blur
    // shows along the bottom edge and hardly at the top.
    return Pic("drawn:panel", {120, 120})
        .Slice(48)
        .ShadowRect({6, 2, 114, 112}, 36, 7)
        .Rect({4, 8, 116, 116}, 36, Hex(0xFFFFFF), Hex(0xE3EEF8), Hex(0xC4D6E6), 2)
        .Take();
}

Picture DarkPanelPicture() {
    return Pic("drawn:panel dark", {120, 120})
        .Slice(44)
        .Rect({2, 2, 118, 118}, 34, Hex(0x173D61, 0.86f), Hex(0x0E2A45, 0.86f), Hex(0xFFFFFF, 0.14f), 2)
        .Take();
}

// The same panel, opaque: for a panel over the 3D view that must hide what stands behind it.
Picture SolidDarkPanelPicture() {
    return Pic("drawn:panel dark solid", {120, 120})
        .Slice(44)
        .Rect({2, 2, 118, 118}, 34, Hex(0x173D61), Hex(0x0E2A45), Hex(0xFFFFFF, 0.14f), 2)
        .Take();
}

Picture PillPicture() {
    // The body is 116 units across and its radius is half of that, 58, so the ends are full half
    // circles. The 56-unit border leaves only 8 units in the middle to stretch.
    return Pic("drawn:pill", {120, 120})
        .Slice(56)
        .Rect({2, 2, 118, 118}, 58, Hex(0x0E2A45, 0.72f), Hex(0x0B2138, 0.78f), Hex(0xFFFFFF, 0.18f), 2)
        .Take();
}

// A raised button: a darker lip below the body, a gradient body and a gloss on its upper half.
Picture ButtonPicture(const std::string& name, Color face) {
    // The three shades come from one face colour, so a new button colour needs only a row in the
    // table: the top is 22% of the way to white, the bottom keeps 86% and the lip 60% of the face.
    const Color top = Lighter(face, 0.22f), bottom = Darker(face, 0.86f), lip = Darker(face, 0.6f);
    // The lip's box starts at y 4 and the body's at 12, so 8 units of the darker lip stay visible
    // below the body and give the button its thickness. The gloss comes last, from y 70 to 112,
    // and fades downwards from alpha 0.30 to 0.04. `name` goes into the label only.
    return Pic("drawn:button " + name, {120, 120})
        .Slice(50)
        .ShadowRect({4, 0, 116, 110}, 40, 5)
        .Rect({2, 4, 118, 112}, 40, lip, lip)
        .Rect({2, 12, 118, 118}, 40, top, bottom, Darker(face, 0.7f), 1.5f)
        .Rect({12, 70, 108, 112}, 30, Hex(0xFFFFFF, 0.30f), Hex(0xFFFFFF, 0.04f))
        .Take();
}

Picture DotPicture() {
    // The white disc is 84 units across and the red one 64, which leaves a white ring 10 units
    // wide that sets the dot off from whatever it sits on.
    return Pic("drawn:dot").Oval({8, 8, 92, 92}, Hex(0xFFFFFF), Hex(0xFFFFFF)).Oval({18, 18, 82, 82}, Hex(0xFF6B6F), Palette::Coral).Take();
}

// A switch: a pill track with its knob at the side of its state.
Picture TogglePicture(bool on) {
    // Both states share the same size, track and knob, and differ in the track's colour, the
    // knob's side and the tick, so an image can swap one for the other without anything else
    // shifting.
    const Color track = on ? Palette::Grass : Palette::Locked;
    Pic p(on ? "drawn:switch on" : "drawn:switch off", {180, 100});
    p.ShadowRect({6, 2, 174, 94}, 46, 5)
        .Rect({4, 8, 176, 96}, 44, Lighter(track, 0.15f), Darker(track, 0.85f), Darker(track, 0.7f), 2);
    // The knob's centre. With a half width of 36 it spans 94 to 166 when on and 14 to 86 when off,
    // so it keeps 10 units from the track's end (4 or 176) on either side.
    const float x = on ? 130 : 50;
    p.ShadowOval({x - 36, 10, x + 36, 82}, 4).Oval({x - 36, 16, x + 36, 88}, Hex(0xFFFFFF), Hex(0xE4ECF3));
    // The tick is drawn without a drop shadow, since it lies on the white knob and needs no help
    // to be read. Its box is centred on the knob's x, so it follows if the knob is moved.
    if (on)
        p.Symbol("\uF00C", {x - 20, 34, x + 20, 70}, Palette::Grass, false);
    return p.Take();
}

Picture TabBarPicture() {
    // Square corners and no margin, so the bar can run to the edges of its rect. The light line is
    // the top 6 units, well inside the 40-unit border, so stretching the bar should not thicken
    // it.
    return Pic("drawn:tab bar", {120, 120})
        .Slice(40)
        .Rect({0, 0, 120, 120}, 0, Hex(0x1B4A73), Hex(0x0E2A45))
        .Rect({0, 114, 120, 120}, 0, Hex(0xFFFFFF, 0.25f), Hex(0xFFFFFF, 0.25f))
        .Take();
}

Picture TabSelectedPicture() {
    return Pic("drawn:tab selected", {120, 120})
        .Slice(44)
        .Rect({6, 6, 114, 114}, 34, Lighter(Palette::Sky, 0.25f), Darker(Palette::Sky, 0.85f), Hex(0xFFFFFF, 0.5f), 2)
        .Take();
}

Picture BarPicture() {
    return Pic("drawn:bar", {60, 60}).Slice(28).Rect({0, 0, 60, 60}, 30, Hex(0x0B2138, 0.55f), Hex(0x0B2138, 0.7f), Hex(0xFFFFFF, 0.25f), 2).Take();
}

Picture BarFillPicture() {
    // Inset by 3 units on each side compared with BarPicture, so the bar's rim stays visible round
    // the fill. The radius 27 is half of the remaining 54, which keeps the ends parallel to the
    // bar's own. Change the two pictures together.
    return Pic("drawn:bar fill", {60, 60})
        .Slice(28)
        .Rect({3, 3, 57, 57}, 27, Hex(0x7BE38A), Hex(0x2E9E3E))
        .Rect({9, 32, 51, 52}, 12, Hex(0xFFFFFF, 0.35f), Hex(0xFFFFFF, 0.05f))
        .Take();
}

// A round badge with a symbol: the symbol's colour on a coloured disc with a white rim.
Picture RoundSymbol(const std::string& label, const std::string& symbol, Color disc, Color ink = {1, 1, 1, 1}) {
    // The white disc shows as a rim round the coloured one, and the symbol is centred over both.
    // The label is passed whole, prefix included, unlike in ButtonPicture, which adds its own.
    return Pic(label)
        .ShadowOval({8, 2, 96, 90})
        .Oval({4, 8, 96, 98}, Hex(0xFFFFFF), Hex(0xDCE6EF))
        .Oval({12, 16, 88, 90}, Lighter(disc, 0.2f), Darker(disc, 0.85f))
        .Symbol(symbol, {28, 32, 72, 74}, ink)
        .Take();
}

// --- the race screens' pieces ---------------------------------------------------------------

// A white pill, tinted by its image ("YOU" tags).
Picture TagPicture() {
    // The body is 54 units high with radius 27, so its ends are half circles. It is kept near
    // white because the image's colour tints it: a darker body here would dull each tint.
    return Pic("drawn:tag", {120, 60})
        .Slice(28)
        .ShadowRect({4, 0, 116, 54}, 27, 4)
        .Rect({2, 4, 118, 58}, 27, Hex(0xFFFFFF), Hex(0xE2E8EE), Hex(0xFFFFFF, 0.9f), 2)
        .Take();
}

// A marker's pin: a white disc with a point towards its progress bar, tinted by its image.
Picture PinPicture(bool up) {
    // The disc's centre height, the y of the triangle's base and the y of its tip. Pointing up,
    // the disc spans 2 to 98 and the tip is at 118; pointing down, the disc spans 22 to 118 and
    // the tip is at 2. Both fill the same 100 x 120 picture.
    const float disc = up ? 50 : 70, tipFrom = up ? 88 : 32, tip = up ? 118 : 2;
    Pic p(up ? "drawn:pin up" : "drawn:pin down", {100, 120});
    p.ShadowOval({6, disc - 48, 98, disc + 44});
    // The triangle is added before the disc, which covers the join. Its base lies 38 units from
    // the centre, where a disc of radius 48 is still about 29 units wide to each side, more than
    // the base's 20, so no corner of it sticks out.
    p.Poly({{30, tipFrom}, {70, tipFrom}, {50, tip}}, Hex(0xFFFFFF), Hex(0xDCE4EC));
    p.Oval({2, disc - 48, 98, disc + 48}, Hex(0xFFFFFF), Hex(0xDCE4EC), Hex(0xFFFFFF), 2);
    return p.Take();
}

// The scene dimmed behind a countdown or an offer: the darkness is the picture's own, so the
// image can be faded to full opacity.
Picture DimPicture() {
    return Pic("drawn:dim", {60, 60}).Slice(20).Rect({0, 0, 60, 60}, 0, Hex(0x0B1E33, 0.5f), Hex(0x0B1E33, 0.62f)).Take();
}

// The player's own row in a result list: the player's colour inside a gold rim.
Picture PlayerRowPicture() {
    return Pic("drawn:player row", {120, 120})
        .Slice(44)
        .Rect({3, 3, 117, 117}, 34, Hex(0xFFF1C4), Palette::PlayerRow, Palette::Gold, 5)
        .Take();
}

// A soft gold halo round a row.
Picture GlowPicture() {
    // The shape is inset by 14 units so that its soft edge of 12 has room to fade out before the
    // picture ends; a larger softness needs a larger inset, or the halo would be cut off in a
    // straight line. The same colour at top and bottom keeps the halo even.
    return Pic("drawn:glow", {140, 140})
        .Slice(60)
        .Shape(Kind::RoundedRect, {14, 14, 126, 126}, Hex(0xFFC933, 0.75f), Hex(0xFFC933, 0.75f), 40, kClear, 0, 12)
        .Take();
}

// The results' backdrop: the sky over the pool, light at the top and deep at the bottom.
Picture BackdropPicture() {
    return Pic("drawn:backdrop", {60, 60}).Slice(20).Rect({0, 0, 60, 60}, 0, Hex(0x5DB7F5), Hex(0x0E4C86)).Take();
}

// Confetti strewn along the top of a podium finish: little strips, squares and dots in the
// palette's bright colours.
Picture ConfettiPicture() {
    // The colour pick below takes the hash modulo 7, the number of entries here. Adding or
    // removing a colour means changing that 7 too: too small a number leaves a colour unused, too
    // large a one reads past the array.
    const Color colours[] = {Palette::Gold, Palette::Coral, Palette::Grass, Palette::Sky, Palette::Gem, Palette::Mint,
                             Palette::Sun};
    Pic p("drawn:confetti", {360, 100});
    for (int i = 0; i < 64; ++i) {
        // A fixed scatter (a multiplicative hash of the piece's number), the same on every run.
        const unsigned h = static_cast<unsigned>(i) * 2654435761u;
        // The lower left corner of the piece: x from 2 to 331 and y from 2 to 77. Piece 1 has h =
        // 2654435761, which gives x = 241 + 2 = 243 and y = 28 + 2 = 30.
        const float x = static_cast<float>(h % 330u) + 2;
        const float y = static_cast<float>((h >> 9) % 76u) + 2;
        const Color c = colours[(h >> 17) % 7u];
        // From 9 to 16 units. Piece 1 gets colour 0, gold, and size 9 + 1 = 10.
        const float size = 9 + static_cast<float>((h >> 21) % 8u);
        // One of three shapes: a dot, a four-pointed star that reads as a small square, or a
        // two-pointed one that reads as a strip. Piece 1 gives 79 % 3 = 1, a square in the box
        // 243, 30 to 257, 44, turned by 82951117 % 90 = 7.
        switch ((h >> 25) % 3u) {
            case 0:
                p.Oval({x, y, x + size, y + size}, Lighter(c, 0.2f), c);
                break;
            case 1:
                // The box grows by 1.4 because a square drawn as a star touches its box only with
                // its points and would look smaller than a dot of the same size. A quarter turn
                // brings a square back onto itself, so 90 different angles are enough.
                p.Star({x, y, x + size * 1.4f, y + size * 1.4f}, 4, 0.9f, Lighter(c, 0.2f), c, kClear, 0,
                       static_cast<float>((h >> 5) % 90u));
                break;
            default:
                // A strip fills little of its box, hence the larger factor of 2.2. It looks the
                // same after half a turn, so the angle runs below 180.
                p.Star({x, y, x + size * 2.2f, y + size * 2.2f}, 2, 0.18f, Lighter(c, 0.2f), c, kClear, 0,
                       static_cast<float>((h >> 5) % 180u));
                break;
        }
    }
    return p.Take();
}

// --- the game's things ---------------------------------------------------------------------

Picture CoinPicture() {
    const Color rim = Hex(0xB87400);
    // The inner disc's gradient runs the other way from the outer one, dark at the top and light
    // at the bottom, which makes the face look sunk inside the rim. The last oval is a highlight
    // that fades to nothing.
    return Pic("drawn:coin")
        .ShadowOval({8, 0, 96, 88})
        .Oval({4, 6, 96, 98}, Hex(0xFFDD55), Hex(0xE39A00), rim, 3)
        .Oval({17, 19, 83, 85}, Hex(0xF0AE10), Hex(0xFFE07A))
        .Star({28, 30, 72, 74}, 5, 0.46f, Hex(0xFFF6C2), Hex(0xFFCF3A), Hex(0xC98400), 2)
        .Oval({26, 70, 50, 88}, Hex(0xFFFFFF, 0.55f), Hex(0xFFFFFF, 0.0f))
        .Take();
}

Picture GemPicture() {
    const Color edge = Hex(0x5E1596);
    // The first polygon is the outlined silhouette and the later ones are facets laid over it.
    // They share corners, such as 38, 60 and 62, 60 where the top facet meets the lower one, so
    // moving a corner means moving it in each path that uses it.
    return Pic("drawn:gem")
        .ShadowOval({18, 2, 86, 16}, 4)
        .Poly({{24, 86}, {76, 86}, {96, 60}, {50, 8}, {4, 60}}, Hex(0xE58BFF), Hex(0x8E24D6), edge, 3)
        .Poly({{30, 82}, {70, 82}, {62, 60}, {38, 60}}, Hex(0xFBD6FF), Hex(0xEAA8FF))
        .Poly({{38, 60}, {62, 60}, {50, 14}}, Hex(0xD571FF), Hex(0xA53DE8))
        .Poly({{8, 60}, {38, 60}, {30, 82}, {24, 82}}, Hex(0xC65CF5), Hex(0xB84CEB))
        .Poly({{26, 84}, {40, 84}, {34, 72}}, Hex(0xFFFFFF, 0.85f), Hex(0xFFFFFF, 0.6f))
        .Take();
}

// A skip-it: a mint ticket with notched sides and a fast-forward mark.
Picture SkipItPicture() {
    const Color edge = Hex(0x0B7466);
    // The two cuts come after the shadow and the ticket, so they notch both, and before the gloss
    // and the symbol. Each is a circle of 24 units centred at y 51, half the height of the ticket
    // (20 to 82), and lies partly outside the picture so that only its inner side bites.
    return Pic("drawn:skip-it")
        .ShadowRect({6, 14, 98, 76}, 10, 5)
        .Rect({4, 20, 96, 82}, 12, Hex(0x5EF0D6), Hex(0x14A08C), edge, 3)
        .Cut(Kind::Ellipse, {-8, 39, 12, 63})
        .Cut(Kind::Ellipse, {88, 39, 108, 63})
        .Rect({22, 26, 78, 76}, 6, Hex(0xFFFFFF, 0.18f), Hex(0xFFFFFF, 0.05f))
        .Symbol("\uF050", {28, 34, 72, 68}, Hex(0xFFFFFF))
        .Take();
}

// A place medal: ribbon tails behind a metal disc with the place's number.
Picture MedalPicture(int place) {
    static const Color metals[3][2] = {{Hex(0xFFE270), Hex(0xE29B00)},
                                       {Hex(0xF4F7FA), Hex(0xA3B1BF)},
                                       {Hex(0xF2B27C), Hex(0xB0662A)}};
    // The place must be at least 1, since the index is place - 1: places 1, 2 and 3 give gold,
    // silver and bronze. Past 3 the metals repeat, so 4 would be gold again, though with the green
    // ribbon that 3 and later places share.
    const Color* m = metals[(place - 1) % 3];
    const Color ribbon = place == 1 ? Palette::Coral : place == 2 ? Palette::Sky : Palette::Grass;
    // The ribbon tails reach down to y 52 and the disc up to 80, so the disc, added later, hides
    // their lower ends. The inner disc swaps the two metal shades to look sunk, and the number's
    // shadow is a darker shade of the same metal.
    return Pic("drawn:medal " + std::to_string(place))
        .Poly({{26, 100}, {46, 100}, {58, 52}, {38, 52}}, Lighter(ribbon, 0.1f), Darker(ribbon, 0.8f))
        .Poly({{54, 100}, {74, 100}, {62, 52}, {42, 52}}, Darker(ribbon, 0.9f), Darker(ribbon, 0.7f))
        .ShadowOval({16, 0, 88, 70})
        .Oval({12, 4, 88, 80}, m[0], m[1], Darker(m[1], 0.75f), 3)
        .Oval({22, 14, 78, 70}, m[1], m[0])
        .Letters(std::to_string(place), {32, 20, 68, 64}, Hex(0xFFFFFF), Darker(m[1], 0.55f))
        .Take();
}

Picture ChestPicture() {
    const Color wood = Hex(0xB86B2E), band = Hex(0xFFC933);
    // The lid starts at y 56 and the body ends at 58; the overlap of 2 keeps a gap from showing
    // between them. The bands run over both, and the lock, from 40 to 64, sits across the seam, so
    // these come after the wood.
    return Pic("drawn:chest")
        .ShadowRect({10, 4, 94, 20}, 6, 4)
        .Rect({8, 10, 92, 58}, 8, Darker(wood, 0.95f), Darker(wood, 0.7f), Darker(wood, 0.5f), 3)
        .Rect({8, 56, 92, 88}, 20, Lighter(wood, 0.2f), wood, Darker(wood, 0.5f), 3)
        .Rect({18, 10, 28, 88}, 2, band, Darker(band, 0.8f))
        .Rect({72, 10, 82, 88}, 2, band, Darker(band, 0.8f))
        .Rect({40, 40, 60, 64}, 5, Lighter(band, 0.3f), Darker(band, 0.8f), Darker(band, 0.6f), 2)
        .Take();
}

// The chest once opened: the lid thrown back, a glow inside.
Picture OpenChestPicture() {
    const Color wood = Hex(0xB86B2E), band = Hex(0xFFC933);
    // The body, its shadow and the bands' x positions match ChestPicture, so the chest stays in
    // place when one picture replaces the other. The lid is added first, behind the body; the glow
    // comes after the body and covers its upper edge; the bands stop at 58, as there is no closed
    // lid to cross.
    return Pic("drawn:open chest")
        .ShadowRect({10, 4, 94, 20}, 6, 4)
        .Rect({12, 78, 88, 98}, 8, Darker(wood, 0.8f), Darker(wood, 0.6f), Darker(wood, 0.45f), 3)
        .Rect({8, 10, 92, 58}, 8, Darker(wood, 0.95f), Darker(wood, 0.7f), Darker(wood, 0.5f), 3)
        .Oval({16, 44, 84, 72}, Lighter(band, 0.5f), band)
        .Rect({18, 10, 28, 58}, 2, band, Darker(band, 0.8f))
        .Rect({72, 10, 82, 58}, 2, band, Darker(band, 0.8f))
        .Take();
}

// A round picture: a coloured disc with an emoji on it (profile pictures, characters, worlds).
Picture OnDisc(const std::string& label, const std::string& emoji, Color disc) {
    return Pic(label)
        .Oval({2, 2, 98, 98}, Hex(0xFFFFFF), Hex(0xDCE6EF))
        .Oval({7, 7, 93, 93}, Lighter(disc, 0.25f), Darker(disc, 0.85f))
        .Emoji(emoji, {18, 16, 82, 82})
        .Take();
}

// A square tile with an emoji (cards, worlds).
Picture OnTile(const std::string& label, const std::string& emoji, Color tile) {
    // The square counterpart of OnDisc, with the same label, emoji and colour parameters, so a row
    // of a Named table can be drawn either way: the card views appear on discs under "icon_" and
    // on tiles under "card_".
    return Pic(label)
        .ShadowRect({6, 2, 96, 92}, 16, 4)
        .Rect({4, 6, 96, 98}, 16, Lighter(tile, 0.3f), Darker(tile, 0.85f), Hex(0xFFFFFF, 0.7f), 3)
        .Emoji(emoji, {18, 18, 82, 86})
        .Take();
}

// Regional indicator letters, which the emoji font shapes into a country's flag.
std::string FlagOf(std::string_view code) {
    // Each letter becomes one code point, A at U+1F1E6 up to Z at U+1F1FF, and either case is
    // accepted. Any other character gives an empty result for the whole code, and so does an empty
    // code. The length is not checked here but by the caller.
    std::string out;
    for (char c : code) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return {};
        const char32_t cp = 0x1F1E6 + static_cast<char32_t>(c - 'A');
        // The four bytes of a UTF-8 sequence, which is enough as these code points all lie above
        // U+FFFF. For F the code point is U+1F1EB, written as F0 9F 87 AB.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// A row of the tables below: `id` is the part of a sprite name after the family's prefix, the
// other two are what OnDisc and OnTile draw. The strings are literals, so the tables can be
// constexpr and a pointer to a row stays valid for the whole run.
struct Named {
    const char* id;
    const char* emoji;
    Color colour;
};

// Card views: the character, floatie or glider each card stands for.
constexpr Named kCardViews[] = {
    {"char_rookie", "\U0001F9D2", Hex(0x2F8FE0)},          {"char_surfer", "\U0001F3C4", Hex(0x1FC7B0)},
    {"char_lifeguard", "\U0001F3CA", Hex(0xE5484D)},       {"char_diver", "\U0001F93F", Hex(0x3E63DD)},
    {"char_captain", "\U0001F9D1\u200D\u2708\uFE0F", Hex(0xB44CF0)},
    {"floatie_ring", "\U0001F6DF", Hex(0xFF9F1C)},         {"floatie_duck", "\U0001F986", Hex(0xFFC933)},
    {"floatie_flamingo", "\U0001F9A9", Hex(0xF06595)},     {"floatie_whale", "\U0001F40B", Hex(0x2F8FE0)},
    {"glider_kite", "\U0001FA81", Hex(0x37B24D)},          {"glider_umbrella", "\u2602\uFE0F", Hex(0x7950F2)},
    {"glider_wings", "\U0001FABD", Hex(0x74C0FC)},         {"glider_dragon", "\U0001F409", Hex(0xE5484D)},
};

// A world that is not listed here still gets a picture, the wave tile of the "world_" family, so a
// new world can be added to the data before it has a row.
constexpr Named kWorlds[] = {{"beach", "\U0001F3D6\uFE0F", Hex(0x4DABF7)},
                             {"jungle", "\U0001F334", Hex(0x37B24D)},
                             {"lagoon", "\U0001F3DD\uFE0F", Hex(0x1FC7B0)}};

// The profile pictures bots and new players get, by index.
constexpr Named kProfilePictures[] = {
    {"0", "\U0001F436", Hex(0xFF9F1C)}, {"1", "\U0001F431", Hex(0x4DABF7)},  {"2", "\U0001F98A", Hex(0x37B24D)},
    {"3", "\U0001F43C", Hex(0xE5484D)}, {"4", "\U0001F438", Hex(0x7950F2)},  {"5", "\U0001F435", Hex(0x1FC7B0)},
    {"6", "\U0001F42F", Hex(0x3E63DD)}, {"7", "\U0001F981", Hex(0xF06595)},  {"8", "\U0001F437", Hex(0x2F8FE0)},
    {"9", "\U0001F430", Hex(0xFFC933)}, {"10", "\U0001F43B", Hex(0x51CF66)}, {"11", "\U0001F428", Hex(0xB44CF0)},
};

// Takes the table by reference to an array, so its length is deduced and rows can be added without
// touching the lookup.
template <std::size_t N>
const Named* FindNamed(const Named (&table)[N], std::string_view id) {
    // Compares the text, not the pointers, and the match is exact: case counts, and a profile
    // index "07" does not find "7". The first matching row wins, and nullptr means no row.
    for (const Named& n : table)
        if (id == n.id) return &n;
    return nullptr;
}

}  // namespace

// The engine must already hold its SpriteLibrary. Names fixed in the code are registered as
// finished pictures, while names made from data go to families, whose functions build a picture
// from the part of the name after the prefix.
void RegisterPictures(engine::Engine& engine) {
    engine::SpriteLibrary& sprites = engine.GetSystem<engine::SpriteLibrary>();
    // The pictures in this table are built right here, when the function runs, and not when a
    // sprite is first asked for.
    const std::pair<const char*, Picture> table[] = {
        // The style's pieces.
        {Sprites::Panel, PanelPicture()},
        {Sprites::PanelDark, DarkPanelPicture()},
        {Sprites::PanelDarkSolid, SolidDarkPanelPicture()},
        {Sprites::Pill, PillPicture()},
        {Sprites::ButtonGreen, ButtonPicture("green", Palette::Grass)},
        {Sprites::ButtonBlue, ButtonPicture("blue", Palette::Sky)},
        {Sprites::ButtonOrange, ButtonPicture("orange", Palette::Sun)},
        {Sprites::ButtonRed, ButtonPicture("red", Palette::Coral)},
        {Sprites::ButtonGrey, ButtonPicture("grey", Palette::Locked)},
        {Sprites::ButtonWhite, ButtonPicture("white", Hex(0xF2F6FA))},
        {Sprites::Dot, DotPicture()},
        {Sprites::ToggleOn, TogglePicture(true)},
        {Sprites::ToggleOff, TogglePicture(false)},
        {Sprites::TabBar, TabBarPicture()},
        {Sprites::TabSelected, TabSelectedPicture()},
        {Sprites::Bar, BarPicture()},
        {Sprites::BarFill, BarFillPicture()},
        {"ui_band", Pic("drawn:band", {120, 60}).Slice(8).Rect({0, 0, 120, 60}, 0, Hex(0x173D61, 0.82f), Hex(0x0E2A45, 0.86f)).Rect({0, 57, 120, 60}, 0, Hex(0xFFFFFF, 0.2f), Hex(0xFFFFFF, 0.2f)).Take()},
        {"ui_backdrop", Pic("drawn:backdrop", {120, 120}).Slice(8).Rect({0, 0, 120, 120}, 0, Hex(0x2B7BC4), Hex(0x0E2A45)).Take()},
        {"ui_avatar_frame", Pic("drawn:avatar frame").ShadowOval({6, 0, 98, 92}).Oval({2, 6, 98, 100}, Hex(0xFFFFFF), Hex(0xD5E1EC)).Take()},
        {"icon_edit", Pic("icon:edit").Symbol("\uF040", {14, 14, 86, 86}, Hex(0xFFFFFF, 0.8f), false).Take()},
        {"dot_inactive", Pic("drawn:race to come").Oval({10, 10, 90, 90}, Hex(0x8FA3B5), Hex(0x6C8093), Hex(0xFFFFFF, 0.6f), 5).Take()},
        {"dot_active", Pic("drawn:race now").Oval({4, 4, 96, 96}, Hex(0xFFFFFF), Hex(0xDCE6EF)).Oval({24, 24, 76, 76}, Lighter(Palette::Sky, 0.2f), Palette::Sky).Take()},
        {"dot_completed", Pic("drawn:race won").Oval({4, 4, 96, 96}, Lighter(Palette::Grass, 0.2f), Darker(Palette::Grass, 0.85f), Hex(0xFFFFFF), 6).Symbol("\uF00C", {26, 26, 74, 74}, Hex(0xFFFFFF), false).Take()},
        {"dot_failed", Pic("drawn:race lost").Oval({4, 4, 96, 96}, Lighter(Palette::Coral, 0.2f), Darker(Palette::Coral, 0.85f), Hex(0xFFFFFF), 6).Symbol("\uF00D", {28, 28, 72, 72}, Hex(0xFFFFFF), false).Take()},
        {Sprites::Close, RoundSymbol("icon:close", "\uF00D", Palette::Coral)},
        {Sprites::Settings, RoundSymbol("icon:settings", "\uF013", Palette::Sky)},
        {Sprites::Lock, RoundSymbol("icon:lock", "\uF023", Hex(0x51708C))},
        {Sprites::Plus, RoundSymbol("icon:plus", "\uF067", Palette::Grass)},
        {Sprites::Back, RoundSymbol("icon:back", "\uF053", Palette::Sky)},
        {"icon_sound", RoundSymbol("icon:sound", "\uF028", Palette::Sky)},
        {"icon_music", RoundSymbol("icon:music", "\uF001", Hex(0x7950F2))},
        {"icon_vibration", RoundSymbol("icon:vibration", "\uF10B", Palette::Sun)},
        {"icon_notifications", RoundSymbol("icon:notifications", "\uF0F3", Palette::Coral)},
        {"icon_privacy", RoundSymbol("icon:privacy", "\uF132", Hex(0x51708C))},
        {"icon_chat", RoundSymbol("icon:chat", "\uF086", Palette::Grass)},
        // The tabs of the navigation bar.
        {Sprites::TabHome, Pic("icon:home").Symbol("\uF015", {8, 10, 92, 90}).Take()},
        {Sprites::TabShop, Pic("icon:shop").Symbol("\uF07A", {6, 10, 94, 90}).Take()},
        {Sprites::TabPowerUps, Pic("icon:power-ups").Symbol("\uF0E7", {20, 8, 80, 92}).Take()},
        {Sprites::TabCards, Pic("icon:cards").Symbol("\uF24D", {10, 10, 90, 90}).Take()},
        {Sprites::TabCups, Pic("icon:cups").Symbol("\uF091", {8, 10, 92, 90}).Take()},
        // Currencies and what buys them.
        {Sprites::Coins, CoinPicture()},
        {Sprites::Gems, GemPicture()},
        {Sprites::SkipIts, SkipItPicture()},
        {Sprites::Video, RoundSymbol("icon:video", "\uF03D", Palette::Sun)},
        {Sprites::Loading, Pic("icon:loading").Symbol("\uF110", {10, 10, 90, 90}).Take()},
        {"icon_boost", Pic("emoji:shark").Emoji("\U0001F988").Take()},
        {"icon_cup_reward", Pic("emoji:gift").Emoji("\U0001F381").Take()},
        {"icon_crown", Pic("emoji:crown").Emoji("\U0001F451").Take()},
        {"icon_key", Pic("emoji:key").Emoji("\U0001F511").Take()},
        {"icon_chest", ChestPicture()},
        {"icon_chest_open", OpenChestPicture()},
        {"icon_card_pack", Pic("emoji:cards").Emoji("\U0001F0CF").Take()},
        {"icon_trophy", Pic("emoji:trophy").Emoji("\U0001F3C6").Take()},
        {"icon_speed", Pic("emoji:speed").Emoji("\U0001F4A8").Take()},
        {"icon_strength", Pic("emoji:strength").Emoji("\U0001F4AA").Take()},
        {"icon_airtime", Pic("emoji:airtime").Emoji("\U0001FA82").Take()},
        {"icon_floatie", Pic("emoji:ring buoy").Emoji("\U0001F6DF").Take()},
        {"icon_globe", Pic("emoji:globe").Emoji("\U0001F30D").Take()},
        // Racers and profiles.
        {"icon_player", RoundSymbol("drawn:player marker", "\uF007", Palette::Grass)},
        {"icon_bot", RoundSymbol("drawn:bot marker", "\uF007", Hex(0x51708C))},
        {"icon_character_default", OnDisc("emoji:racer", "\U0001F9D1", Palette::Sky)},
        {"profile_player", RoundSymbol("drawn:anonymous", "\uF007", Hex(0x74C0FC))},
        {"ProfileAnonym", RoundSymbol("drawn:anonymous", "\uF007", Hex(0x74C0FC))},
        {"flag_default", Pic("emoji:flag").Emoji("\U0001F3F3\uFE0F").Take()},
        {"flag_vacant", Pic("drawn:no flag").Rect({8, 20, 92, 80}, 8, Hex(0xDCE4EC), Hex(0xB9C6D2)).Take()},
        // Power-ups, by the roulette's icon names.
        {"PowerUpFreeze", Pic("emoji:snowflake").Emoji("\u2744\uFE0F").Take()},
        {"PowerUpRubberDuck", Pic("emoji:duck").Emoji("\U0001F986").Take()},
        {"PowerUpElectric", Pic("emoji:lightning").Emoji("\u26A1").Take()},
        {"PowerUpGiant", Pic("emoji:shield").Emoji("\U0001F6E1\uFE0F").Take()},
        {"PowerUpWhirlpool", Pic("emoji:whirlpool").Emoji("\U0001F300").Take()},
        // Cards' states.
        {"card_frame", Pic("drawn:card frame", {100, 140}).Slice(24).Rect({2, 2, 98, 138}, 16, kClear, kClear, Hex(0xFFFFFF), 5).Take()},
        {"card_vacant", Pic("drawn:card vacant", {100, 140}).Slice(24).Rect({2, 2, 98, 138}, 16, Hex(0xDCE4EC, 0.6f), Hex(0xB9C6D2, 0.6f), Hex(0xFFFFFF, 0.6f), 3).Take()},
        {"card_collected", RoundSymbol("icon:collected", "\uF00C", Palette::Grass)},
        {"card_upgraded", RoundSymbol("icon:upgraded", "\uF062", Palette::Sun)},
        {"icon_upgrade", RoundSymbol("icon:upgrade", "\uF062", Palette::Grass)},
        // The race screens' pieces.
        {"ui_tag", TagPicture()},
        {"marker_pin_up", PinPicture(true)},
        {"marker_pin_down", PinPicture(false)},
        {"ui_dim", DimPicture()},
        {"ui_row_player", PlayerRowPicture()},
        {"ui_glow", GlowPicture()},
        {"icon_kick", Pic("emoji:collision").Emoji("\U0001F4A5").Take()},
        {"ProfileAnonym", RoundSymbol("drawn:anonymous", "\uF007", Hex(0x74C0FC))},
        {"ui_backdrop", BackdropPicture()},
        {"fx_confetti", ConfettiPicture()},
        {"icon_timer", Pic("emoji:stopwatch").Emoji("\u23F1\uFE0F").Take()},
    };
    for (const auto& [name, picture] : table) sprites.RegisterPicture(name, picture);
    // Gives "rank_1" to "rank_3", the places for which MedalPicture has a metal of its own.
    for (int place = 1; place <= 3; ++place)
        sprites.RegisterPicture("rank_" + std::to_string(place), MedalPicture(place));

    // Names made from data.
    sprites.RegisterFamily("flag_", [](std::string_view code) -> std::optional<Picture> {
        std::string flag = FlagOf(code);
        // The size test is needed besides the empty one: the word "default" is all letters, so
        // FlagOf would turn it into seven indicator letters, which make no country's flag. Such
        // names get nothing from the family and rely on their row in the table.
        if (flag.empty() || code.size() != 2) return std::nullopt;
        return Pic("emoji:flag " + std::string(code)).Emoji(flag).Take();
    });
    sprites.RegisterFamily("world_", [](std::string_view id) -> std::optional<Picture> {
        const Named* world = FindNamed(kWorlds, id);
        // Unlike the other families, this one never returns nullopt: an unknown id gets the plain
        // wave tile.
        return world ? OnTile("emoji:world " + std::string(id), world->emoji, world->colour)
                     : OnTile("emoji:world", "\U0001F30A", Palette::Sky);
    });
    // The prefix is shared with fixed names such as "icon_sound". Those are not card views, so the
    // lookup fails and the family offers nothing for them; "icon_char_diver" finds its row and
    // gets a disc.
    sprites.RegisterFamily("icon_", [](std::string_view view) -> std::optional<Picture> {
        const Named* card = FindNamed(kCardViews, view);
        if (!card) return std::nullopt;
        return OnDisc("emoji:" + std::string(view), card->emoji, card->colour);
    });
    sprites.RegisterFamily("card_", [](std::string_view view) -> std::optional<Picture> {
        // The same rows as for "icon_", drawn as tiles, so one row in kCardViews serves both
        // names. The lambda captures nothing and reads only constant tables, so the library can
        // call it long after this function has returned.
        const Named* card = FindNamed(kCardViews, view);
        if (!card) return std::nullopt;
        return OnTile("emoji:card " + std::string(view), card->emoji, card->colour);
    });
    // The prefix has no underscore: the name is "ProfilePicture" directly followed by the index,
    // as in "ProfilePicture7". The index is matched as text against rows "0" to "11", so a number
    // beyond them gives no picture.
    sprites.RegisterFamily("ProfilePicture", [](std::string_view index) -> std::optional<Picture> {
        const Named* picture = FindNamed(kProfilePictures, index);
        if (!picture) return std::nullopt;
        return OnDisc("emoji:profile " + std::string(index), picture->emoji, picture->colour);
    });
}

}  // namespace Pelmar::UISystem::Style
