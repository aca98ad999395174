// The canvas half of the renderer: every active canvas element in the canvas system's draw
// order. Each graphic's own mesh is drawn as it generates it (images already come nine-sliced,
// filled or custom), tinted by the canvas-group alpha and the graphic's renderer alpha; labels
// are laid out by TextLayout. Overlay and camera canvases draw in screen pixels, world canvases
// through the camera that shows them. A rect mask clips what lies below it with a scissor, the
// intersection of every mask above an element. A raw image samples its texture (a render
// texture's last picture). Everything of one matrix, one scissor and one texture goes in one
// draw call.
#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RawImage.hpp"
#include "engine/canvas/RectMask.hpp"
#include "engine/canvas/RectTransform.hpp"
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

// The game ships no art: an image whose sprite has no pixels and whose colour was left white
// would be a white box, and the white labels on it unreadable. It stands in for its art with
// one colour of a small palette, picked by the sprite's name (else the object's), so the same
// picture always looks the same and neighbours differ. A tinted image keeps its tint.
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

// Screen pixels per local unit along the element's x axis.
float PixelScale(const Mat4& toWorld) {
    return glm::length(Vec3(toWorld[0]));
}

// The loading curtain's circular wipe (material shader "Custom/CircularTransition"): the rect is
// covered outside a circle around its centre; _Value 1 covers all of it, 0 none; _Smoothness
// widens the soft edge, as a share of the half diagonal.
void AppendCircularWipe(const engine::Material& material, engine::UiRect r, const Mat4& toWorld,
                        engine::Color color, std::vector<UiQuadVertex>& out) {
    const auto& p = material.Properties();
    const float value = engine::Mathf::Clamp01(p.FindFloat("_Value").value_or(1.0f));
    const float smooth = engine::Mathf::Clamp01(p.FindFloat("_Smoothness").value_or(0.0f));
    if (value <= 0.0f) return;
    const engine::Vec2 c = r.Center();
    const float half = 0.5f * std::sqrt(r.width * r.width + r.height * r.height);
    const float edge = smooth * half;
    // Radius of the clear hole: from beyond the corners (with its soft edge) down to nothing.
    const float inner = (1.0f - value) * (half + edge);
    const float outer = inner + edge;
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

}  // namespace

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
        glUniform1i(ui.textured, b.texture ? 1 : 0);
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
        if (typeid(*graphic) == typeid(engine::RawImage))
            if (const auto& t = static_cast<const engine::RawImage&>(*graphic).GetTexture())
                texture = SampledTexture(*t);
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

        engine::Color art{1, 1, 1, 1};
        if (typeid(*graphic) == typeid(engine::Image) && Untinted(graphic->GetColor()))
            art = PlaceholderArt(static_cast<const engine::Image&>(*graphic));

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
                const engine::Color c = v.color.ToColor();
                const float uvX = texture ? v.uv0.x : kWhiteTexel, uvY = texture ? v.uv0.y : kWhiteTexel;
                uiVertices.push_back(UiQuadVertex{
                    {p.x, p.y, p.z}, {uvX, uvY}, {c.r * art.r, c.g * art.g, c.b * art.b, c.a * alpha}});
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
