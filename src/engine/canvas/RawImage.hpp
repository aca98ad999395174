#pragma once
// A texture drawn over the rectangle, tinted by the colour: the usual way to show a camera's
// RenderTexture (a 3D view) inside the UI. `UvRect` is the part of the texture shown, as
// fractions of it from the bottom-left (x, y, width, height); the whole texture by default.
// Without a texture (or one with neither pixels nor a camera drawing it) it is the tinted quad.
#include <memory>

#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/UiRect.hpp"

namespace engine {

class Texture;

class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;

    const std::shared_ptr<Texture>& GetTexture() const { return m_Texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { m_Texture = std::move(texture); }
    UiRect UvRect() const { return m_UvRect; }
    void SetUvRect(UiRect r) { m_UvRect = r; }

protected:
    void OnPopulateMesh(VertexBuffer& vb) override;

private:
    std::shared_ptr<Texture> m_Texture;
    UiRect m_UvRect{0, 0, 1, 1};
};

}  // namespace engine
