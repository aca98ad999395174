// The canvas half of the renderer: every active canvas element in the canvas system's draw
// order. Each graphic's own mesh is drawn as it generates it (filled images already come cut,
// custom graphics as built), tinted by the canvas-group alpha, the graphic's renderer alpha and
// its control's state (Selectable tints); an image whose sprite has a picture draws that picture
// from the picture atlas instead of its flat quad; labels are laid out by TextLayout. Overlay and camera canvases draw in screen pixels, world canvases
// through the camera that shows them. A rect mask clips what lies below it with a scissor, the
// intersection of every mask above an element. A raw image samples its texture (a render
// texture's last picture). Everything of one matrix, one scissor and one texture goes in one
// draw call.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <typeinfo>

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RawImage.hpp"
#include "engine/canvas/RectMask.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Selectable.hpp"
#include "engine/canvas/SpriteLibrary.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "glm/gtc/matrix_transform.hpp"
#include "glm/gtc/type_ptr.hpp"
#include "render_gl/GlRendererImpl.hpp"

namespace render_gl {

namespace {

using engine::Mat4;
using engine::Vec3;

struct Clip {
    bool on = false;
    int x = 0, y = 0, w = 0, h = 0;
};

// The screen rectangle every rect mask above `rect` (itself included) leaves visible.
Clip MaskFor(engine::RectTransform& rect, int screenW, int screenH) {
    Clip clip;
    float x0 = 0, y0 = 0, x1 = static_cast<float>(screenW), y1 = static_cast<float>(screenH);
    for (engine::Transform* t = &rect; t; t = t->Parent()) {
        engine::GameObject& go = t->GetGameObject();
        auto* mask = go.GetComponent<engine::RectMask>();
        if (!mask || !mask->IsEnabled()) continue;
        auto* mrt = dynamic_cast<engine::RectTransform*>(t);  // only objects that carry a mask
        if (!mrt) continue;
        const engine::UiRect r = mrt->ScreenRect();
        x0 = std::max(x0, r.XMin());
        y0 = std::max(y0, r.YMin());
        x1 = std::min(x1, r.XMax());
        y1 = std::min(y1, r.YMax());
        clip.on = true;
    }
    if (clip.on) {
        clip.x = static_cast<int>(std::floor(x0));
        clip.y = static_cast<int>(std::floor(y0));
        clip.w = std::max(0, static_cast<int>(std::ceil(x1)) - clip.x);
        clip.h = std::max(0, static_cast<int>(std::ceil(y1)) - clip.y);
    }
    return clip;
}

// Screen pixels per local unit along the element's x axis.
float PixelScale(const Mat4& toWorld) {
    return glm::length(Vec3(toWorld[0]));
}

// The loading curtain's circular wipe (material shader "Custom/CircularTransition"): the rect is
// covered outside a circle around its centre: the curtain closes as _Value falls from 1 (a clear
// hole wider than the rect) to 0 (all covered), and opens as it rises again; _Smoothness
// widens the soft edge, as a share of the half diagonal.
void AppendCircularWipe(const engine::Material& material, engine::UiRect r, const Mat4& toWorld,
                        engine::Color color, std::vector<UiQuadVertex>& out) {
    const auto& p = material.Properties();
    const float value = engine::Mathf::Clamp01(p.FindFloat("_Value").value_or(0.0f));
    const float smooth = engine::Mathf::Clamp01(p.FindFloat("_Smoothness").value_or(0.0f));
    if (value >= 1.0f) return;
    const engine::Vec2 c = r.Center();
    const float half = 0.5f * std::sqrt(r.width * r.width + r.height * r.height);
    const float edge = smooth * half;
    // The hole's soft rim ends at `outer`: beyond the corners when open, nothing when covered
    // (so a covered curtain is whole, with no glow left in its middle).
    const float outer = value * (half + edge);
    const float inner = std::max(0.0f, outer - edge);
    auto world = [&](float x, float y) {
        const engine::Vec4 q = toWorld * engine::Vec4(x, y, 0, 1);
        return engine::Vec3(q);
    };
    auto push = [&](engine::Vec3 v, float a) {
        out.push_back(UiQuadVertex{
            {v.x, v.y, v.z}, {kWhiteTexel, kWhiteTexel}, {color.r, color.g, color.b, color.a * a}});
    };
    // Each ray from the centre to the rect's edge runs clear, soft edge, then covered.
    constexpr int kSegments = 64;
    auto rim = [&](float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        const float tx = std::abs(dx) > 1e-6f ? (r.width * 0.5f) / std::abs(dx) : 1e9f;
        const float ty = std::abs(dy) > 1e-6f ? (r.height * 0.5f) / std::abs(dy) : 1e9f;
        const float t = std::min(tx, ty);
        return engine::Vec3(dx, dy, t);
    };
    // Rays through the rect's corners too, so the covered band reaches into every corner.
    float angles[kSegments + 5];
    int count = 0;
    for (int i = 0; i < kSegments; ++i)
        angles[count++] = 2.0f * engine::Mathf::PI * static_cast<float>(i) / kSegments;
    for (float sx : {1.0f, -1.0f})
        for (float sy : {1.0f, -1.0f}) {
            float a = std::atan2(sy * r.height, sx * r.width);
            if (a < 0) a += 2.0f * engine::Mathf::PI;
            angles[count++] = a;
        }
    std::sort(angles, angles + count);
    angles[count] = angles[0] + 2.0f * engine::Mathf::PI;
    for (int i = 0; i < count; ++i) {
        const float a0 = angles[i], a1 = angles[i + 1];
        const engine::Vec3 d0 = rim(a0), d1 = rim(a1);
        const float in0 = std::min(inner, d0.z), in1 = std::min(inner, d1.z);
        const float out0 = std::min(outer, d0.z), out1 = std::min(outer, d1.z);
        const engine::Vec3 i0 = world(c.x + d0.x * in0, c.y + d0.y * in0),
                           i1 = world(c.x + d1.x * in1, c.y + d1.y * in1);
        const engine::Vec3 o0 = world(c.x + d0.x * out0, c.y + d0.y * out0),
                           o1 = world(c.x + d1.x * out1, c.y + d1.y * out1);
        const engine::Vec3 e0 = world(c.x + d0.x * d0.z, c.y + d0.y * d0.z),
                           e1 = world(c.x + d1.x * d1.z, c.y + d1.y * d1.z);
        // Soft band, then the covered band out to the rect's edge.
        push(i0, 0), push(o0, 1), push(o1, 1), push(o1, 1), push(i1, 0), push(i0, 0);
        push(o0, 1), push(e0, 1), push(e1, 1), push(e1, 1), push(o1, 1), push(o0, 1);
    }
}

// An image that has no picture yet and whose colour was left white would be a white box, and
// the white labels on it unreadable. Until its screen gives it a picture it stands in with one
// colour of a small palette, picked by the sprite's name (else the object's), so the same image
// always looks the same and neighbours differ. A tinted image keeps its tint. The layout check
// reports every such image.
engine::Color PlaceholderArt(const engine::Image& image) {
    static constexpr engine::Color kPalette[] = {{0.13f, 0.58f, 0.68f, 1}, {0.93f, 0.52f, 0.16f, 1},
                                                 {0.50f, 0.36f, 0.80f, 1}, {0.24f, 0.62f, 0.34f, 1},
                                                 {0.20f, 0.44f, 0.84f, 1}, {0.84f, 0.34f, 0.52f, 1},
                                                 {0.36f, 0.43f, 0.56f, 1}, {0.80f, 0.62f, 0.14f, 1}};
    const std::string& name = image.HasSprite() ? image.SpriteName() : image.GetGameObject().Name();
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return kPalette[h % (sizeof(kPalette) / sizeof(kPalette[0]))];
}

bool Untinted(engine::Color c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}

constexpr std::string_view kGreyShader = "UI/Grayscale";

engine::Color Desaturated(engine::Color c) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

// The tint a control's state gives its target graphic (pressed, disabled; see Selectable).
engine::Color StateTint(engine::Graphic& graphic) {
    auto* control = graphic.GetGameObject().GetComponent<engine::Selectable>();
    if (!control || control->TargetGraphic() != &graphic) return {1, 1, 1, 1};
    return control->CurrentTint();
}

engine::UiRect Intersect(engine::UiRect a, engine::UiRect b) {
    const float x0 = std::max(a.XMin(), b.XMin()), x1 = std::min(a.XMax(), b.XMax());
    const float y0 = std::max(a.YMin(), b.YMin()), y1 = std::min(a.YMax(), b.YMax());
    return engine::UiRect::MinMax({x0, y0}, {std::max(x0, x1), std::max(y0, y1)});
}

// One quad of a picture: `r` in the element's local units, (u0, v0) at its top-left.
void AppendPictureQuad(engine::UiRect r, float u0, float v0, float u1, float v1, const Mat4& toWorld,
                       engine::Color c, std::vector<UiQuadVertex>& out) {
    if (r.width <= 0 || r.height <= 0) return;
    auto at = [&](float x, float y) {
        const engine::Vec4 p = toWorld * engine::Vec4(x, y, 0, 1);
        return engine::Vec3(p);
    };
    const engine::Vec3 bl = at(r.XMin(), r.YMin()), tl = at(r.XMin(), r.YMax()), tr = at(r.XMax(), r.YMax()),
                       br = at(r.XMax(), r.YMin());
    auto push = [&](const engine::Vec3& p, float u, float v) {
        out.push_back(UiQuadVertex{{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}});
    };
    push(bl, u0, v1), push(tl, u0, v0), push(tr, u1, v0);
    push(tr, u1, v0), push(br, u1, v1), push(bl, u0, v1);
}

}  // namespace

// An image whose sprite has a picture: a panel picture is nine-sliced over the area the image's
// mesh covers (a fill shortens it, corners keep their size); any other picture is fitted into the
// image's rectangle keeping its shape, and cut to what the mesh covers. False when the sprite has
// no picture (the image then draws as its coloured mesh).
bool GlRenderer::Impl::AppendPicture(engine::Engine& engine, engine::Image& image, const engine::UiRect& rect,
                                     float pixelScale, const Mat4& toWorld, engine::Color color, bool grey) {
    if (!image.HasSprite()) return false;
    const auto* sprites = engine.FindSystem<engine::SpriteLibrary>();
    const engine::SpriteInfo* sprite = sprites ? sprites->Find(image.SpriteName()) : nullptr;
    if (!sprite || sprite->picture.Empty()) return false;
    const engine::Picture& picture = sprite->picture;

    // What the mesh covers (a fill or a kept aspect makes it smaller than the rectangle).
    thread_local engine::VertexBuffer vb;
    vb = image.GenerateMesh();
    if (vb.Vertices().empty()) return true;
    engine::Vec2 lo(1e30f), hi(-1e30f);
    for (const engine::UiVertex& v : vb.Vertices()) {
        lo = glm::min(lo, engine::Vec2(v.position));
        hi = glm::max(hi, engine::Vec2(v.position));
    }
    const engine::UiRect covered = engine::UiRect::MinMax(lo, hi);
    const float scale = std::max(pixelScale, 0.05f);

    if (picture.Sliced()) {
        const engine::Vec4 b = picture.slice;  // left, bottom, right, top
        const int pw = static_cast<int>(std::lround(picture.size.x * scale));
        const int ph = static_cast<int>(std::lround(picture.size.y * scale));
        const PictureAtlas::Entry& e = pictures.Get(*sprite, pw, ph, grey);
        if (!e.valid) return true;
        // Borders shrink together when the area is smaller than they are.
        const float fx = std::min(1.0f, covered.width / std::max(b.x + b.z, 1e-4f));
        const float fy = std::min(1.0f, covered.height / std::max(b.y + b.w, 1e-4f));
        const float xs[4] = {covered.XMin(), covered.XMin() + b.x * fx, covered.XMax() - b.z * fx, covered.XMax()};
        const float ys[4] = {covered.YMax(), covered.YMax() - b.w * fy, covered.YMin() + b.y * fy, covered.YMin()};
        const float us[4] = {e.u0, e.u0 + (e.u1 - e.u0) * (b.x / picture.size.x),
                             e.u1 - (e.u1 - e.u0) * (b.z / picture.size.x), e.u1};
        const float vs[4] = {e.v0, e.v0 + (e.v1 - e.v0) * (b.w / picture.size.y),
                             e.v1 - (e.v1 - e.v0) * (b.y / picture.size.y), e.v1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                AppendPictureQuad(engine::UiRect::MinMax({xs[i], ys[j + 1]}, {xs[i + 1], ys[j]}), us[i], vs[j],
                                  us[i + 1], vs[j + 1], toWorld, color, uiVertices);
        return true;
    }

    // Fitted: the largest box of the picture's shape inside the rectangle, around its centre.
    const float aspect = picture.size.y > 0 ? picture.size.x / picture.size.y : 1.0f;
    engine::UiRect fit = rect;
    if (rect.width / std::max(rect.height, 1e-4f) > aspect) {
        fit.width = rect.height * aspect;
        fit.x = rect.x + (rect.width - fit.width) * 0.5f;
    } else {
        fit.height = rect.width / aspect;
        fit.y = rect.y + (rect.height - fit.height) * 0.5f;
    }
    const PictureAtlas::Entry& e = pictures.Get(*sprite, static_cast<int>(std::lround(fit.width * scale)),
                                                static_cast<int>(std::lround(fit.height * scale)), grey);
    if (!e.valid) return true;
    const engine::UiRect shown = Intersect(fit, covered);
    if (shown.width <= 0 || shown.height <= 0) return true;
    auto u = [&](float x) { return e.u0 + (e.u1 - e.u0) * (x - fit.XMin()) / fit.width; };
    auto v = [&](float y) { return e.v0 + (e.v1 - e.v0) * (fit.YMax() - y) / fit.height; };
    AppendPictureQuad(shown, u(shown.XMin()), v(shown.YMax()), u(shown.XMax()), v(shown.YMin()), toWorld, color,
                      uiVertices);
    return true;
}

void GlRenderer::Impl::PushUiBatch(const Mat4& matrix, bool scissor, int sx, int sy, int sw, int sh,
                                   GLuint texture) {
    const std::size_t end = uiVertices.size();
    const std::size_t start = uiBatches.empty() ? 0 : uiBatches.back().first + uiBatches.back().count;
    if (end == start) return;
    UiBatch b;
    b.matrix = matrix;
    b.texture = texture;
    b.scissor = scissor;
    b.sx = sx;
    b.sy = sy;
    b.sw = sw;
    b.sh = sh;
    b.first = start;
    b.count = end - start;
    uiBatches.push_back(b);
}

void GlRenderer::Impl::DrawUiBatches() {
    if (uiBatches.empty()) return;
    atlas.Flush();
    pictures.Flush();
    uiShader.Use();
    glUniform1i(ui.atlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas.Texture());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiQuadVertex)),
                 uiVertices.data(), GL_STREAM_DRAW);
    for (const UiBatch& b : uiBatches) {
        if (b.scissor) {
            if (b.sw <= 0 || b.sh <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.sx, b.sy, b.sw, b.sh);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glUniformMatrix4fv(ui.matrix, 1, GL_FALSE, glm::value_ptr(b.matrix));
        glUniform1i(ui.textured, b.texture == 0 ? 0 : (b.texture == pictures.Texture() ? 2 : 1));
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : atlas.Texture());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    uiVertices.clear();
    uiBatches.clear();
}

