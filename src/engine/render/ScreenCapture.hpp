#pragma once
// The engine's screen capture: the pixels of the frame as drawn, for the game's pictures of the
// screen. Reached with engine.GetSystem<ScreenCapture>(). The window installs the source that
// reads its framebuffer; a headless run has none, and a capture there logs once and gives
// nothing. Capture after the frame is drawn (a routine waiting for the end of the frame), as
// the game did.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Texture.hpp"

namespace engine {

class Engine;

class ScreenCapture {
public:
    // Fills width, height and RGBA rows from the bottom up; false when nothing can be read.
    using Source = std::function<bool(int& width, int& height, std::vector<std::uint8_t>& rgba)>;

    explicit ScreenCapture(Engine& engine) { (void)engine; }

    void SetSource(Source source) { m_Source = std::move(source); }
    bool HasSource() const { return static_cast<bool>(m_Source); }
    // A texture named "Screenshot" holding the screen's pixels; null without a source.
    std::shared_ptr<Texture> CaptureScreenshotAsTexture();

private:
    Source m_Source;
    bool m_Warned = false;
};

}  // namespace engine
