/*
 * Holds the points of a line and works out its width, colour and bounds from them and the start
 * and end settings. Point access by index goes through InRange, which logs a bad index so that
 * reads give zero and writes do nothing.
 */
#include "engine/render/LineRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

namespace {
Color LerpColor(Color a, Color b, float t) {
    return Color{Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t),
                 Mathf::Lerp(a.a, b.a, t)};
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Warning("LineRenderer on '{}': position count {} is negative; using 0", Name(), count);
        count = 0;
    }
    // Growing keeps the points already set and adds zeros; shrinking drops those at the end.
    m_Positions.resize(static_cast<std::size_t>(count), Vec3(0));
}

bool LineRenderer::InRange(int index, const char* what) const {
    if (index >= 0 && index < PositionCount()) return true;
    Log::Warning("LineRenderer on '{}': cannot {} position {} of {}", Name(), what, index, PositionCount());
    return false;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return InRange(index, "read") ? m_Positions[static_cast<std::size_t>(index)] : Vec3(0);
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (InRange(index, "set")) m_Positions[static_cast<std::size_t>(index)] = p;
}

float LineRenderer::WidthAt(float t) const {
    // Widths 0.2 to 0.6 with a multiplier of 2 give 0.4 * 2 = 0.8 halfway.
    return Mathf::Lerp(m_StartWidth, m_EndWidth, t) * m_WidthMultiplier;
}

Color LineRenderer::ColorAt(float t) const {
    return LerpColor(m_StartColor, m_EndColor, t);
}

Bounds LineRenderer::GetBounds() const {
    if (m_Positions.empty()) return Bounds{GetTransform().Position(), GetTransform().Position()};
    auto world = [&](Vec3 p) { return m_UseWorldSpace ? p : GetTransform().TransformPoint(p); };
    // Seeded with the first point, as a box started at zero would always take in the world origin.
    Bounds b{world(m_Positions.front()), world(m_Positions.front())};
    for (const Vec3& p : m_Positions) b.Encapsulate(world(p));
    return b;
}

}  // namespace engine
