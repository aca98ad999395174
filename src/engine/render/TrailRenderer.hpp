#pragma once
// A ribbon left behind a moving object. While emitting, the trail takes its object's world
// position in each frame's presentation step once the object has moved at least
// `minVertexDistance` from the last point, and drops points older than `time` seconds of game
// time, so a trail on a still object shrinks away.
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

class TrailRenderer : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::Trail; }
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& other);

    float Time() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    float MinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float d) { m_MinVertexDistance = d; }
    bool Emitting() const { return m_Emitting; }
    void SetEmitting(bool on) { m_Emitting = on; }
    float StartWidth() const { return m_StartWidth; }
    void SetStartWidth(float w) { m_StartWidth = w; }
    float EndWidth() const { return m_EndWidth; }
    void SetEndWidth(float w) { m_EndWidth = w; }
    Color StartColor() const { return m_StartColor; }
    void SetStartColor(Color c) { m_StartColor = c; }
    Color EndColor() const { return m_EndColor; }
    void SetEndColor(Color c) { m_EndColor = c; }

    int PositionCount() const { return static_cast<int>(m_Points.size()); }
    // Oldest first; out of range logs and reads as the origin.
    Vec3 GetPosition(int index) const;
    void AddPosition(Vec3 p);
    void Clear() { m_Points.clear(); }

    Bounds GetBounds() const override;

    // The presentation step's sample; called by the presentation system.
    void Sample(float now);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        Vec3 position;
        float born;
    };
    float Now() const;

    std::vector<Point> m_Points;
    float m_Time = 5;
    float m_MinVertexDistance = 0.1f;
    bool m_Emitting = true;
    float m_StartWidth = 1;
    float m_EndWidth = 1;
    Color m_StartColor{1, 1, 1, 1};
    Color m_EndColor{1, 1, 1, 1};
};

}  // namespace engine
