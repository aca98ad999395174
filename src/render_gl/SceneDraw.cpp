// The 3D half of the renderer: every camera's view of the enabled renderers, particles and
// 3D labels. Opaque work draws first, nearest first; transparent work (render queue from
// Transparent up, or a colour alpha under 1) draws after it, farthest first, without writing
// depth, so water and glass show what lies behind them.
//
// Heavy opaque meshes (the racers: thousands of triangles each) are drawn after the rest of the
// opaque work, and only those whose box shows past what is drawn by then: the software
// renderer shades every vertex of a mesh the tube walls hide, and a race has twenty of them
// round the bends ahead. So are the meshes past the camera's reach that its walls should hide
// (Camera::Reach): the walls are straight planes and the track bends and drops, so the test
// has the last word. Each heavy mesh's box is drawn into an occlusion query (no colour, no
// depth) against the depth of the lighter work; a box no sample of which passes holds nothing
// that could show, so leaving its mesh out changes no pixel. A box that reaches in front of the
// near plane is not tested: its clipped faces would say nothing of what lies inside.
#include <algorithm>
#include <cmath>

#include "engine/canvas/Text.hpp"
#include "engine/canvas/UiTypes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/PresentationSystem.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "glm/gtc/type_ptr.hpp"
#include "render_gl/GlRendererImpl.hpp"

namespace render_gl {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

// What a renderer looks like this frame: colour, texture and its placement, lit or not, blended
// or not.
struct SurfaceLook {
    Color color{1, 1, 1, 1};
    const engine::Texture* texture = nullptr;
    engine::TextureTransform uv;
    bool unlit = false;
    bool transparent = false;
};

// One renderer this camera sees, with its look and its distance from the eye.
struct SceneDrawItem {
    const engine::Renderer* renderer;
    const GlMeshCache::Entry* mesh;  // null: streamed geometry built at draw time
    SurfaceLook look;
    float distance;
    engine::Bounds bounds;  // world space
    bool pastReach = false;  // past the camera's reach and behind its walls: drawn only if its box shows
};

namespace {

// The view's six planes (pointing inwards), taken from the view-projection matrix, for telling
// the boxes that may show from those wholly outside.
struct Frustum {
    explicit Frustum(const Mat4& m) {
        const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]},
            r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool Overlaps(const engine::Bounds& b) const {
        for (const glm::vec4& p : planes) {
            // The box's corner farthest along the plane's normal.
            const Vec3 far{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                           p.z >= 0 ? b.max.z : b.min.z};
            if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
        }
        return true;
    }
    glm::vec4 planes[6];
};

// A mesh of more indices than this is drawn only when its box shows (occlusion tested): its
// vertex work then outweighs the box's many times over. The tube's pieces stay under it and
// are what the boxes are tested against.
constexpr GLsizei kOcclusionTestedIndices = 2000;

// Whether any of the box's corners lies behind the near plane (or at the eye).
bool ReachesNearPlane(const Mat4& viewProj, const engine::Bounds& b) {
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 c = viewProj * glm::vec4(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                                                   i & 4 ? b.max.z : b.min.z, 1.0f);
        if (c.w <= 0 || c.z < -c.w) return true;
    }
    return false;
}

// The sky when no skybox material says otherwise: a clear day, bright at the horizon.
constexpr Vec3 kSkyTop{0.30f, 0.56f, 0.92f};
constexpr Vec3 kSkyHorizon{0.78f, 0.89f, 0.98f};
constexpr Vec3 kSkyBottom{0.45f, 0.55f, 0.62f};
// Sunlight from above and a little behind the start line.
const Vec3 kLightDirection = glm::normalize(Vec3{0.35f, 1.0f, -0.45f});


