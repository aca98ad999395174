#pragma once
// Base of everything a canvas draws: a colour, a material (none means the default UI
// material), whether it takes pointer hits (raycast target, with a padding of the hit area:
// left, bottom, right, top; positive shrinks it) and the mesh it draws. Subclasses describe
// their mesh in OnPopulateMesh; the default is one quad over the rectangle in the colour.
// GenerateMesh builds it on demand, so it always reflects the current state.
//
// Renderer alpha is a second alpha the toolkit itself animates (a toggle's check mark fading
// in and out) without touching the colour game code sets.
#include <memory>

#include "engine/canvas/VertexBuffer.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Canvas;
class Material;
class RectTransform;

class Graphic : public Component {
public:
    using KindClass = Graphic;
    static constexpr Kind kKind = Kind::Graphic;
    Graphic() { AddKind(kKind); }
    Graphic(const Graphic&) = default;

    Color GetColor() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    float Alpha() const { return m_Color.a; }
    void SetAlpha(float a) { m_Color.a = a; }

    const std::shared_ptr<Material>& GetMaterial() const { return m_Material; }
    void SetMaterial(std::shared_ptr<Material> m) { m_Material = std::move(m); }

    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }
    Vec4 RaycastPadding() const { return m_RaycastPadding; }
    void SetRaycastPadding(Vec4 p) { m_RaycastPadding = p; }

    float RendererAlpha() const { return m_RendererAlpha; }
    void SetRendererAlpha(float a) { m_RendererAlpha = a; }

    RectTransform& GetRectTransform() const;
    Canvas* GetCanvas() const;

    // The mesh as it stands now, built on demand.
    VertexBuffer GenerateMesh();
    // Nothing is cached to invalidate (see GenerateMesh); graphics that change shape may still
    // say so, which keeps ported drawing code as it was written.
    void SetVerticesDirty() {}

protected:
    void Awake() override;
    // Not const: custom graphics may keep their vertex lists between rebuilds.
    virtual void OnPopulateMesh(VertexBuffer& vb);

private:
    Color m_Color{1, 1, 1, 1};
    std::shared_ptr<Material> m_Material;
    bool m_RaycastTarget = true;
    Vec4 m_RaycastPadding{0, 0, 0, 0};
    float m_RendererAlpha = 1.0f;
};

}  // namespace engine
