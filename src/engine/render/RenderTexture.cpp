/*
 * Builds a render target from values made valid first: the base class receives the clamped size,
 * and the body then checks the raw arguments to log what was changed.
 */
#include "engine/render/RenderTexture.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {

RenderTexture::RenderTexture(std::string name, int width, int height, int depthBits)
    : Texture(std::move(name), std::max(1, width), std::max(1, height)), m_DepthBits(depthBits) {
    if (width < 1 || height < 1)
        Log::Warning("RenderTexture '{}' was given the size {}x{}; using {}x{}", Name(), width, height,
                     Width(), Height());
    // A depth of 32, for instance, is logged and replaces the value stored by the initialiser with
    // 24.
    if (depthBits != 0 && depthBits != 16 && depthBits != 24) {
        Log::Warning("RenderTexture '{}': a {}-bit depth buffer is not offered; using 24", Name(), depthBits);
        m_DepthBits = 24;
    }
}

}  // namespace engine
