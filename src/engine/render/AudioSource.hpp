#pragma once
// A place that plays sounds: its own clip (Play, Stop, Pause, loop) and any number of one-shots
// layered over it, with volume, pitch, mute, priority and spatial blend. The source times what it
// plays on the clip lengths: IsPlaying() holds while its clip or any one-shot still sounds, and a
// clip that does not loop ends after length / |pitch| seconds. A muted source still plays, just
// silently. A paused source is not playing until UnPause. Disabling the source or its object
// stops it; enabling it plays its clip when it plays on awake.
//
// Calls on a disabled source, or one-shots without a clip, log a warning and do nothing; Play
// without a clip does nothing quietly only when it comes from play-on-awake.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/AudioBackend.hpp"
#include "engine/render/AudioClip.hpp"

namespace engine {

class AudioSource : public Component {
public:
    std::string DumpState() const override;  // for the scene dump
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    const AudioClipRef& Clip() const { return m_Clip; }
    // Changing the clip stops the one that was playing: a source plays one clip at a time.
    void SetClip(AudioClipRef clip);

    void Play();
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    bool IsPlaying() const;
    bool IsPaused() const { return m_Paused; }
    // Seconds into the source's own clip.
    float Time() const { return m_Position; }
    void SetTime(float seconds);
    int ActiveOneShots() const { return static_cast<int>(m_OneShots.size()); }

    float Volume() const { return m_Volume; }
    void SetVolume(float v);  // clamped to [0, 1]
    float Pitch() const { return m_Pitch; }
    void SetPitch(float p);  // clamped to [-3, 3]
    bool Loop() const { return m_Loop; }
    void SetLoop(bool on);
    bool Mute() const { return m_Mute; }
    void SetMute(bool on);
    int Priority() const { return m_Priority; }
    void SetPriority(int p);  // clamped to [0, 256]; 0 is the most important
    float SpatialBlend() const { return m_SpatialBlend; }
    void SetSpatialBlend(float b);  // clamped to [0, 1]
    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool on) { m_PlayOnAwake = on; }
    bool UsesScaledTime() const { return m_ScaledTime; }
    void SetUsesScaledTime(bool on) { m_ScaledTime = on; }
    bool IgnoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetIgnoreListenerPause(bool on) { m_IgnoreListenerPause = on; }

    // The voice as the backend sees it now.
    // The source's voice as it stands, written into one kept voice (its names keep their
    // room), so telling the backend mid-race asks nothing of the heap. Valid until the next call.
    const AudioVoice& Voice() const;
    std::uint64_t SourceId() const;

    // Tells a backend just put in place what the source's own clip is playing, from where it is
    // now (one-shots under way are short and are left out); called by the audio system.
    void ReplayTo(AudioBackend& backend) const;

    // One step of the playback clock; called by the audio system.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;
    void StopPlayback(bool tellBackend);
    void Changed();
    AudioBackend& Backend() const;

    AudioClipRef m_Clip;
    mutable AudioVoice m_Voice;
    float m_Volume = 1;
    float m_Pitch = 1;
    bool m_Loop = false;
    bool m_Mute = false;
    int m_Priority = 128;
    float m_SpatialBlend = 0;
    bool m_PlayOnAwake = true;
    bool m_ScaledTime = false;
    bool m_IgnoreListenerPause = false;

    bool m_ClipPlaying = false;
    bool m_Paused = false;
    float m_Position = 0;
    std::vector<float> m_OneShots;  // seconds of sound left, at pitch 1
};

}  // namespace engine
