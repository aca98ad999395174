/*
 * Moves the sweep forward by one time step per Advance() while playing, and keeps the effect in
 * the presentation system's list between OnEnable() and OnDisable().
 */
#include "engine/render/ShineEffect.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/render/PresentationSystem.hpp"

namespace engine {

void ShineEffect::OnEnable() {
    GetEngine().GetSystem<PresentationSystem>().Shines().Add(*this);
}

void ShineEffect::OnDisable() {
    GetEngine().GetSystem<PresentationSystem>().Shines().Remove(*this);
}

void ShineEffect::SetProgress(float p) {
    m_Progress = Mathf::Clamp01(p);
}

void ShineEffect::Advance(float dt, float unscaledDt) {
    if (!m_Playing) return;
    const float step = m_IgnoreTimeScale ? unscaledDt : dt;
    // A zero duration finishes the sweep in one frame.
    m_Progress += m_Duration > 0 ? step / m_Duration : 1.0f;
    if (m_Progress < 1) return;
    if (m_Loop) {
        // Keeps the overshoot so loops stay in time: 1.25 goes on from 0.25, and a long step
        // reaching 2.5 from 0.5.
        m_Progress -= std::floor(m_Progress);
    } else {
        m_Progress = 1;
        m_Playing = false;
    }
}

}  // namespace engine
