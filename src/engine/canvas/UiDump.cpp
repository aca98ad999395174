#include "engine/canvas/UiDump.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/InputField.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Selectable.hpp"
#include "engine/canvas/Slider.hpp"
#include "engine/canvas/SpriteLibrary.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/Toggle.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

namespace {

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

// Whether the label's text, as the canvas measures it, lies within its own rectangle (half a
// unit of slack for rounding).
bool TextFits(const Text& text, const RectTransform& rt) {
    const UiRect r = rt.Rect();
    return text.PreferredWidth() <= r.width + 0.5f && text.PreferredHeight() <= r.height + 0.5f;
}

}  // namespace

std::string DumpUi(Engine& engine) {
    CanvasSystem& canvases = engine.GetSystem<CanvasSystem>();
    const SpriteLibrary* sprites = engine.FindSystem<SpriteLibrary>();
    std::string out;
    for (const CanvasSystem::DrawItem& item : canvases.DrawOrder()) {
        const RectTransform& rt = *item.rect;
        const GameObject& go = rt.GetGameObject();
        UiRect r;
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
        if (item.graphic) alpha *= item.graphic->Alpha() * item.graphic->RendererAlpha();
        bool interactable = CanvasGroup::AllowsInteraction(go);
        if (auto* s = go.GetComponent<Selectable>()) interactable = s->IsInteractable();

        out += PathOf(go);
        out += " rect=(" + Num(r.x) + "," + Num(r.y) + "," + Num(r.width) + "," + Num(r.height) + ")";
        out += " alpha=" + Num(alpha);
        out += interactable ? " interactable=yes" : " interactable=no";
        if (auto* c = go.GetComponent<Canvas>(); c && c->IsEnabled())
            out += " canvas=" + std::string(ModeName(c->RootCanvas()->GetRenderMode())) + ":" +
                   std::to_string(c->EffectiveSortingOrder());
        if (auto* img = go.GetComponent<Image>(); img && img->IsEnabled() && img->HasSprite()) {
            out += " sprite=" + Quote(img->SpriteName());
            const SpriteInfo* info = sprites ? sprites->Find(img->SpriteName()) : nullptr;
            out += info && !info->picture.Empty() ? " picture=" + Quote(info->picture.label) : " picture=none";
        }
        if (auto* txt = go.GetComponent<Text>(); txt && txt->IsEnabled()) {
            out += " text=" + Quote(txt->GetText());
            out += " font=" + std::to_string(txt->FontSize());
            out += TextFits(*txt, rt) ? " fits=yes" : " fits=no";
        }
        if (auto* tg = go.GetComponent<Toggle>()) out += tg->IsOn() ? " toggle=on" : " toggle=off";
        if (auto* sl = go.GetComponent<Slider>()) out += " slider=" + Num(sl->Value());
        if (auto* in = go.GetComponent<InputField>()) out += " input=" + Quote(in->GetText());
        out += "\n";
    }
    return out;
}

}  // namespace engine
