/*
 * Passes the frame's two steps on to the enrolled components: Tick advances simulations, Present
 * samples trails.
 */
#include "engine/render/PresentationSystem.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShineEffect.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace engine {

void PresentationSystem::Tick(float dt, float unscaledDt) {
    // Animators get only the scaled step; the other two also receive the unscaled one.
    m_Animators.ForEach([&](Animator& a) { a.Advance(dt); });
    m_Particles.ForEach([&](ParticleSystem& p) { p.Advance(dt, unscaledDt); });
    m_Shines.ForEach([&](ShineEffect& s) { s.Advance(dt, unscaledDt); });
}

void PresentationSystem::Present() {
    // Read once, so all trails sample at the same time.
    const float now = m_Engine.GetTime().GameTime();
    m_Trails.ForEach([&](TrailRenderer& t) { t.Sample(now); });
}

}  // namespace engine