// Colour, main texture and alpha of a renderer's first material, with its property block on top.
SurfaceLook LookOf(const engine::Renderer& r) {
    SurfaceLook look;
    const auto& mats = r.SharedMaterials();
    const engine::Material* m = mats.empty() ? nullptr : mats.front().get();
    const engine::MaterialProperties* props = m ? &m->Properties() : nullptr;
    const engine::MaterialProperties& block = r.PropertyBlock().Properties();
    auto color = [&](std::string_view name) -> std::optional<Color> {
        if (auto c = block.FindColor(name)) return c;
        if (props) return props->FindColor(name);
        return std::nullopt;
    };
    auto number = [&](std::string_view name) -> std::optional<float> {
        if (auto f = block.FindFloat(name)) return f;
        if (props) return props->FindFloat(name);
        return std::nullopt;
    };
    look.color = color(engine::Material::MainColor).value_or(Color{1, 1, 1, 1});
    if (auto a = number("_Alpha")) look.color.a *= *a;
    std::optional<std::shared_ptr<engine::Texture>> tex = block.FindTexture(engine::Material::MainTexture);
    if (!tex && props) tex = props->FindTexture(engine::Material::MainTexture);
    if (tex && *tex && ((*tex)->HasPixels() || (*tex)->IsRenderTarget())) look.texture = tex->get();
    if (props) look.uv = props->GetTextureTransform(engine::Material::MainTexture);
    if (m) {
        const std::string& shader = m->ShaderName();
        look.unlit =
            shader.find("Unlit") != std::string::npos || shader.find("Particles") != std::string::npos;
        look.transparent = m->GetRenderQueue() >= engine::RenderQueue::Transparent;
    }
    look.transparent = look.transparent || look.color.a < 0.999f;
    return look;
}


void PushVertex(std::vector<DynamicVertex>& out, Vec3 p, Vec3 n, float u, float v, Color c) {
    out.push_back(DynamicVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {c.r, c.g, c.b, c.a}});
}

void PushQuad(std::vector<DynamicVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Color ca, Color cb) {
    // a-b at one end (colour ca), d-c at the other (colour cb).
    PushVertex(out, a, n, 0, 0, ca);
    PushVertex(out, b, n, 0, 1, ca);
    PushVertex(out, c, n, 1, 1, cb);
    PushVertex(out, c, n, 1, 1, cb);
    PushVertex(out, d, n, 1, 0, cb);
    PushVertex(out, a, n, 0, 0, ca);
}

// A ribbon through points that faces the camera, with width and colour along it.
template <class WidthAt, class ColorAt>
void PushRibbon(std::vector<DynamicVertex>& out, const std::vector<Vec3>& points, Vec3 eye, WidthAt width,
                ColorAt color) {
    if (points.size() < 2) return;
    const float last = static_cast<float>(points.size() - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 p0 = points[i], p1 = points[i + 1];
        const Vec3 dir = p1 - p0;
        if (glm::dot(dir, dir) < 1e-12f) continue;
        Vec3 side = glm::cross(dir, eye - p0);
        const float len = glm::length(side);
        if (len < 1e-6f) continue;
        side /= len;
        const float t0 = static_cast<float>(i) / last, t1 = static_cast<float>(i + 1) / last;
        const Vec3 s0 = side * (width(t0) * 0.5f), s1 = side * (width(t1) * 0.5f);
        const Vec3 n = glm::normalize(eye - p0);
        PushQuad(out, p0 - s0, p0 + s0, p1 + s1, p1 - s1, n, color(t0), color(t1));
    }
}

}  // namespace

GLuint GlRenderer::Impl::TextureFor(const engine::Texture& texture) {
    TextureEntry& e = textures[&texture];
    if (e.id && e.width == texture.Width() && e.height == texture.Height()) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Texture rows run from the bottom up, as GL expects.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    e.width = texture.Width();
    e.height = texture.Height();
    return e.id;
}

void GlRenderer::Impl::FlushDynamic(GLenum mode) {
    if (dynamicVertices.empty()) return;
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicVertices.size() * sizeof(DynamicVertex)),
                 dynamicVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(dynamicVertices.size()));
    ++stats.drawCalls;
    dynamicVertices.clear();
}

GLuint GlRenderer::Impl::SampledTexture(const engine::Texture& texture) {
    if (texture.IsRenderTarget()) return targets.ColorOf(texture);
    return texture.HasPixels() ? TextureFor(texture) : 0;
}

