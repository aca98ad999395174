#pragma once
// Draws one engine's presentation state with OpenGL 3.3 core: every camera's view of the
// enabled renderers (meshes with their materials, directional light, fog, a colour or gradient
// sky; particles as camera-facing quads; lines, trails, sprites and 3D labels), then every
// active canvas in draw order (graphics' meshes, canvas-group alpha, rect masks as scissors,
// text from the game font). It only reads the engine: drawing never changes the game.
//
// Needs a current GL 3.3 context on the calling thread for its whole life. There are no art
// files: a sprite draws the picture its name is registered with (rasterised here), a texture
// or sprite with neither pixels nor picture draws as its tinted quad.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace render_gl {

// What the last frame cost, for the window's benchmark. The times are the GPU's own only while
// measuring (each half of the frame is then finished before the clock stops, which stalls the
// pipeline); otherwise they are the time taken to hand the work over.
struct FrameStats {
    double sceneMs = 0;
    double canvasMs = 0;
    int drawCalls = 0;
    // Renderers past a camera's reach along the track and behind its walls (Camera::Reach):
    // left out, or for opaque meshes, left to the occlusion test.
    int outOfReach = 0;
    // Meshes (heavy or past the reach) left out because their boxes showed nowhere past what
    // was drawn first.
    int occluded = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and loads the font; false with one sentence in `error`.
    bool Init(const std::string& fontFile, std::string& error);
    // Draws the frame into the default framebuffer of `width` x `height` pixels.
    void DrawFrame(engine::Engine& engine, int width, int height);
    // The pixels of the framebuffer as drawn, rows from the bottom up, RGBA.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;
    const FrameStats& Stats() const;
    // Off by default: a game frame never waits for the GPU in the middle.
    void SetMeasuring(bool on);
    // On by default: heavy meshes are drawn (after the lighter work) only when their boxes show
    // past it. Off draws every one of them there: the same picture, at the full cost.
    void SetOcclusionTest(bool on);

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

}  // namespace render_gl
