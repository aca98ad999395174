#pragma once
// A polyline drawn through a list of points with a width and a colour that run from the first
// point to the last. Points are in world space unless `useWorldSpace` is off, in which case they
// are in the object's space. Out-of-range indices log and are ignored.
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

class LineRenderer : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::Line; }
    int PositionCount() const { return static_cast<int>(m_Positions.size()); }
    // Grows with points at the origin or drops points from the end.
    void SetPositionCount(int count);
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, Vec3 p);
    const std::vector<Vec3>& Positions() const { return m_Positions; }
    void SetPositions(std::vector<Vec3> points) { m_Positions = std::move(points); }

    bool UseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool on) { m_UseWorldSpace = on; }
    bool Loop() const { return m_Loop; }
    void SetLoop(bool on) { m_Loop = on; }

    float StartWidth() const { return m_StartWidth; }
    void SetStartWidth(float w) { m_StartWidth = w; }
    float EndWidth() const { return m_EndWidth; }
    void SetEndWidth(float w) { m_EndWidth = w; }
    float WidthMultiplier() const { return m_WidthMultiplier; }
    void SetWidthMultiplier(float m) { m_WidthMultiplier = m; }
    Color StartColor() const { return m_StartColor; }
    void SetStartColor(Color c) { m_StartColor = c; }
    Color EndColor() const { return m_EndColor; }
    void SetEndColor(Color c) { m_EndColor = c; }
    // Width and colour at a fraction t (0 first point, 1 last) of the line.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    Bounds GetBounds() const override;

private:
    bool InRange(int index, const char* what) const;

    std::vector<Vec3> m_Positions;
    bool m_UseWorldSpace = true;
    bool m_Loop = false;
    float m_StartWidth = 1;
    float m_EndWidth = 1;
    float m_WidthMultiplier = 1;
    Color m_StartColor{1, 1, 1, 1};
    Color m_EndColor{1, 1, 1, 1};
};

}  // namespace engine
