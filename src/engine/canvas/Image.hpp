#pragma once
// A sprite drawn in a rectangle: simple (stretched, or fitted keeping the sprite's aspect),
// sliced, tiled or filled (a part of it, by fill amount, along a fill method from a fill
// origin). Sprites are names (see SpriteLibrary); sizes come from the library, so an image of
// an unregistered sprite has no native size.
//
// Fill origins by method: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 90
// 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; radial 180 0 bottom, 1 left, 2 top,
// 3 right; radial 360 0 bottom, 1 right, 2 top, 3 left.
//
// Its layout sizes are the sprite's size (simple and filled) or the sum of its borders (sliced
// and tiled); 0 without a sprite.
#include <string>
#include <string_view>

#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/LayoutUtility.hpp"

namespace engine {

struct SpriteInfo;

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    Image(const Image&) = default;
    const ILayoutElement* AsLayoutElement() const override { return this; }

    const std::string& SpriteName() const { return m_Sprite; }
    // Into the room the name already has, so an icon switched often asks nothing of the heap.
    void SetSprite(std::string_view name) { m_Sprite.assign(name); }
    bool HasSprite() const { return !m_Sprite.empty(); }
    // The sprite's size in pixels, or (0, 0) when it is unknown.
    Vec2 SpriteSize() const;

    Type GetType() const { return m_Type; }
    void SetType(Type t) { m_Type = t; }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float v) { m_FillAmount = Mathf::Clamp01(v); }
    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod m) { m_FillMethod = m; }
    int FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int o) { m_FillOrigin = o < 0 ? 0 : (o > 3 ? 3 : o); }
    bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool on) { m_FillClockwise = on; }
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool on) { m_PreserveAspect = on; }

    // Size the rectangle to the sprite's pixels (anchors collapsed to their minimum). Without a
    // known sprite size it logs and changes nothing.
    void SetNativeSize();

    LayoutValues GetLayoutValues(int axis) const override;

protected:
    void OnPopulateMesh(VertexBuffer& vb) override;

private:
    std::string m_Sprite;
    Type m_Type = Type::Simple;
    float m_FillAmount = 1.0f;
    FillMethod m_FillMethod = FillMethod::Radial360;
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;
    bool m_PreserveAspect = false;
};

}  // namespace engine
