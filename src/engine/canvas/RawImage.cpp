/*
 * Builds a single quad over the element's rectangle, with every vertex in the element's colour.
 * Corners run bottom-left, top-left, top-right, bottom-right, and the UV corners must follow the
 * same order or the texture twists.
 */
#include "engine/canvas/RawImage.hpp"

#include "engine/canvas/RectTransform.hpp"

namespace engine {

void RawImage::OnPopulateMesh(VertexBuffer& vb) {
    vb.Clear();
    const UiRect r = GetRectTransform().Rect();
    const UiRect uv = m_UvRect;
    const Color32 c = Color32::FromColor(GetColor());
    vb.AddVert(Vec3(r.XMin(), r.YMin(), 0), c, Vec2(uv.XMin(), uv.YMin()));
    vb.AddVert(Vec3(r.XMin(), r.YMax(), 0), c, Vec2(uv.XMin(), uv.YMax()));
    vb.AddVert(Vec3(r.XMax(), r.YMax(), 0), c, Vec2(uv.XMax(), uv.YMax()));
    vb.AddVert(Vec3(r.XMax(), r.YMin(), 0), c, Vec2(uv.XMax(), uv.YMin()));
    vb.AddTriangle(0, 1, 2);
    vb.AddTriangle(2, 3, 0);
}

}  // namespace engine