void GlRenderer::Impl::DrawCanvases(engine::Engine& engine) {
    auto* canvases = engine.FindSystem<engine::CanvasSystem>();
    if (!canvases) return;
    atlas.BeginFrame();
    pictures.BeginFrame();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    uiVertices.clear();
    uiBatches.clear();

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Overlay world space is screen pixels with the origin at the screen centre.
    const Mat4 overlay = glm::ortho(-w * 0.5f, w * 0.5f, -h * 0.5f, h * 0.5f, -100000.0f, 100000.0f);
    const engine::Vec2 screen(w, h);

    Mat4 current = overlay;
    Clip currentClip;
    GLuint currentTexture = 0;
    bool started = false;
    thread_local engine::VertexBuffer vb;

    for (const engine::CanvasSystem::DrawItem& item : canvases->DrawOrder()) {
        engine::Graphic* graphic = item.graphic;
        if (!graphic || !graphic->IsActiveAndEnabled() || !item.root) continue;
        engine::GameObject& go = graphic->GetGameObject();
        const float alpha = engine::CanvasGroup::EffectiveAlpha(go) * graphic->RendererAlpha();
        if (alpha <= 0.0f) continue;

        Mat4 matrix = overlay;
        if (!item.root->IsScreenSpace()) {
            engine::Camera* cam = item.root->WorldCamera();
            if (!cam) cam = engine::Camera::Main(engine);
            if (!cam) continue;
            matrix = cam->ProjectionMatrix(screen) * cam->WorldToCameraMatrix();
        }
        const Clip clip = item.root->IsScreenSpace() ? MaskFor(*item.rect, width, height) : Clip{};
        GLuint texture = 0;
        const bool isImage = typeid(*graphic) == typeid(engine::Image);
        if (typeid(*graphic) == typeid(engine::RawImage)) {
            if (const auto& t = static_cast<const engine::RawImage&>(*graphic).GetTexture())
                texture = SampledTexture(*t);
        } else if (isImage) {
            const auto& image = static_cast<const engine::Image&>(*graphic);
            if (image.HasSprite())
                if (const auto* sprites = engine.FindSystem<engine::SpriteLibrary>())
                    if (const engine::SpriteInfo* info = sprites->Find(image.SpriteName());
                        info && !info->picture.Empty())
                        texture = pictures.Texture();
        }
        if (!started || matrix != current || texture != currentTexture || clip.on != currentClip.on ||
            (clip.on && (clip.x != currentClip.x || clip.y != currentClip.y || clip.w != currentClip.w ||
                         clip.h != currentClip.h))) {
            if (started)
                PushUiBatch(current, currentClip.on, currentClip.x, currentClip.y, currentClip.w,
                            currentClip.h, currentTexture);
            current = matrix;
            currentClip = clip;
            currentTexture = texture;
            started = true;
        }

        const Mat4 toWorld = item.rect->LocalToWorldMatrix();
        if (typeid(*graphic) == typeid(engine::Text)) {
            const auto& text = static_cast<const engine::Text&>(*graphic);
            LabelStyle style;
            style.fontSize = static_cast<float>(text.FontSize());
            style.richText = text.SupportRichText();
            style.lineSpacing = text.LineSpacing();
            style.alignment = text.Alignment();
            style.color = text.GetColor();
            style.color.a *= alpha;
            style.bold = text.GetFontStyle() == engine::FontStyle::Bold ||
                         text.GetFontStyle() == engine::FontStyle::BoldAndItalic;
            style.italic = text.GetFontStyle() == engine::FontStyle::Italic ||
                           text.GetFontStyle() == engine::FontStyle::BoldAndItalic;
            const float scale = item.root->IsScreenSpace() ? PixelScale(toWorld) : 2.0f;
            AppendLabel(text.GetText(), style, item.rect->Rect(), scale, toWorld, atlas, uiVertices);
            continue;
        }

        if (const auto& material = graphic->GetMaterial();
            material && material->ShaderName() == "Custom/CircularTransition") {
            engine::Color c = graphic->GetColor();
            c.a *= alpha;
            AppendCircularWipe(*material, item.rect->Rect(), toWorld, c, uiVertices);
            continue;
        }

        engine::Color art = StateTint(*graphic);
        // The grey material of what is locked (ui/Grayscale) desaturates the graphic.
        const auto& greyMaterial = graphic->GetMaterial();
        const bool grey = greyMaterial && greyMaterial->ShaderName() == kGreyShader;
        if (isImage && texture == pictures.Texture()) {
            engine::Color g = graphic->GetColor();
            if (grey) g = Desaturated(g);
            const float scale = item.root->IsScreenSpace() ? item.root->ScaleFactor() : 2.0f;
            if (AppendPicture(engine, static_cast<engine::Image&>(*graphic), item.rect->Rect(), scale, toWorld,
                              {g.r * art.r, g.g * art.g, g.b * art.b, g.a * art.a * alpha}, grey))
                continue;
        }
        if (isImage && Untinted(graphic->GetColor())) {
            const engine::Color p = PlaceholderArt(static_cast<const engine::Image&>(*graphic));
            art = {art.r * p.r, art.g * p.g, art.b * p.b, art.a};
        }

        vb = graphic->GenerateMesh();
        const auto& verts = vb.Vertices();
        const auto& idx = vb.Indices();
        const int n = static_cast<int>(verts.size());
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            if (idx[t] < 0 || idx[t] >= n || idx[t + 1] < 0 || idx[t + 1] >= n || idx[t + 2] < 0 ||
                idx[t + 2] >= n)
                continue;
            for (int k = 0; k < 3; ++k) {
                const engine::UiVertex& v = verts[static_cast<std::size_t>(idx[t + k])];
                const engine::Vec4 p = toWorld * engine::Vec4(v.position, 1);
                engine::Color c = v.color.ToColor();
                if (grey) c = Desaturated(c);
                const float uvX = texture ? v.uv0.x : kWhiteTexel, uvY = texture ? v.uv0.y : kWhiteTexel;
                uiVertices.push_back(UiQuadVertex{
                    {p.x, p.y, p.z}, {uvX, uvY}, {c.r * art.r, c.g * art.g, c.b * art.b, c.a * art.a * alpha}});
            }
        }
    }
    if (started)
        PushUiBatch(current, currentClip.on, currentClip.x, currentClip.y, currentClip.w, currentClip.h,
                    currentTexture);
    DrawUiBatches();
    glDepthMask(GL_TRUE);
}

}  // namespace render_gl