void GlRenderer::Impl::DrawScene(engine::Engine& engine) {
    engine::Camera::AllCameras(engine, cameras);
    // Cameras that draw into render textures go first, so the screen's cameras and the canvas
    // show this frame's pictures.
    for (engine::Camera* camera : cameras) {
        const std::shared_ptr<engine::Texture>& target = camera->TargetTexture();
        if (!target || !target->IsRenderTarget() || !targets.Bind(target)) continue;
        DrawCamera(engine, *camera, target->Width(), target->Height(), target.get());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    // The screen is cleared once: by its first camera when that covers all of it and leaves no
    // pixel unwritten (its own colour, or the sky behind everything), else to the background.
    engine::Camera* first = nullptr;
    for (engine::Camera* camera : cameras)
        if (!camera->TargetTexture()) {
            first = camera;
            break;
        }
    const bool firstCoversAll = first && first->Rect() == engine::ViewportRect{} &&
                                (first->ClearFlags() == engine::CameraClearFlags::Skybox ||
                                 first->ClearFlags() == engine::CameraClearFlags::SolidColor);
    if (!firstCoversAll) {
        glClearColor(0.08f, 0.12f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (engine::Camera* camera : cameras)
        if (!camera->TargetTexture()) DrawCamera(engine, *camera, width, height, nullptr);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Impl::DrawCamera(engine::Engine& engine, engine::Camera& camera, int targetW, int targetH,
                                  const engine::Texture* target) {
    const CameraView v = BeginCamera(camera, targetW, targetH, target);
    ClearCamera(v);
    const auto* settings = engine.FindSystem<engine::RenderSettings>();
    SetMeshLighting(v, settings);
    auto* presentation = engine.FindSystem<engine::PresentationSystem>();
    if (!presentation) return;

    thread_local std::vector<SceneDrawItem> opaque, transparent;
    GatherDraws(v, *presentation, opaque, transparent);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    thread_local std::vector<const SceneDrawItem*> tested;
    tested.clear();
    for (const SceneDrawItem& d : opaque) {
        if (d.mesh && (d.pastReach || d.mesh->indexCount > kOcclusionTestedIndices) &&
            !ReachesNearPlane(v.viewProj, d.bounds))
            tested.push_back(&d);
        else
            DrawItem(v, d);
    }
    DrawShowing(v, tested);
    if (camera.ClearFlags() == engine::CameraClearFlags::Skybox) DrawSky(v, settings);

    // Particles: camera-facing quads in the particle's colour, blended like the effects they are.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const SceneDrawItem& d : transparent) DrawItem(v, d);
    DrawParticles(v, *presentation);
    DrawLabels(v, *presentation);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

GlRenderer::Impl::CameraView GlRenderer::Impl::BeginCamera(engine::Camera& camera, int targetW, int targetH,
                                                           const engine::Texture* target) {
    CameraView v;
    v.camera = &camera;
    v.target = target;
    const engine::Vec2 screen(static_cast<float>(targetW), static_cast<float>(targetH));
    const engine::Vec4 px = camera.PixelRect(screen);
    v.vx = static_cast<GLint>(px.x);
    v.vy = static_cast<GLint>(px.y);
    v.vw = static_cast<GLsizei>(px.z);
    v.vh = static_cast<GLsizei>(px.w);
    glViewport(v.vx, v.vy, v.vw, v.vh);
    glScissor(v.vx, v.vy, v.vw, v.vh);
    glEnable(GL_SCISSOR_TEST);
    v.view = camera.WorldToCameraMatrix();
    v.viewProj = camera.ProjectionMatrix(screen) * v.view;
    v.eye = camera.GetTransform().Position();
    return v;
}

void GlRenderer::Impl::ClearCamera(const CameraView& v) {
    const engine::Texture* target = v.target;
    switch (v.camera->ClearFlags()) {
        case engine::CameraClearFlags::Skybox:
            // The sky is drawn after the opaque work, behind it (DrawSky), so the software
            // renderer shades only the pixels the sky really shows.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClearFlags::SolidColor: {
            // A render texture keeps the colour's alpha, so a 3D view (a card pack, the cards'
            // portraits) can stand over the interface behind it; the screen is always opaque.
            const Color c = v.camera->BackgroundColor();
            glClearColor(c.r, c.g, c.b, target ? c.a : 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case engine::CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClearFlags::Nothing:
            break;
    }
}

void GlRenderer::Impl::SetMeshLighting(const CameraView& v, const engine::RenderSettings* settings) {
    meshShader.Use();
    glUniformMatrix4fv(mesh.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(mesh.lightDirection, 1, glm::value_ptr(kLightDirection));
    Vec3 ambient{0.21f, 0.23f, 0.26f};
    if (settings) {
        const Color a = settings->AmbientLight();
        ambient = Vec3(a.r, a.g, a.b) * settings->AmbientIntensity();
    }
    glUniform3fv(mesh.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(mesh.cameraPosition, 1, glm::value_ptr(v.eye));
    int fogMode = 0;
    if (settings && settings->Fog()) {
        fogMode = settings->GetFogMode() == engine::FogMode::Linear        ? 1
                  : settings->GetFogMode() == engine::FogMode::Exponential ? 2
                                                                           : 3;
        const Color fc = settings->FogColor();
        glUniform3f(mesh.fogColor, fc.r, fc.g, fc.b);
        glUniform3f(mesh.fogParams, settings->FogStartDistance(), settings->FogEndDistance(),
                    settings->FogDensity());
    }
    glUniform1i(mesh.fogMode, fogMode);
    glUniform1i(mesh.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
}

void GlRenderer::Impl::GatherDraws(const CameraView& v, engine::PresentationSystem& presentation,
                                   std::vector<SceneDrawItem>& opaque, std::vector<SceneDrawItem>& transparent) {
    const engine::Camera& camera = *v.camera;
    const Vec3 eye = v.eye;
    const Frustum frustum(v.viewProj);
    opaque.clear();
    transparent.clear();
    for (engine::Renderer* r : presentation.Renderers().Live()) {
        if (!r->IsVisible() || !camera.Renders(r->GetGameObject().Layer())) continue;
        const GlMeshCache::Entry* entry = nullptr;
        switch (r->Kind()) {
            case engine::RendererKind::Mesh:
                entry = meshes.Get(static_cast<engine::MeshRenderer*>(r)->GetMesh(), frame);
                if (!entry) continue;
                break;
            case engine::RendererKind::SkinnedMesh:
                entry = meshes.Get(static_cast<engine::SkinnedMeshRenderer*>(r)->GetMesh(), frame);
                if (!entry) continue;
                break;
            case engine::RendererKind::Line:
            case engine::RendererKind::Trail:
            case engine::RendererKind::Sprite:
                break;
            case engine::RendererKind::Other:
                continue;
        }
        const engine::Bounds bounds = r->GetBounds();
        // Meshes outside the view cost the software renderer their vertices and their binning.
        if (entry && !frustum.Overlaps(bounds)) continue;
        // Past the camera's reach along the track and behind the walls it stands between: an
        // opaque mesh is drawn only if its box shows past the nearer work (a sight line over a
        // rim far along may still find it); anything else is left out.
        const bool pastReach = !camera.Reaches(r->Span()) && camera.ReachWalls().Hide(bounds);
        SurfaceLook look = LookOf(*r);
        if (pastReach) {
            ++stats.outOfReach;
            if (!entry || look.transparent) continue;
        }
        SceneDrawItem d{r, entry, look, glm::length(bounds.Center() - eye), bounds, pastReach};
        // Lines and trails are coloured by their own colours; their material only tints.
        (d.look.transparent ? transparent : opaque).push_back(d);
    }
    std::sort(transparent.begin(), transparent.end(),
              [](const SceneDrawItem& a, const SceneDrawItem& b) { return a.distance > b.distance; });
    // Opaque work near to far: what lies behind the near tube fails the depth test before it
    // is shaded.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const SceneDrawItem& a, const SceneDrawItem& b) { return a.distance < b.distance; });
}

void GlRenderer::Impl::DrawShowing(const CameraView& v, const std::vector<const SceneDrawItem*>& items) {
    if (items.empty()) return;
    if (!occlusionTest) {
        for (const SceneDrawItem* d : items) DrawItem(v, *d);
        return;
    }
    while (occlusionQueries.size() < items.size()) {
        GLuint q = 0;
        glGenQueries(1, &q);
        occlusionQueries.push_back(q);
    }
    if (!boxVao) {
        // A unit cube's twelve triangles, scaled onto each box by the model matrix.
        static constexpr float kCube[] = {
            0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0,  // z = 0
            0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0, 1, 1,  // z = 1
            0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0,  // x = 0
            1, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0, 1,  // x = 1
            0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0,  // y = 0
            0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 0,  // y = 1
        };
        glGenVertexArrays(1, &boxVao);
        glGenBuffers(1, &boxVbo);
        glBindVertexArray(boxVao);
        glBindBuffer(GL_ARRAY_BUFFER, boxVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(kCube), kCube, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    }
    // The boxes write nothing; each only counts its samples that pass the depth test.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glUniform1i(mesh.unlit, 1);
    glUniform1i(mesh.useTexture, 0);
    glBindVertexArray(boxVao);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::Bounds& b = items[i]->bounds;
        // Grown by a hair, so a mesh face lying on its box is never behind the box's face.
        const Vec3 pad = (b.max - b.min) * 0.001f + Vec3(1e-3f);
        const Mat4 model = glm::scale(glm::translate(Mat4(1.0f), b.min - pad), b.max - b.min + 2.0f * pad);
        glUniformMatrix4fv(mesh.model, 1, GL_FALSE, glm::value_ptr(model));
        glBeginQuery(GL_ANY_SAMPLES_PASSED, occlusionQueries[i]);
        glDrawArrays(GL_TRIANGLES, 0, 36);
        glEndQuery(GL_ANY_SAMPLES_PASSED);
        ++stats.drawCalls;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // One wait for all the answers: the first result read finishes the boxes, the rest are
    // ready by then.
    for (std::size_t i = 0; i < items.size(); ++i) {
        GLuint shows = 1;
        glGetQueryObjectuiv(occlusionQueries[i], GL_QUERY_RESULT, &shows);
        if (shows)
            DrawItem(v, *items[i]);
        else
            ++stats.occluded;
    }
}

void GlRenderer::Impl::DrawItem(const CameraView& v, const SceneDrawItem& d) {
    const Vec3 eye = v.eye;
    const engine::Texture* target = v.target;
    const SurfaceLook& look = d.look;
    glUniform1i(mesh.unlit, look.unlit ? 1 : 0);
    glUniform4f(mesh.uvTransform, look.uv.scale.x, look.uv.scale.y, look.uv.offset.x, look.uv.offset.y);
    // A render texture is never read while it is drawn into.
    const GLuint texture = look.texture && look.texture != target ? SampledTexture(*look.texture) : 0;
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(mesh.useTexture, texture ? 1 : 0);
    if (d.mesh) {
        const Mat4 model = d.renderer->GetTransform().LocalToWorldMatrix();
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(mesh.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(mesh.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4f(mesh.color, look.color.r, look.color.g, look.color.b, look.color.a);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        return;
    }
    // Streamed kinds are built in world space and drawn unlit-ish with identity model.
    const Mat4 identity(1.0f);
    const glm::mat3 identity3(1.0f);
    glUniformMatrix4fv(mesh.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(mesh.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
    glUniform4f(mesh.color, look.color.r, look.color.g, look.color.b, look.color.a);
    glUniform1i(mesh.unlit, 1);
    if (d.renderer->Kind() == engine::RendererKind::Line) {
        const auto& line = static_cast<const engine::LineRenderer&>(*d.renderer);
        thread_local std::vector<Vec3> points;
        points = line.Positions();
        if (!line.UseWorldSpace())
            for (Vec3& p : points) p = line.GetTransform().TransformPoint(p);
        if (line.Loop() && points.size() > 2) points.push_back(points.front());
        PushRibbon(
            dynamicVertices, points, eye, [&](float t) { return line.WidthAt(t); },
            [&](float t) { return line.ColorAt(t); });
    } else if (d.renderer->Kind() == engine::RendererKind::Trail) {
        const auto& trail = static_cast<const engine::TrailRenderer&>(*d.renderer);
        thread_local std::vector<Vec3> points;
        points.clear();
        for (int i = 0; i < trail.PositionCount(); ++i) points.push_back(trail.GetPosition(i));
        // The newest point is the head: start width and colour there, end ones at the tail.
        PushRibbon(
            dynamicVertices, points, eye,
            [&](float t) { return trail.EndWidth() + (trail.StartWidth() - trail.EndWidth()) * t; },
            [&](float t) {
                const Color a = trail.EndColor(), b = trail.StartColor();
                return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                             a.a + (b.a - a.a) * t};
            });
    } else if (d.renderer->Kind() == engine::RendererKind::Sprite) {
        const auto& sprite = static_cast<const engine::SpriteRenderer&>(*d.renderer);
        const engine::Transform& t = sprite.GetTransform();
        const engine::Vec2 h = sprite.Size() * 0.5f;
        const Vec3 a = t.TransformPoint({-h.x, -h.y, 0}), b = t.TransformPoint({-h.x, h.y, 0});
        const Vec3 c = t.TransformPoint({h.x, h.y, 0}), e = t.TransformPoint({h.x, -h.y, 0});
        const Vec3 n = glm::normalize(eye - t.Position());
        PushQuad(dynamicVertices, a, b, c, e, n, sprite.GetColor(), sprite.GetColor());
    }
    FlushDynamic(GL_TRIANGLES);
}

void GlRenderer::Impl::DrawSky(const CameraView& v, const engine::RenderSettings* settings) {
    Vec3 top = kSkyTop, horizon = kSkyHorizon, bottom = kSkyBottom;
    if (settings && settings->Skybox()) {
        const auto& p = settings->Skybox()->Properties();
        if (auto c = p.FindColor("_SkyTint"))
            top = Vec3(c->r, c->g, c->b);
        else if (auto c2 = p.FindColor(engine::Material::MainColor))
            top = Vec3(c2->r, c2->g, c2->b);
        if (auto c = p.FindColor("_HorizonColor")) horizon = Vec3(c->r, c->g, c->b);
        if (auto c = p.FindColor("_GroundColor")) bottom = Vec3(c->r, c->g, c->b);
    }
    // At the far plane with the depth test on: only where nothing opaque was drawn.
    glDepthMask(GL_FALSE);
    skyShader.Use();
    const Mat4 inv = glm::inverse(v.viewProj);
    glUniformMatrix4fv(sky.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky.top, 1, glm::value_ptr(top));
    glUniform3fv(sky.horizon, 1, glm::value_ptr(horizon));
    glUniform3fv(sky.bottom, 1, glm::value_ptr(bottom));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    meshShader.Use();
}

void GlRenderer::Impl::DrawParticles(const CameraView& v, engine::PresentationSystem& presentation) {
    const engine::Camera& camera = *v.camera;
    const Vec3 eye = v.eye;
    const Vec3 right(v.view[0][0], v.view[1][0], v.view[2][0]);
    const Vec3 up(v.view[0][1], v.view[1][1], v.view[2][1]);
    const Mat4 identity(1.0f);
    const glm::mat3 identity3(1.0f);
    glUniformMatrix4fv(mesh.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(mesh.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
    glUniform4f(mesh.color, 1, 1, 1, 1);
    glUniform1i(mesh.unlit, 1);
    glUniform1i(mesh.useTexture, 0);
    glUniform4f(mesh.uvTransform, 1, 1, 0, 0);
    for (engine::ParticleSystem* ps : presentation.ParticleSystems().Live()) {
        if (!ps->IsActiveAndEnabled() || !camera.Renders(ps->GetGameObject().Layer())) continue;
        for (const auto& p : ps->Particles()) {
            const float h = p.size * 0.5f;
            const Vec3 n = glm::normalize(eye - p.position + Vec3(0, 0, 1e-6f));
            const Vec3 a = p.position - right * h - up * h, b = p.position - right * h + up * h;
            const Vec3 c = p.position + right * h + up * h, e = p.position + right * h - up * h;
            PushQuad(dynamicVertices, a, b, c, e, n, p.color, p.color);
        }
    }
    FlushDynamic(GL_TRIANGLES);
}

void GlRenderer::Impl::DrawLabels(const CameraView& v, engine::PresentationSystem& presentation) {
    const engine::Camera& camera = *v.camera;
    // 3D labels, in their object's plane, through the canvas's text pass: first those the scene
    // in front hides, then those drawn over it.
    for (const bool overScene : {false, true}) {
        uiVertices.clear();
        uiBatches.clear();
        for (engine::TextMesh* label : presentation.TextMeshes().Live()) {
            if (!label->IsActiveAndEnabled() || !camera.Renders(label->GetGameObject().Layer())) continue;
            if (label->OverScene() != overScene) continue;
            LabelStyle style;
            style.fontSize = static_cast<float>(label->FontSize() > 0 ? label->FontSize() : 13);
            style.richText = label->RichText();
            style.alignment = label->GetAnchor();
            style.color = label->GetColor();
            // A line of a label is character size x font size / 10 world units high.
            const float unit = label->CharacterSize() * 0.1f;
            const Mat4 toWorld = glm::scale(label->GetTransform().LocalToWorldMatrix(), Vec3(unit, unit, unit));
            const float ax = engine::AlignmentOnAxis(style.alignment, 0),
                        ay = engine::AlignmentOnAxis(style.alignment, 1);
            const float w = engine::Text::MeasureWidth(label->Text(), style.fontSize, style.richText);
            const float hgt =
                style.fontSize * static_cast<float>(engine::Text::LineCount(label->Text(), style.richText));
            const engine::UiRect rect{-w * ax, -hgt * (1 - ay), w, hgt};
            AppendLabel(label->Text(), style, rect, 2.0f, toWorld, atlas, uiVertices);
        }
        if (!uiVertices.empty()) {
            PushUiBatch(v.viewProj, true, v.vx, v.vy, v.vw, v.vh);
            glDepthMask(GL_FALSE);
            if (overScene) glDisable(GL_DEPTH_TEST);
            DrawUiBatches();
            glEnable(GL_DEPTH_TEST);
        }
    }
}

}  // namespace render_gl
