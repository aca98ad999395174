#pragma once
// Works out the scale factor of the canvas on its object from the screen: a constant pixel
// size, a scale from a reference resolution matched on width or height (or a blend: 0 width,
// 1 height, blended in log space, so halving one side and
// doubling the other cancel out), or a constant physical size
// from the screen's DPI. Computed on every read, so a screen change shows at once.
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode GetScaleMode() const { return m_Mode; }
    void SetScaleMode(ScaleMode mode) { m_Mode = mode; }
    // Constant pixel size.
    float ScaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float s) { m_ScaleFactor = s; }
    // Scale with screen size.
    Vec2 ReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vec2 r) { m_ReferenceResolution = r; }
    ScreenMatchMode GetScreenMatchMode() const { return m_MatchMode; }
    void SetScreenMatchMode(ScreenMatchMode m) { m_MatchMode = m; }
    float MatchWidthOrHeight() const { return m_Match; }
    void SetMatchWidthOrHeight(float m) { m_Match = Mathf::Clamp01(m); }
    // Constant physical size: canvas units per inch (72, points).
    float PhysicalUnitsPerInch() const { return m_UnitsPerInch; }
    void SetPhysicalUnitsPerInch(float u) { m_UnitsPerInch = u; }
    float FallbackDpi() const { return m_FallbackDpi; }
    void SetFallbackDpi(float dpi) { m_FallbackDpi = dpi; }

    // The scale for a screen of this size and DPI.
    float ComputeScale(Vec2 screen, float dpi) const;

private:
    ScaleMode m_Mode = ScaleMode::ConstantPixelSize;
    float m_ScaleFactor = 1.0f;
    Vec2 m_ReferenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_MatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_Match = 0.0f;
    float m_UnitsPerInch = 72.0f;
    float m_FallbackDpi = 96.0f;
};

}  // namespace engine
