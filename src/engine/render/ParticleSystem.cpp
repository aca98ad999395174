/*
 * Runs particle systems from play to finish. OnEnable enrols a system with the PresentationSystem,
 * whose tick calls Advance; that ages the particles, then walks the cycle to emit new ones through
 * EmitOverCycle and Spawn. Play, Stop, Pause and Clear only change state or the particle list, for
 * one system or, through ForFamily, a whole hierarchy. The state and the emitting flag are
 * separate, because a one-shot system stays Playing after its emission ends until its last
 * particle dies.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/PresentationSystem.hpp"

namespace engine {

namespace {
// The shortest cycle a system runs, so a zero duration cannot spin the simulation.
constexpr float kMinDuration = 0.05f;
}  // namespace

// Copies the settings only. The particles, state and timers start at their defaults, so the copy
// begins stopped and empty.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), m_Main(other.m_Main), m_Emission(other.m_Emission) {}

void ParticleSystem::OnEnable() {
    GetEngine().GetSystem<PresentationSystem>().ParticleSystems().Add(*this);
    m_LastPosition = GetTransform().Position();
    if (m_Main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    GetEngine().GetSystem<PresentationSystem>().ParticleSystems().Remove(*this);
    m_State = State::Stopped;
    m_Emitting = false;
    m_CycleTime = 0;
    m_Particles.clear();
}

namespace {
// Visits an object's systems before those of its children. Without includeInactive, an inactive
// object ends the walk for its whole branch.
template <class F>
void WalkSystems(const GameObject& go, bool includeInactive, F& f) {
    if (!includeInactive && !go.ActiveInHierarchy()) return;
    for (const auto& c : go.Components())
        if (c->IsAlive())
            if (auto* p = ComponentAs<ParticleSystem>(c.get())) f(*p);
    for (Transform* child : go.GetTransform().Children()) WalkSystems(child->GetGameObject(), includeInactive, f);
}
}  // namespace

template <class F>
void ParticleSystem::ForFamily(bool withChildren, bool includeInactive, F&& f) {
    if (!withChildren) return f(*this);
    WalkSystems(GetGameObject(), includeInactive, f);
}

void ParticleSystem::PlaySelf() {
    // Playing again neither restarts the cycle nor adds bursts; a paused system resumes with its
    // cycle time, delay and carry intact.
    if (m_State == State::Playing) return;
    if (m_State == State::Paused) {
        m_State = State::Playing;
        return;
    }
    m_State = State::Playing;
    m_Emitting = true;
    m_CycleTime = 0;
    m_DelayLeft = std::max(0.0f, m_Main.startDelay);
    m_RateCarry = 0;
    m_LastPosition = GetTransform().Position();
    // Room for what a cycle keeps alive at once (the steady stream and the bursts), taken as it
    // starts playing, so an effect that runs through a race does not grow its list as it fills.
    float alive = std::max(0.0f, m_Emission.rateOverTime) * std::max(0.0f, m_Main.startLifetime);
    // With a rate of 10, a lifetime of 5 and one burst of 30, alive is 80 and room is 81, unless
    // maxParticles is lower. Repeats of a burst are not counted, so the list may still grow.
    for (const ParticleBurst& b : m_Emission.bursts) alive += static_cast<float>(std::max(0, b.count));
    const auto room = static_cast<std::size_t>(std::min(static_cast<float>(std::max(0, m_Main.maxParticles)),
                                                         std::ceil(alive) + 1.0f));
    if (m_Particles.capacity() < room) m_Particles.reserve(room);
}

void ParticleSystem::Play(bool withChildren) {
    ForFamily(withChildren, false, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    // Inactive objects are included, unlike in Play. The delay and rate carry are left alone
    // because PlaySelf resets them.
    ForFamily(withChildren, true, [behavior](ParticleSystem& p) {
        p.m_State = State::Stopped;
        p.m_Emitting = false;
        p.m_CycleTime = 0;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.m_Particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForFamily(withChildren, true, [](ParticleSystem& p) {
        // A stopped system stays stopped, so its leftover particles keep ageing.
        if (p.m_State == State::Playing) p.m_State = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForFamily(withChildren, true, [](ParticleSystem& p) { p.m_Particles.clear(); });
}

void ParticleSystem::ReserveParticles(int count) {
    const int room = std::min(count, m_Main.maxParticles);
    if (room > 0 && m_Particles.capacity() < static_cast<std::size_t>(room)) m_Particles.reserve(static_cast<std::size_t>(room));
}

void ParticleSystem::Emit(int count) {
    if (count < 0) {
        Log::Warning("ParticleSystem '{}': cannot emit {} particles", Name(), count);
        return;
    }
    Spawn(count);
}

bool ParticleSystem::IsEffectAlive(bool withChildren) const {
    const auto alive = [](const ParticleSystem& p) {
        return (p.m_State != State::Stopped && p.m_Emitting) || !p.m_Particles.empty();
    };
    // An inactive system (no family among the active objects) still answers for itself.
    if (!withChildren || !GetGameObject().ActiveInHierarchy()) return alive(*this);
    bool any = false;
    auto visit = [&](const ParticleSystem& p) { any = any || alive(p); };
    WalkSystems(GetGameObject(), false, visit);
    return any;
}

void ParticleSystem::Spawn(int count) {
    // The limit can be lowered below the current count; the room is then 0 and nothing is added,
    // but existing particles stay.
    const int room = std::max(0, m_Main.maxParticles - ParticleCount());
    const int n = std::min(count, room);
    if (n <= 0) return;
    const Transform& t = GetTransform();
    const Vec3 pos = t.Position();
    const Vec3 vel = t.Forward() * m_Main.startSpeed;
    const float life = std::max(0.0f, m_Main.startLifetime);
    for (int i = 0; i < n; ++i)
        m_Particles.push_back(Particle{pos, vel, life, life, m_Main.startColor, m_Main.startSize});
}

// Emits for the half-open span [from, to) of the cycle, so a burst on the border of two steps
// fires once. Rate particles are only added to the carry; Advance spawns them.
void ParticleSystem::EmitOverCycle(float from, float to) {
    if (!m_Emission.enabled || to <= from) return;
    m_RateCarry += std::max(0.0f, m_Emission.rateOverTime) * (to - from);
    for (const ParticleBurst& b : m_Emission.bursts) {
        const bool repeats = b.repeatInterval > 0;
        for (int k = 0; b.cycleCount == 0 || k < b.cycleCount; ++k) {
            const float at = b.time + (repeats ? static_cast<float>(k) * b.repeatInterval : 0.0f);
            // Burst times rise with k, so this also ends the loop when cycleCount is 0. With time
            // 0 and interval 0.5, the span [0.4, 0.6) skips 0, fires 0.5 and stops at 1.0.
            if (at >= to) break;
            if (at >= from) Spawn(b.count);
            if (!repeats) break;
        }
    }
}

void ParticleSystem::Advance(float dt, float unscaledDt) {
    if (m_State == State::Paused) return;
    const float step = (m_Main.useUnscaledTime ? unscaledDt : dt) * std::max(0.0f, m_Main.simulationSpeed);

    // Existing particles age before emission, so those born in this step keep their full lifetime
    // until the next one.
    for (Particle& p : m_Particles) {
        p.remainingLifetime -= step;
        p.position += p.velocity * step;
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.remainingLifetime <= 0; });

    const Vec3 position = GetTransform().Position();
    if (m_State == State::Playing && m_Emitting) {
        float left = step;
        // The delay uses up the step first; with 0.1 left of it and a step of 0.3, emission gets
        // 0.2.
        const float delay = std::min(left, m_DelayLeft);
        m_DelayLeft -= delay;
        left -= delay;
        const float duration = std::max(kMinDuration, m_Main.duration);
        // A step may cross the end of a cycle. With a duration of 5, a cycle time of 4.9 and 0.3
        // left, a looping system emits over 0.1, restarts at 0 and emits over the other 0.2.
        while (left > 0 && m_Emitting) {
            const bool reachesEnd = left >= duration - m_CycleTime;
            const float span = reachesEnd ? duration - m_CycleTime : left;
            EmitOverCycle(m_CycleTime, m_CycleTime + span);
            left -= span;
            m_CycleTime = reachesEnd ? duration : m_CycleTime + span;
            if (reachesEnd) {
                if (m_Main.loop)
                    m_CycleTime = 0;
                else
                    m_Emitting = false;
            }
        }
        if (m_Emission.enabled && m_DelayLeft <= 0)
            m_RateCarry +=
                std::max(0.0f, m_Emission.rateOverDistance) * Vector3f::Distance(position, m_LastPosition);
        // Only whole particles spawn and the fraction waits: a carry of 2.3 spawns 2 and keeps
        // 0.3. What Spawn refuses for lack of room is not owed later.
        const float whole = std::floor(m_RateCarry);
        m_RateCarry -= whole;
        Spawn(static_cast<int>(whole));
    }
    // Updated even when nothing is emitted, so distance moved during the start delay is not
    // charged afterwards.
    m_LastPosition = position;

    // A one-shot system that has run its course and whose particles are gone has finished.
    if (m_State == State::Playing && !m_Emitting && m_Particles.empty()) m_State = State::Stopped;
}

}  // namespace engine
