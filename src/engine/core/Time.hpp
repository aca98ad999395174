#pragma once
// The engine's clocks. Headless runs use a fixed clock: every frame advances real time by
// FixedFrameDelta, so a run with the same seed and input is repeatable.
//
// Inside a fixed step, DeltaTime() and UnscaledDeltaTime() read as the fixed step itself, not
// scaled: the time scale decides how many fixed steps a frame runs (they follow scaled game
// time), not how long each one is. A slow motion that also shrinks the fixed step is then
// applied once, as the game's timers expect.
//
// Clocks accumulate in double precision, so hours of frames neither drift nor stretch waits;
// the float reads round the exact value, and the engine's own timers use the Precise ones.
namespace engine {

class Time {
public:
    float DeltaTime() const { return m_InFixedStep ? m_FixedDeltaTime : m_DeltaTime; }
    float UnscaledDeltaTime() const { return m_InFixedStep ? m_FixedDeltaTime : m_UnscaledDeltaTime; }
    float FixedDeltaTime() const { return m_FixedDeltaTime; }
    void SetFixedDeltaTime(float s) { m_FixedDeltaTime = s > 0 ? s : m_FixedDeltaTime; }
    float TimeScale() const { return m_TimeScale; }
    void SetTimeScale(float s) { m_TimeScale = s < 0 ? 0 : s; }
    // Scaled game time since start (fixed-step time while inside a fixed step).
    float GameTime() const { return static_cast<float>(GameTimePrecise()); }
    float FixedTime() const { return static_cast<float>(m_FixedTime); }
    float UnscaledTime() const { return static_cast<float>(m_UnscaledTime); }
    float RealtimeSinceStartup() const { return static_cast<float>(m_UnscaledTime); }
    double GameTimePrecise() const { return m_InFixedStep ? m_FixedTime : m_Time; }
    double UnscaledTimePrecise() const { return m_UnscaledTime; }
    long FrameCount() const { return m_FrameCount; }
    bool InFixedStep() const { return m_InFixedStep; }
    int TargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }
    // Real seconds a frame of the fixed clock advances (default 1/60 s).
    float FixedFrameDelta() const { return m_FixedFrameDelta; }
    void SetFixedFrameDelta(float s) { m_FixedFrameDelta = s > 0 ? s : m_FixedFrameDelta; }
    // Longest scaled time one frame may feed the fixed steps (avoids a spiral after a stall).
    float MaximumDeltaTime() const { return m_MaximumDeltaTime; }

private:
    friend class Engine;
    float m_DeltaTime = 0;
    float m_UnscaledDeltaTime = 0;
    float m_FixedDeltaTime = 0.02f;
    float m_TimeScale = 1;
    double m_Time = 0;
    double m_FixedTime = 0;
    double m_UnscaledTime = 0;
    float m_FixedFrameDelta = 1.0f / 60.0f;
    float m_MaximumDeltaTime = 1.0f / 3.0f;
    long m_FrameCount = 0;
    bool m_InFixedStep = false;
    int m_TargetFrameRate = -1;
};

}  // namespace engine
