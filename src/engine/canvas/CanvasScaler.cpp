/*
 * Turns a screen size and DPI into one scale factor using the scaler's settings alone; it stores
 * nothing, so equal inputs give equal results.
 */
#include "engine/canvas/CanvasScaler.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScale(Vec2 screen, float dpi) const {
    switch (m_Mode) {
        case ScaleMode::ConstantPixelSize:
            return m_ScaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            // A side of zero or less has no usable ratio or logarithm, so the scale falls back to
            // 1.
            if (m_ReferenceResolution.x <= 0 || m_ReferenceResolution.y <= 0 || screen.x <= 0 ||
                screen.y <= 0)
                return 1.0f;
            const float rx = screen.x / m_ReferenceResolution.x;
            const float ry = screen.y / m_ReferenceResolution.y;
            switch (m_MatchMode) {
                case ScreenMatchMode::Expand:
                    return std::min(rx, ry);
                case ScreenMatchMode::Shrink:
                    return std::max(rx, ry);
                case ScreenMatchMode::MatchWidthOrHeight:
                default: {
                    // Blending in log space makes a match of 0.5 treat doubling the width and
                    // halving the height as cancelling out.
                    const float lw = std::log2(rx), lh = std::log2(ry);
                    // With the 800 by 600 reference, a 1600 by 600 screen gives logs 1 and 0; a
                    // match of 0.5 blends them to 0.5, a scale of about 1.41.
                    return std::exp2(Mathf::LerpUnclamped(lw, lh, m_Match));
                }
            }
        }
        case ScaleMode::ConstantPhysicalSize: {
            const float d = dpi > 0 ? dpi : m_FallbackDpi;
            return m_UnitsPerInch > 0 ? d / m_UnitsPerInch : 1.0f;
        }
    }
    return 1.0f;
}

}  // namespace engine
