#pragma once
// The renderer's inside, shared by its scene and canvas halves (SceneDraw.cpp, CanvasDraw.cpp).
#include <epoxy/gl.h>

#include <unordered_map>
#include <vector>

#include "engine/math/Math.hpp"
#include "engine/render/Texture.hpp"
#include "render_gl/GlMeshCache.hpp"
#include "render_gl/GlRenderTargets.hpp"
#include "render_gl/GlRenderer.hpp"
#include "render_gl/GlShader.hpp"
#include "render_gl/GlyphAtlas.hpp"
#include "render_gl/PictureAtlas.hpp"
#include "render_gl/TextLayout.hpp"

namespace engine {
class Camera;
class Image;
struct UiRect;
class Material;
class MaterialPropertyBlock;
class PresentationSystem;
class RenderSettings;
class Renderer;
}  // namespace engine

namespace render_gl {

struct SceneDrawItem;  // one renderer a camera sees (SceneDraw.cpp)

// One vertex of the streamed 3D geometry (particles, lines, trails, sprites): the mesh layout.
struct DynamicVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// A run of canvas triangles drawn with one matrix, one scissor and one texture.
struct UiBatch {
    engine::Mat4 matrix{1.0f};
    GLuint texture = 0;  // 0: the glyph atlas (text and solid quads); the picture atlas; a texture
    bool scissor = false;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    std::size_t first = 0, count = 0;  // vertices
};

struct GlRenderer::Impl {
    GlShader meshShader, skyShader, uiShader;
    struct {
        GLint model, viewProj, normalMatrix, uvTransform, color, lightDirection, ambient, cameraPosition,
            unlit, useTexture, texture, fogMode, fogColor, fogParams;
    } mesh{};
    struct {
        GLint inverseViewProj, top, horizon, bottom;
    } sky{};
    struct {
        GLint matrix, atlas, textured;
    } ui{};

    GlMeshCache meshes;
    GlRenderTargets targets;
    GlyphAtlas atlas;
    PictureAtlas pictures;
    GLuint emptyVao = 0;
    GLuint dynamicVao = 0, dynamicVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint boxVao = 0, boxVbo = 0;           // the occlusion test's unit cube
    std::vector<GLuint> occlusionQueries;  // one per mesh tested in a camera's pass
    std::vector<DynamicVertex> dynamicVertices;
    std::vector<UiQuadVertex> uiVertices;
    std::vector<UiBatch> uiBatches;
    std::vector<engine::Camera*> cameras;  // this frame's, by depth; kept so its room is reused
    struct TextureEntry {
        GLuint id = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<const engine::Texture*, TextureEntry> textures;
    FrameStats stats;
    bool measuring = false;  // finish each half of the frame to time it (benchmarks)
    bool occlusionTest = true;  // heavy meshes drawn only when their boxes show
    long frame = 0;
    int width = 0, height = 0;

    bool Init(const std::string& fontFile, std::string& error);
    void Shutdown();

    // SceneDraw.cpp
    void DrawScene(engine::Engine& engine);
    // Draws into whatever framebuffer is bound, of `targetW` x `targetH` pixels; `target` is the
    // render texture being drawn (never sampled while it is drawn), null for the screen.
    void DrawCamera(engine::Engine& engine, engine::Camera& camera, int targetW, int targetH,
                    const engine::Texture* target);
    // A camera's passes, in the order DrawCamera runs them: its viewport and matrices, the
    // clear, the meshes' light and fog, what it sees sorted into opaque (near to far) and
    // blended (far to near) work, each of those drawn, the sky behind the opaque work, the
    // particles and the 3D labels.
    struct CameraView {
        engine::Camera* camera = nullptr;
        const engine::Texture* target = nullptr;  // the render texture drawn into, null for the screen
        engine::Mat4 view{1.0f}, viewProj{1.0f};
        engine::Vec3 eye{0.0f};
        GLint vx = 0, vy = 0;
        GLsizei vw = 0, vh = 0;
    };
    CameraView BeginCamera(engine::Camera& camera, int targetW, int targetH, const engine::Texture* target);
    void ClearCamera(const CameraView& v);
    void SetMeshLighting(const CameraView& v, const engine::RenderSettings* settings);
    void GatherDraws(const CameraView& v, engine::PresentationSystem& presentation,
                     std::vector<SceneDrawItem>& opaque, std::vector<SceneDrawItem>& transparent);
    void DrawItem(const CameraView& v, const SceneDrawItem& d);
    // Draws those of `items` (heavy opaque meshes) whose boxes show past the depth drawn so
    // far, nearest first.
    void DrawShowing(const CameraView& v, const std::vector<const SceneDrawItem*>& items);
    void DrawSky(const CameraView& v, const engine::RenderSettings* settings);
    void DrawParticles(const CameraView& v, engine::PresentationSystem& presentation);
    void DrawLabels(const CameraView& v, engine::PresentationSystem& presentation);
    GLuint TextureFor(const engine::Texture& texture);
    // What samples `texture`: a render texture's last picture or the texture's own pixels; 0
    // when it has neither.
    GLuint SampledTexture(const engine::Texture& texture);
    void FlushDynamic(GLenum mode);

    // CanvasDraw.cpp
    void DrawCanvases(engine::Engine& engine);
    void DrawUiBatches();
    bool AppendPicture(engine::Engine& engine, engine::Image& image, const engine::UiRect& rect, float pixelScale,
                       const engine::Mat4& toWorld, engine::Color color, bool grey);
    void PushUiBatch(const engine::Mat4& matrix, bool scissor, int sx, int sy, int sw, int sh,
                     GLuint texture = 0);
};

}  // namespace render_gl
