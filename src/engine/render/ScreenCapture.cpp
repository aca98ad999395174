/*
 * Turns what the installed source reads into a texture, or gives null when the source is absent,
 * fails or reports an empty size.
 */
#include "engine/render/ScreenCapture.hpp"

#include "engine/core/Log.hpp"

namespace engine {

std::shared_ptr<Texture> ScreenCapture::CaptureScreenshotAsTexture() {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!m_Source || !m_Source(w, h, rgba) || w <= 0 || h <= 0) {
        // The flag is not reset here, so a capture retried each frame logs once.
        if (!m_Warned) Log::Warning("Screen capture: there is no drawn screen to read in this run.");
        m_Warned = true;
        return nullptr;
    }
    auto texture = std::make_shared<Texture>("Screenshot", w, h);
    if (!texture->SetPixels(std::move(rgba))) return nullptr;
    return texture;
}

}  // namespace engine
