/*
 * Builds the meshes of a filled ellipse and of a pie sector in the graphic's local, pivot-relative
 * coordinates. The ellipse is assembled in two member buffers: a centre vertex, a rim and an
 * optional transparent fringe, with the indices depending on exactly that vertex order. The sector
 * works out only its centre here and leaves the triangles to DrawUtils.
 */
#include "ui/ProceduralShapes.hpp"

#include <cmath>

#include "engine/canvas/RectTransform.hpp"
#include "ui/DrawUtils.hpp"
#include "ui/ShapeTopology.hpp"

using engine::Color32;
using engine::UiVertex;
using engine::Vec2;
using engine::Vec3;

namespace {
struct Corners {
    Vec2 bottomLeft, upRight;
    Vec2 Centre() const { return (bottomLeft + upRight) * 0.5f; }
};
// The local origin is the pivot: size 100 x 40 with pivot (0, 0) spans (0, 0) to (100, 40), while
// pivot (0.5, 0.5) spans (-50, -20) to (50, 20).
Corners CornersOf(const engine::RectTransform& rt) {
    const Vec2 size = rt.Size();
    const Vec2 pivot = rt.Pivot();
    return {{(0 - pivot.x) * size.x, (0 - pivot.y) * size.y},
            {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}};
}
}  // namespace

void UICircle::OnPopulateMesh(engine::VertexBuffer& vh) {
    Graphic::OnPopulateMesh(vh);
    const engine::RectTransform& rt = GetRectTransform();
    const Corners corners = CornersOf(rt);
    if (GetColor().a == 0) return;  // the default quad stays, fully transparent
    vh.Clear();
    _verts.clear();
    _indices.clear();
    if (Sides < 1) return;
    const Vec2 size = rt.Size();
    const Vec2 c = corners.Centre();
    const Vec2 r{size.x * 0.5f, size.y * 0.5f};
    const Color32 colour = Color32::FromColor(GetColor());
    constexpr float kTau = 6.2831855f;
    UiVertex centre;
    centre.position = Vec3(c, 0);
    centre.color = colour;
    centre.uv0 = {0.5f, 0.5f, 0, 0};
    _verts.push_back(centre);
    // Runs to Sides inclusive, so the first rim point is repeated at the full turn and the last
    // triangle, (0, Sides + 1, Sides), closes the ellipse.
    for (int i = 0; i <= Sides; ++i) {
        const float a = static_cast<float>(i) * kTau / static_cast<float>(Sides);
        UiVertex v;
        v.position = Vec3(c.x + r.x * std::cos(a), c.y + r.y * std::sin(a), 0);
        v.normal = Vec3(std::cos(a), std::sin(a), 0);
        v.color = colour;
        v.uv0 = {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), 0, 0};
        _verts.push_back(v);
    }
    ShapeTopology::BuildTriangleFan(Sides, _indices);
    if (_antialias && _verts.size() >= 2) {
        // n is taken before the fringe is appended, so rim vertex k has its fringe copy at n - 1 +
        // k. With 10 sides n is 12, the rim is 1 to 11 and the fringe 12 to 22.
        const int n = static_cast<int>(_verts.size());
        for (int k = 1; k <= n - 1; ++k) {
            UiVertex fringe = _verts[static_cast<std::size_t>(k)];
            fringe.position += fringe.normal;
            fringe.color.a = 0;
            _verts.push_back(fringe);
        }
        // Two triangles join each rim edge to its fringe edge; k = 1 gives (1, 2, 12) and (2, 13,
        // 12).
        for (int k = 1; k <= n - 2; ++k) {
            _indices.insert(_indices.end(), {k, k + 1, n - 1 + k});
            _indices.insert(_indices.end(), {k + 1, n + k, n - 1 + k});
        }
    }
    vh.AddUIVertexStream(_verts, _indices);
}

void UIArc::OnPopulateMesh(engine::VertexBuffer& vh) {
    Graphic::OnPopulateMesh(vh);
    const Corners corners = CornersOf(GetRectTransform());
    DrawUtils::DrawArc(vh, corners.Centre(), {Radius * 0.5f, Radius * 0.5f}, To, From, Sides,
                       Color32::FromColor(centreColor), Color32::FromColor(edgeColor));
}
