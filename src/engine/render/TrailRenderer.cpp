/*
 * Records where a moving object has been as a list of timestamped points. Enabling enrols the
 * trail in the presentation system's list and disabling removes it; Sample then ages and extends
 * the points from the time it is given. Points are appended at the back, which keeps them oldest
 * first.
 */
#include "engine/render/TrailRenderer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/PresentationSystem.hpp"

namespace engine {

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other),
      m_Time(other.m_Time),
      m_MinVertexDistance(other.m_MinVertexDistance),
      m_Emitting(other.m_Emitting),
      m_StartWidth(other.m_StartWidth),
      m_EndWidth(other.m_EndWidth),
      m_StartColor(other.m_StartColor),
      m_EndColor(other.m_EndColor) {}  // a copy starts without the copied trail's points

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    GetEngine().GetSystem<PresentationSystem>().Trails().Add(*this);
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    GetEngine().GetSystem<PresentationSystem>().Trails().Remove(*this);
}

float TrailRenderer::Now() const {
    return IsAlive() ? GetEngine().GetTime().GameTime() : 0.0f;
}

Vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Warning("TrailRenderer on '{}': cannot read position {} of {}", Name(), index, PositionCount());
        return Vec3(0);
    }
    return m_Points[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::AddPosition(Vec3 p) {
    m_Points.push_back(Point{p, Now()});
}

// Expiry runs before the emitting test, so a trail that has stopped emitting still fades out.
void TrailRenderer::Sample(float now) {
    std::erase_if(m_Points, [&](const Point& pt) { return now - pt.born >= m_Time; });
    if (!m_Emitting) return;
    const Vec3 here = GetTransform().Position();
    // The empty test must come first because back() needs an element. At the default 0.1 spacing,
    // an object moving 0.06 per call adds a point on every second call.
    if (m_Points.empty() || Vector3f::Distance(here, m_Points.back().position) >= m_MinVertexDistance)
        m_Points.push_back(Point{here, now});
}

Bounds TrailRenderer::GetBounds() const {
    Bounds b{GetTransform().Position(), GetTransform().Position()};
    for (const Point& p : m_Points) b.Encapsulate(p.position);
    return b;
}

}  // namespace engine
