/*
 * Resolves the rectangle and canvas a graphic works with, and builds its mesh by handing a fresh
 * buffer to the virtual OnPopulateMesh, so an override replaces the default quad.
 */
#include "engine/canvas/Graphic.hpp"

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

void Graphic::Awake() {
    GetGameObject().UseTransform<RectTransform>();
}

// Falls back to UseTransform when the current transform is not a RectTransform, so callers get a
// reference either way.
RectTransform& Graphic::GetRectTransform() const {
    if (auto* rt = RectTransform::Of(&GetTransform())) return *rt;
    return GetGameObject().UseTransform<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

VertexBuffer Graphic::GenerateMesh() {
    VertexBuffer vb;
    OnPopulateMesh(vb);
    return vb;
}

void Graphic::OnPopulateMesh(VertexBuffer& vb) {
    vb.Clear();
    const UiRect r = GetRectTransform().Rect();
    const Color32 c = Color32::FromColor(m_Color);
    vb.AddVert(Vec3(r.XMin(), r.YMin(), 0), c, Vec2(0, 0));
    vb.AddVert(Vec3(r.XMin(), r.YMax(), 0), c, Vec2(0, 1));
    vb.AddVert(Vec3(r.XMax(), r.YMax(), 0), c, Vec2(1, 1));
    vb.AddVert(Vec3(r.XMax(), r.YMin(), 0), c, Vec2(1, 0));
    // Both triangles share the diagonal 0-2 and wind the same way.
    vb.AddTriangle(0, 1, 2);
    vb.AddTriangle(2, 3, 0);
}

}  // namespace engine
