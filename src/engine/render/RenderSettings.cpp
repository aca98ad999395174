#include "engine/render/RenderSettings.hpp"

#include <cmath>

#include "engine/core/Log.hpp"

namespace engine {

void RenderSettings::SetFogDensity(float density) {
    if (!(density >= 0)) {
        Log::Warning("Fog density {} is negative; using 0", density);
        density = 0;
    }
    m_FogDensity = density;
}

float RenderSettings::FogAmount(float distance) const {
    if (!m_Fog) return 0;
    float visible = 1;  // the share of the surface colour that gets through
    switch (m_FogMode) {
        case FogMode::Linear:
            // Start and end equal: a wall of fog at that distance.
            if (m_FogEnd == m_FogStart)
                visible = distance < m_FogStart ? 1.0f : 0.0f;
            else
                visible = (m_FogEnd - distance) / (m_FogEnd - m_FogStart);
            break;
        case FogMode::Exponential:
            visible = std::exp(-m_FogDensity * distance);
            break;
        case FogMode::ExponentialSquared: {
            const float k = m_FogDensity * distance;
            visible = std::exp(-k * k);
            break;
        }
    }
    return 1.0f - Mathf::Clamp01(visible);
}

}  // namespace engine
