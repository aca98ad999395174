/*
 * Computes vertices for fans, rings and lines and adds them to the buffer in one stream, with
 * indices from ShapeTopology. Each Draw method first clears the buffer, so a call replaces the
 * earlier shape, and a call with too few steps or points leaves it empty. Vertex order matters: it
 * must match the fan or strip pattern asked for.
 */
#include "ui/DrawUtils.hpp"

#include <cmath>

#include "ui/ShapeTopology.hpp"

using engine::Color32;
using engine::UiVertex;
using engine::Vec2;
using engine::Vec3;

UiVertex DrawUtils::Vertex(Vec2 position, Vec2 uv, Color32 color) {
    UiVertex v;
    v.position = Vec3(position, 0);
    v.color = color;
    v.uv0 = engine::Vec4(uv, 0, 0);
    return v;
}

UiVertex DrawUtils::Vertex(Vec2 position, Vec2 uv, engine::Color color) {
    return Vertex(position, uv, Color32::FromColor(color));
}

namespace {
// Both ends are included: from 0 to 2 in 4 steps gives 0, 0.5, 1, 1.5 and 2. The callers reject
// steps below 1, which keeps the division valid.
float StepAngle(float from, float to, int i, int steps) {
    return from + static_cast<float>(i) * (to - from) / static_cast<float>(steps);
}
// Maps the angle onto a circle inscribed in the texture: angle 0 gives (1, 0.5), a quarter turn
// (0.5, 1).
Vec2 DiscUv(float a) {
    return {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)};
}
}  // namespace

void DrawUtils::DrawArc(engine::VertexBuffer& vh, Vec2 position, Vec2 radius, float from, float to, int steps,
                        Color32 centerColor, Color32 edgeColor) {
    vh.Clear();
    if (steps < 1) return;
    std::vector<UiVertex> verts;
    verts.reserve(static_cast<std::size_t>(steps) + 2);
    // The centre must come first, as the hub of the fan. Four steps add five rim points, six
    // vertices in all for four triangles.
    verts.push_back(Vertex(position, {0.5f, 0.5f}, centerColor));
    for (int i = 0; i <= steps; ++i) {
        const float a = StepAngle(from, to, i, steps);
        verts.push_back(Vertex({position.x + radius.x * std::cos(a), position.y + radius.y * std::sin(a)},
                               DiscUv(a), edgeColor));
    }
    vh.AddUIVertexStream(verts, ShapeTopology::TringleFan(steps));
}

void DrawUtils::DrawInsetArc(engine::VertexBuffer& vh, Vec2 position, Vec2 radius, float from, float to,
                             int steps, engine::Color color, float inset) {
    vh.Clear();
    if (steps < 1) return;
    const Color32 c = Color32::FromColor(color);
    std::vector<UiVertex> verts;
    verts.push_back(Vertex({position.x, position.y + inset}, {0.5f, 0.5f}, c));
    for (int i = 0; i <= steps; ++i) {
        const float a = StepAngle(from, to, i, steps);
        Vec2 p{position.x + radius.x * std::cos(a), position.y + radius.y * std::sin(a)};
        // Only the centre and the first rim point are raised by inset; the other rim points stay
        // on the ellipse.
        if (i == 0) p.y += inset;
        verts.push_back(Vertex(p, DiscUv(a), c));
    }
    vh.AddUIVertexStream(verts, ShapeTopology::TringleFan(steps));
}

void DrawUtils::DrawCone(engine::VertexBuffer& vh, Vec2 position, Vec2 radius, float width, float from,
                         float to, int steps, engine::Color color) {
    vh.Clear();
    if (steps < 1) return;
    const Color32 c = Color32::FromColor(color);
    // The inner ring's texture circle shrinks with the band; a zero radius has no inner ring.
    const Vec2 innerUv{radius.x != 0 ? 1.0f - width / radius.x : 0.0f,
                       radius.y != 0 ? 1.0f - width / radius.y : 0.0f};
    std::vector<UiVertex> verts;
    for (int i = 0; i <= steps; ++i) {
        const float a = StepAngle(from, to, i, steps);
        const float ca = std::cos(a), sa = std::sin(a);
        // Outer and inner points alternate to form a strip; four steps give ten vertices and eight
        // triangles. With radius 100 and width 20 the inner texture radius is 0.8 of the outer, so
        // at angle 0 its u is 0.9.
        verts.push_back(Vertex(position + Vec2(radius.x * ca, radius.y * sa), DiscUv(a), c));
        verts.push_back(Vertex(position + Vec2((radius.x - width) * ca, (radius.y - width) * sa),
                               {0.5f + 0.5f * innerUv.x * ca, 0.5f + 0.5f * innerUv.y * sa}, c));
    }
    vh.AddUIVertexStream(verts, ShapeTopology::TringleStrip(2 * steps));
}

void DrawUtils::DrawLine(engine::VertexBuffer& vh, std::span<const Vec2> positions, float width,
                         engine::Color color) {
    vh.Clear();
    if (positions.size() < 2) return;
    const Color32 c = Color32::FromColor(color);
    std::vector<UiVertex> verts;
    const std::size_t n = positions.size();
    for (std::size_t k = 0; k < n; ++k) {
        // An end point stands in for its missing neighbour, so the direction there follows the
        // single adjoining segment; inner points use the line between both neighbours.
        const Vec2 prev = positions[k > 0 ? k - 1 : k];
        const Vec2 next = positions[k + 1 < n ? k + 1 : k];
        Vec2 d = next - prev;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Neighbours that coincide give a zero direction, which avoids dividing by zero and
        // collapses the band's width at that point.
        d = len > 0.00001f ? d / len : Vec2(0, 0);
        const float u = (k % 2 == 0) ? 1.0f : 0.0f;
        verts.push_back(Vertex(positions[k], {u, 0}, c));
        // The band extends to the left of the direction of travel, not to both sides: for a line
        // along +x with width 2, the second vertex lies 2 above the point.
        verts.push_back(Vertex(positions[k] + width * Vec2(-d.y, d.x), {u, 1}, c));
    }
    vh.AddUIVertexStream(verts, ShapeTopology::TringleStrip(static_cast<int>(2 * n) - 2));
}
