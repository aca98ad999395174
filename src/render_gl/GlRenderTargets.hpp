#pragma once
// The framebuffers behind the engine's render textures: a colour texture (RGBA8, linear
// filtering, clamped at the edges) and, when the render texture asks for one, a depth buffer.
// One is made the first time a camera draws into a render texture, made again when the
// texture's size changes or another texture takes the same address, and freed once nobody holds
// the texture any more. What was drawn stays until the next draw, so materials and UI show the
// last picture while the camera is off.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/render/Texture.hpp"

namespace render_gl {

class GlRenderTargets {
public:
    GlRenderTargets() = default;
    GlRenderTargets(const GlRenderTargets&) = delete;
    GlRenderTargets& operator=(const GlRenderTargets&) = delete;
    ~GlRenderTargets();

    // Binds the framebuffer of `texture` (a render target) for drawing; false, with one log
    // line per texture, when the driver refuses it, and the screen stays bound.
    bool Bind(const std::shared_ptr<engine::Texture>& texture);
    // The colour texture drawn for `texture`, 0 when no camera has drawn into it yet.
    GLuint ColorOf(const engine::Texture& texture) const;
    void Collect(long frame);
    void Clear();

private:
    struct Entry {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, depthBits = 0;
        std::weak_ptr<engine::Texture> source;
        bool failed = false;
    };
    static void Free(Entry& e);

    std::unordered_map<const engine::Texture*, Entry> m_Entries;
};

}  // namespace render_gl
