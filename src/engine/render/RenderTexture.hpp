#pragma once
// A texture a camera draws into (Camera::SetTargetTexture) instead of the screen, so a 3D view
// (the podium at the level end, a card pack) can be shown inside the UI by a RawImage or on a
// material. The window's renderer keeps its pixels on the graphics side and draws every camera
// that targets one before the screen's cameras, each frame; it holds no CPU pixels, and a
// headless run draws nothing into it while its size still drives the target camera's aspect
// and conversions.
//
// The depth buffer drawn with it has `DepthBits` bits: 0 (none), 16 or 24; other values are
// logged and taken as 24. A size below 1 x 1 is logged and taken as 1 x 1.
#include "engine/render/Texture.hpp"

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(std::string name, int width, int height, int depthBits = 24);

    bool IsRenderTarget() const override { return true; }
    int DepthBits() const { return m_DepthBits; }

private:
    int m_DepthBits = 24;
};

}  // namespace engine
