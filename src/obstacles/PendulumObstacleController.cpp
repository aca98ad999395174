/*
 * Derives the swing's constants once in Awake, then computes the angle afresh from game time each
 * frame, so no error builds up. Awake also poses the pendulum before its first Update.
 */
#include "obstacles/PendulumObstacleController.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/math/Math.hpp"

void PendulumObstacleController::Awake() {
    constexpr float kTwoPi = 2 * engine::Mathf::PI;
    m_Still = !(std::isfinite(length) && length > 0);
    if (m_Still)
        engine::Log::Warning("Pendulum {} has length {}; it hangs still", GetGameObject().Name(), length);
    // Length 10 gives 2π, about 6.28 s.
    period = m_Still ? 0 : kTwoPi * std::sqrt(length / 10.0f);
    ampRad = amplitude * engine::Mathf::Deg2Rad;
    startOffsetRad = startOffset * engine::Mathf::PI;
    Swing(GetEngine().GetTime().GameTime());
}

void PendulumObstacleController::Update() {
    Swing(GetEngine().GetTime().GameTime());
}

void PendulumObstacleController::Swing(float t) {
    constexpr float kTwoPi = 2 * engine::Mathf::PI;
    // The still case comes first because its period is 0.
    angle = m_Still ? 0 : ampRad * std::cos(kTwoPi / period * t + startOffsetRad);
    GetTransform().SetLocalRotation(
        engine::Quaternions::AngleAxis(angle * engine::Mathf::Rad2Deg, engine::Vectors::Forward));
}
