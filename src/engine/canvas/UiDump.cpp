/*
 * Builds a text listing of the canvas elements by walking the canvas system's draw order and
 * appending one line per item. For each element it works out the box, alpha and interactability
 * first, then adds optional fields according to the components found on the object. The helpers
 * above DumpUi format numbers and strings and compute the text box and the mask clip. Nothing in
 * the scene is changed, and the fields come in a fixed order.
 */
#include "engine/canvas/UiDump.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/InputField.hpp"
#include "engine/canvas/RawImage.hpp"
#include "engine/canvas/RectMask.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Selectable.hpp"
#include "engine/canvas/Slider.hpp"
#include "engine/canvas/SpriteLibrary.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/Toggle.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

namespace {

// Rounds to hundredths, prints two decimals, then trims: 12.50 becomes 12.5, and 100.00 becomes
// 100 because trimming zeros stops at the point. A value such as -0.001 rounds to negative zero,
// which the next test turns into plain 0.
std::string Num(float v) {
    float r = std::nearbyint(v * 100.0f) / 100.0f;
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(r));
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                // The cast matters where char is signed: bytes of 0x80 and above would otherwise
                // be negative and be escaped here. With it, UTF-8 text passes through unchanged,
                // and a byte such as 0x01 is written as \x01.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += buf;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

// Each ancestor is put in front, so C under B under A grows from C to B/C to A/B/C.
std::string PathOf(const GameObject& go) {
    std::string path = go.Name();
    for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

std::string_view ModeName(RenderMode m) {
    switch (m) {
        case RenderMode::ScreenSpaceOverlay:
            return "overlay";
        case RenderMode::ScreenSpaceCamera:
            return "camera";
        case RenderMode::WorldSpace:
            return "world";
    }
    return "overlay";
}

std::string RectText(const UiRect& r) {
    return "(" + Num(r.x) + "," + Num(r.y) + "," + Num(r.width) + "," + Num(r.height) + ")";
}

// Where a label's lines sit on screen: its measured size placed in its rectangle by its
// alignment (overlay and camera canvases; world canvases give their world box).
UiRect TextBox(const Text& text, const RectTransform& rt, const Canvas* root) {
    // The spare room is shared out by the alignment fraction. With a width of 100, text 60 wide
    // and a fraction of 0.5, the text starts 20 in. Local y grows upwards, so top alignment puts
    // the lower edge at the full spare height: 30 for text 20 high in a rectangle of 50. Text
    // larger than the rectangle makes the spare room negative and sticks out.
    const UiRect local = rt.Rect();
    const float w = text.PreferredWidth(), h = text.PreferredHeight();
    const float x = local.x + (local.width - w) * AlignmentOnAxis(text.Alignment(), 0);
    // Vertical alignment counts from the top (0 top, 1 bottom), as the window lays lines out.
    const float y = local.y + (local.height - h) * (1.0f - AlignmentOnAxis(text.Alignment(), 1));
    CanvasSystem& canvases = rt.GetEngine().GetSystem<CanvasSystem>();
    const Mat4 toWorld = rt.LocalToWorldMatrix();
    // The bounds start inside out, so the first corner sets both.
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // All four corners are converted, because under a rotation the lower-left one need not stay
    // the lowest or leftmost.
    for (Vec2 c : {Vec2(x, y), Vec2(x + w, y), Vec2(x, y + h), Vec2(x + w, y + h)}) {
        const Vec3 world(toWorld * Vec4(c, 0, 1));
        // Without a root canvas, or on a world-space one, the world x and y are used directly;
        // otherwise the point goes through the root canvas to screen pixels.
        const Vec2 s = root && root->GetRenderMode() != RenderMode::WorldSpace
                           ? canvases.WorldToScreen(const_cast<Canvas*>(root), world)
                           : Vec2(world);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return UiRect::MinMax(lo, hi);
}

// The part of the screen every rect mask above the element leaves visible, when there is one.
std::optional<UiRect> ClipOf(const RectTransform& rt) {
    std::optional<UiRect> clip;
    // Starts at the parent, so a mask on the element itself does not count towards its own clip.
    for (const Transform* t = rt.Parent(); t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        auto* mask = go.GetComponent<RectMask>();
        // Disabled masks do not clip. The IsRect test is also what makes the cast below valid.
        if (!mask || !mask->IsEnabled() || !t->IsRect()) continue;
        const UiRect m = static_cast<const RectTransform*>(t)->ScreenRect();
        if (!clip) {
            clip = m;
            continue;
        }
        const Vec2 lo = glm::max(Vec2(clip->XMin(), clip->YMin()), Vec2(m.XMin(), m.YMin()));
        const Vec2 hi = glm::min(Vec2(clip->XMax(), clip->YMax()), Vec2(m.XMax(), m.YMax()));
        // Masks that do not overlap give an upper corner below the lower one. Spans 0 to 100 and
        // 150 to 200 give lo 150 and hi 100; raising hi to 150 leaves a width of 0 rather than
        // -50. Such an empty clip is still printed, unlike no clip at all.
        clip = UiRect::MinMax(lo, glm::max(lo, hi));
    }
    return clip;
}

// Whether the label's text, as the canvas measures it, lies within its own rectangle (half a
// unit of slack for rounding).
bool TextFits(const Text& text, const RectTransform& rt) {
    // The rectangle and the measured size are both in the label's local units, so scaling the
    // element does not change the answer.
    const UiRect r = rt.Rect();
    return text.PreferredWidth() <= r.width + 0.5f && text.PreferredHeight() <= r.height + 0.5f;
}

}  // namespace

std::string DumpUi(Engine& engine) {
    CanvasSystem& canvases = engine.GetSystem<CanvasSystem>();
    // May be null; the lookup below then finds no sprite information and prints picture=none.
    const SpriteLibrary* sprites = engine.FindSystem<SpriteLibrary>();
    std::string out;
    for (const CanvasSystem::DrawItem& item : canvases.DrawOrder()) {
        const RectTransform& rt = *item.rect;
        const GameObject& go = rt.GetGameObject();
        UiRect r;
        // World canvases have no screen rectangle to report, so the box is taken around the x and
        // y of the world corners, and depth is dropped.
        if (item.root && item.root->GetRenderMode() == RenderMode::WorldSpace) {
            Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            for (const Vec3& c : rt.WorldCorners()) {
                lo = glm::min(lo, Vec2(c.x, c.y));
                hi = glm::max(hi, Vec2(c.x, c.y));
            }
            r = UiRect::MinMax(lo, hi);
        } else {
            r = rt.ScreenRect();
        }
        float alpha = CanvasGroup::EffectiveAlpha(go);
        // The factors multiply: a group at 0.5 holding a graphic with colour alpha 0.8 and
        // renderer alpha 1 prints 0.4. An item without a graphic shows the group alpha alone.
        if (item.graphic) alpha *= item.graphic->Alpha() * item.graphic->RendererAlpha();
        bool interactable = CanvasGroup::AllowsInteraction(go);
        // For a control, its own answer replaces the one from the canvas groups.
        if (auto* s = go.GetComponent<Selectable>()) interactable = s->IsInteractable();

        out += PathOf(go);
        out += " rect=" + RectText(r);
        out += " alpha=" + Num(alpha);
        out += interactable ? " interactable=yes" : " interactable=no";
        // A nested canvas prints the render mode of its root but its own effective sorting order.
        if (auto* c = go.GetComponent<Canvas>(); c && c->IsEnabled())
            out += " canvas=" + std::string(ModeName(c->RootCanvas()->GetRenderMode())) + ":" +
                   std::to_string(c->EffectiveSortingOrder());
        if (const std::optional<UiRect> clip = ClipOf(rt)) out += " clip=" + RectText(*clip);
        auto* img = go.GetComponent<Image>();
        auto* txt = go.GetComponent<Text>();
        if (img && img->IsEnabled() && img->HasSprite()) {
            out += " sprite=" + Quote(img->SpriteName());
            // A missing library, an unknown name and an entry with an empty picture all end as
            // picture=none.
            const SpriteInfo* info = sprites ? sprites->Find(img->SpriteName()) : nullptr;
            out += info && !info->picture.Empty() ? " picture=" + Quote(info->picture.label) : " picture=none";
        } else if (img && img->IsEnabled()) {
            out += " image=flat";
        } else if (item.graphic && !(txt && txt->IsEnabled())) {
            out += dynamic_cast<const RawImage*>(item.graphic) ? " graphic=raw" : " graphic=mesh";
        }
        // Kept outside the chain above, so an object with both an image and a label prints both.
        // The chain skips an enabled label, which would otherwise be listed as a mesh.
        if (txt && txt->IsEnabled()) {
            out += " text=" + Quote(txt->GetText());
            out += " font=" + std::to_string(txt->FontSize());
            out += TextFits(*txt, rt) ? " fits=yes" : " fits=no";
            out += " textbox=" + RectText(TextBox(*txt, rt, item.root));
        }
        // These four fields are printed whenever the component is present, whether or not it is
        // enabled.
        if (go.GetComponent<Button>()) out += " button";
        if (auto* tg = go.GetComponent<Toggle>()) out += tg->IsOn() ? " toggle=on" : " toggle=off";
        if (auto* sl = go.GetComponent<Slider>()) out += " slider=" + Num(sl->Value());
        if (auto* in = go.GetComponent<InputField>()) out += " input=" + Quote(in->GetText());
        out += "\n";
    }
    return out;
}

}  // namespace engine
