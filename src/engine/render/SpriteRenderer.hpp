#pragma once
// A flat picture in the world: a sprite by name, a tint and horizontal / vertical flips. The
// sprite's pixels live with the window; the name is what game code and tests deal in.
#include <string>

#include "engine/render/Renderer.hpp"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::Sprite; }
    const std::string& Sprite() const { return m_Sprite; }
    void SetSprite(std::string name) { m_Sprite = std::move(name); }
    bool HasSprite() const { return !m_Sprite.empty(); }
    Color GetColor() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    bool FlipX() const { return m_FlipX; }
    void SetFlipX(bool on) { m_FlipX = on; }
    bool FlipY() const { return m_FlipY; }
    void SetFlipY(bool on) { m_FlipY = on; }
    // World size of the sprite at unit scale, for bounds.
    Vec2 Size() const { return m_Size; }
    void SetSize(Vec2 s) { m_Size = s; }

protected:
    Bounds ContentBounds() const override { return Bounds{Vec3(-m_Size * 0.5f, 0), Vec3(m_Size * 0.5f, 0)}; }

private:
    std::string m_Sprite;
    Color m_Color{1, 1, 1, 1};
    bool m_FlipX = false;
    bool m_FlipY = false;
    Vec2 m_Size{1, 1};
};

}  // namespace engine
