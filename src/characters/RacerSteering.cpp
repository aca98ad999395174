#include "characters/RacerSteering.hpp"

#include <cmath>

#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "engine/core/Log.hpp"
#include "engine/math/Math.hpp"

void RacerSteering::Validate() {
    // The water term divides by it for every racer in every steering call.
    if (!std::isfinite(m_MaxControlRotation) || m_MaxControlRotation == 0) {
        engine::Log::Error("Racer {}: MaxControlRotation {} cannot be used; {} instead", m_Owner->Name(),
                           m_MaxControlRotation, kDefaultMaxControlRotation);
        m_MaxControlRotation = kDefaultMaxControlRotation;
    }
}

void RacerSteering::SetRoll(float roll) {
    if (!std::isfinite(roll)) {
        engine::Log::Error("Racer {}: {} is not a number ({}); ignored", m_Owner->Name(), "roll", roll);
        return;
    }
    m_Roll = roll;
    m_AbsRoll = std::fabs(roll);
    const float nearBottom = 1 - m_AbsRoll / m_MaxControlRotation;
    // Riding the bottom of the tube is fastest; the term is pushed with the next total.
    if (m_Owner->IsPlayer()) m_Owner->Speed().SetWaterFromRoll(nearBottom);
    if (CharVisualController* visual = m_Owner->charVisualController.Get())
        visual->UpdateSpeedParticles(nearBottom);
}

float RacerSteering::PivotRoll(float current, float dt) const {
    return engine::Mathf::LerpAngle(current, m_Roll, engine::Mathf::Clamp01(m_ControlDelay * dt));
}
