/*
 * Runs a frame from start to end and owns the GL objects the drawing passes share. Init must
 * succeed before the first DrawFrame: it builds the shaders, looks up their uniforms and records
 * the vertex layouts. DrawFrame resets the statistics, draws the scene, then the canvases over it,
 * and last lets the mesh and render target caches drop what they no longer need. The public class
 * only forwards to Impl, whose fields carry the state from one pass to the next.
 */
#include "render_gl/GlRenderer.hpp"

#include <chrono>

#include "render_gl/GlRendererImpl.hpp"
#include "render_gl/Shaders.hpp"

namespace render_gl {

namespace {

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

GlRenderer::GlRenderer() : m(std::make_unique<Impl>()) {}

// Shutdown deletes the names Impl holds directly; the meshes and shaders delete theirs in their
// own destructors right after, so the context must outlive this object.
GlRenderer::~GlRenderer() {
    m->Shutdown();
}

bool GlRenderer::Init(const std::string& fontFile, std::string& error) {
    return m->Init(fontFile, error);
}

const FrameStats& GlRenderer::Stats() const {
    return m->stats;
}

void GlRenderer::SetMeasuring(bool on) {
    m->measuring = on;
}

void GlRenderer::SetOcclusionTest(bool on) {
    m->occlusionTest = on;
}

void GlRenderer::DrawFrame(engine::Engine& engine, int width, int height) {
    m->width = width;
    m->height = height;
    m->stats = FrameStats{};
    ++m->frame;
    // An empty window still counts as a frame and leaves zeroed statistics, but nothing is drawn
    // and no cache is swept. If frame 60 falls here, the next sweep waits until frame 120.
    if (width <= 0 || height <= 0) return;
    // While measuring, each half is finished before its clock stops, so the timings are this
    // frame's own work.
    if (m->measuring) glFinish();
    const auto t0 = std::chrono::steady_clock::now();
    m->DrawScene(engine);
    if (m->measuring) glFinish();
    m->stats.sceneMs = MsSince(t0);
    const auto t1 = std::chrono::steady_clock::now();
    m->DrawCanvases(engine);
    if (m->measuring) glFinish();
    m->stats.canvasMs = MsSince(t1);
    // Swept only after both halves, so an entry handed out by the mesh cache during this frame is
    // not erased while it is being drawn.
    m->meshes.Collect(m->frame);
    m->targets.Collect(m->frame);
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge counts. A
    // 2 x 3 picture takes 24 bytes; an empty one returns without touching GL.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width > 0 ? width : 0) *
                                     static_cast<std::size_t>(height > 0 ? height : 0) * 4);
    if (pixels.empty()) return pixels;
    // Rows must be packed without gaps to fit the buffer. At width 3 a row is 12 bytes; an
    // alignment of 8 left set elsewhere would pad it to 16 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer's content is undefined after a swap, so the read has to come before it.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The screen is opaque whatever blending left in the framebuffer's alpha.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool GlRenderer::Impl::Init(const std::string& fontFile, std::string& error) {
    if (!meshShader.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!skyShader.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!uiShader.Build("canvas", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    if (!atlas.Init(fontFile, error)) return false;
    pictures.Init();

    // Locations exist only once a program is linked, hence after the builds above. A name the
    // shader does not use gives -1, which GL ignores when a value is set.
    mesh.model = meshShader.Uniform("uModel");
    mesh.viewProj = meshShader.Uniform("uViewProj");
    mesh.normalMatrix = meshShader.Uniform("uNormalMatrix");
    mesh.uvTransform = meshShader.Uniform("uUvTransform");
    mesh.color = meshShader.Uniform("uColor");
    mesh.lightDirection = meshShader.Uniform("uLightDirection");
    mesh.ambient = meshShader.Uniform("uAmbient");
    mesh.cameraPosition = meshShader.Uniform("uCameraPosition");
    mesh.unlit = meshShader.Uniform("uUnlit");
    mesh.useTexture = meshShader.Uniform("uUseTexture");
    mesh.texture = meshShader.Uniform("uTexture");
    mesh.fogMode = meshShader.Uniform("uFogMode");
    mesh.fogColor = meshShader.Uniform("uFogColor");
    mesh.fogParams = meshShader.Uniform("uFogParams");
    sky.inverseViewProj = skyShader.Uniform("uInverseViewProj");
    sky.top = skyShader.Uniform("uTop");
    sky.horizon = skyShader.Uniform("uHorizon");
    sky.bottom = skyShader.Uniform("uBottom");
    ui.matrix = uiShader.Uniform("uMatrix");
    ui.atlas = uiShader.Uniform("uAtlas");
    ui.textured = uiShader.Uniform("uTextured");

    // The core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes; this one has none enabled.
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    // Each attribute pointer records the buffer bound at that moment, so the layout is set once
    // here although the buffer has no storage yet. Filling the same buffer name later keeps the
    // layout valid.
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    const auto ds = static_cast<GLsizei>(sizeof(DynamicVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ds,
                          reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, ds,
                          reinterpret_cast<void*>(offsetof(DynamicVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, ds, reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, ds,
                          reinterpret_cast<void*>(offsetof(DynamicVertex, color)));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const auto us = static_cast<GLsizei>(sizeof(UiQuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, us,
                          reinterpret_cast<void*>(offsetof(UiQuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiQuadVertex, uv)));
    // Canvas vertices have no normal, so colour sits at location 2 here and at 3 in the 3D layout.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us,
                          reinterpret_cast<void*>(offsetof(UiQuadVertex, color)));
    glBindVertexArray(0);
    return true;
}

// Also works after an Init that failed halfway, since names not yet made are still 0 and are
// skipped. The box objects and queries are not made in Init, so they too may be absent.
void GlRenderer::Impl::Shutdown() {
    targets.Clear();
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    textures.clear();
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (dynamicVao) glDeleteVertexArrays(1, &dynamicVao);
    if (dynamicVbo) glDeleteBuffers(1, &dynamicVbo);
    if (uiVao) glDeleteVertexArrays(1, &uiVao);
    if (uiVbo) glDeleteBuffers(1, &uiVbo);
    if (boxVao) glDeleteVertexArrays(1, &boxVao);
    if (boxVbo) glDeleteBuffers(1, &boxVbo);
    if (!occlusionQueries.empty())
        glDeleteQueries(static_cast<GLsizei>(occlusionQueries.size()), occlusionQueries.data());
    occlusionQueries.clear();
}

}  // namespace render_gl
