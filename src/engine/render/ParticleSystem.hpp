#pragma once
// A particle effect, simulated simply so that game code and tests can rely on its state: which
// systems play, emit and are alive, and roughly how many particles they hold.
//
// Each particle is born at the object's position moving along its forward axis at the start
// speed and lives exactly the start lifetime. A playing system runs its duration (after the
// start delay) emitting `rateOverTime` particles per second, `rateOverDistance` per metre its
// object moved and its bursts at their times in each cycle; a looping system starts the cycle
// again, a one-shot system stops emitting at the end of it and stops playing once its last
// particle dies. Stop() ends emission at once (IsPlaying reads false) but lets the particles
// live out their lifetimes unless asked to clear; IsEffectAlive() holds while the system emits or has
// particles. Emit() adds particles whether or not the system plays. Deactivating the object
// stops and clears it; activating it again plays it when it plays on awake.
//
// "With children" calls act on this system and every particle system below it in the hierarchy.
// Systems advance in the presentation tick (see PresentationSystem).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 30;
    int cycleCount = 1;  // 0: repeat for the rest of the cycle
    float repeatInterval = 0.01f;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
public:
    std::string DumpState() const override;  // for the scene dump
    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        float startLifetime = 5;
        float startSpeed = 5;
        Color startColor{1, 1, 1, 1};
        float startSize = 1;
        float simulationSpeed = 1;
        int maxParticles = 1000;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;     // particles per second
        float rateOverDistance = 0;  // particles per metre moved
        std::vector<ParticleBurst> bursts;
    };
    struct Particle {
        Vec3 position{0, 0, 0};
        Vec3 velocity{0, 0, 0};
        float remainingLifetime = 0;
        float startLifetime = 0;
        Color color{1, 1, 1, 1};
        float size = 1;
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    MainModule& Main() { return m_Main; }
    const MainModule& Main() const { return m_Main; }
    EmissionModule& Emission() { return m_Emission; }
    const EmissionModule& Emission() const { return m_Emission; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Room for `count` particles at once (at most the system's maximum), taken now: a system whose
    // emission is turned up mid-run (a trail that emits while racers rub) then fills it without
    // the heap.
    void ReserveParticles(int count);

    // Whether the effect still emits or has particles ("alive" as effects say it). Not named
    // IsAlive: that is Object's "not destroyed", which handles rely on.
    bool IsEffectAlive(bool withChildren = true) const;
    bool IsPlaying() const { return m_State == State::Playing; }
    bool IsPaused() const { return m_State == State::Paused; }
    bool IsStopped() const { return m_State == State::Stopped; }
    bool IsEmitting() const { return m_State == State::Playing && m_Emitting; }
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }
    const std::vector<Particle>& Particles() const { return m_Particles; }
    // Seconds played in the current cycle.
    float Time() const { return m_CycleTime; }

    // One step of simulation; called by the presentation system.
    void Advance(float dt, float unscaledDt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    // Calls f on this system alone, or on every system of its object and the objects under it
    // (the active ones only unless includeInactive), walking the hierarchy without a list, so
    // playing an effect mid-race asks nothing of the heap.
    template <class F>
    void ForFamily(bool withChildren, bool includeInactive, F&& f);
    void PlaySelf();
    void Spawn(int count);
    void EmitOverCycle(float from, float to);

    MainModule m_Main;
    EmissionModule m_Emission;
    std::vector<Particle> m_Particles;
    State m_State = State::Stopped;
    bool m_Emitting = false;
    float m_DelayLeft = 0;
    float m_CycleTime = 0;
    float m_RateCarry = 0;  // fractions of a particle owed by the rates
    Vec3 m_LastPosition{0, 0, 0};
};

}  // namespace engine
