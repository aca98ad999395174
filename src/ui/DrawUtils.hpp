#pragma once
// Writers of circular and linear shapes into a UI vertex buffer: a filled fan with a centre and
// a rim colour, an inset fan, a ring band and a thick polyline. Angles in radians,
// counter-clockwise from +x; steps below 1 (or fewer than two line points) draw nothing.
#include <span>

#include "engine/canvas/VertexBuffer.hpp"
#include "engine/math/Math.hpp"

class DrawUtils {
public:
    static void DrawArc(engine::VertexBuffer& vh, engine::Vec2 position, engine::Vec2 radius, float from, float to,
                        int steps, engine::Color32 centerColor, engine::Color32 edgeColor);
    static void DrawInsetArc(engine::VertexBuffer& vh, engine::Vec2 position, engine::Vec2 radius, float from,
                             float to, int steps, engine::Color color, float inset);
    static void DrawCone(engine::VertexBuffer& vh, engine::Vec2 position, engine::Vec2 radius, float width,
                         float from, float to, int steps, engine::Color color);
    static void DrawLine(engine::VertexBuffer& vh, std::span<const engine::Vec2> positions, float width,
                         engine::Color color);
    static engine::UiVertex Vertex(engine::Vec2 position, engine::Vec2 uv, engine::Color color);
    static engine::UiVertex Vertex(engine::Vec2 position, engine::Vec2 uv, engine::Color32 color);
};

// The same helpers under their other name.
using MeshDrawUtils = DrawUtils;
