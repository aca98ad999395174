#pragma once
// A highlight band swept once across a graphic. Play() restarts the sweep from its start;
// Progress() runs from 0 to 1 over `duration` seconds and the sweep then ends (or starts again
// when looping); Stop() ends it and puts the band back at the start. The sweep runs on real
// time by default, so it keeps going while the game's time is frozen under a pop-up. A disabled
// effect shows nothing and does not advance; enabling it again carries on where it was.
#include "engine/core/Component.hpp"

namespace engine {

class ShineEffect : public Component {
public:
    void Play() {
        m_Progress = 0;
        m_Playing = true;
    }
    void Stop() {
        m_Progress = 0;
        m_Playing = false;
    }
    bool IsPlaying() const { return m_Playing; }
    float Progress() const { return m_Progress; }
    void SetProgress(float p);

    float Duration() const { return m_Duration; }
    void SetDuration(float seconds) { m_Duration = seconds; }
    bool Loop() const { return m_Loop; }
    void SetLoop(bool on) { m_Loop = on; }
    bool IgnoreTimeScale() const { return m_IgnoreTimeScale; }
    void SetIgnoreTimeScale(bool on) { m_IgnoreTimeScale = on; }

    // One step of the sweep; called by the presentation system.
    void Advance(float dt, float unscaledDt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_Progress = 0;
    bool m_Playing = false;
    float m_Duration = 1;
    bool m_Loop = false;
    bool m_IgnoreTimeScale = true;
};

}  // namespace engine
