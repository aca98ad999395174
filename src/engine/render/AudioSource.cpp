/*
 * Tracks what a source is playing and reports each change to the audio backend. The source keeps
 * its own clock: Advance moves the clip position and counts down the one-shots, so IsPlaying is
 * answered without asking the backend. Backend calls carry a voice filled by Voice from the
 * current settings, which is why state is changed before the voice is built. Pausing freezes the
 * clip and the one-shots together.
 */
#include "engine/render/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/AudioSystem.hpp"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      m_Clip(other.m_Clip),
      m_Volume(other.m_Volume),
      m_Pitch(other.m_Pitch),
      m_Loop(other.m_Loop),
      m_Mute(other.m_Mute),
      m_Priority(other.m_Priority),
      m_SpatialBlend(other.m_SpatialBlend),
      m_PlayOnAwake(other.m_PlayOnAwake),
      m_ScaledTime(other.m_ScaledTime),
      m_IgnoreListenerPause(other.m_IgnoreListenerPause) {}  // a copy starts silent

AudioBackend& AudioSource::Backend() const {
    return GetEngine().GetSystem<AudioSystem>().Backend();
}

std::uint64_t AudioSource::SourceId() const {
    // Slot in the high 32 bits, generation in the low ones: slot 3 with generation 2 gives
    // 0x300000002. A slot used again under a new generation thus gets a different id.
    return (std::uint64_t{Slot()} << 32) | Generation();
}

// Refills the one shared m_Voice and returns a reference to it, so the next call overwrites the
// result. Every field is set again, because PlayOneShot leaves its own clip, volume and loop
// values behind.
const AudioVoice& AudioSource::Voice() const {
    AudioVoice& v = m_Voice;
    v.source = SourceId();
    v.sourceName = Name();
    if (m_Clip) {
        v.clip = m_Clip->name;
        v.clipRef = m_Clip;
        v.clipLength = m_Clip->length;
    } else {
        v.clip.clear();
        v.clipRef = nullptr;
        v.clipLength = 0;
    }
    v.offset = 0;
    v.volume = m_Volume;
    v.volumeScale = 1;
    v.pitch = m_Pitch;
    v.loop = m_Loop;
    v.mute = m_Mute;
    v.spatialBlend = m_SpatialBlend;
    v.priority = m_Priority;
    v.position = GetTransform().Position();
    v.time = GetEngine().GetTime().RealtimeSinceStartup();
    return v;
}

void AudioSource::OnEnable() {
    GetEngine().GetSystem<AudioSystem>().Sources().Add(*this);
    if (m_PlayOnAwake && m_Clip) Play();
}

void AudioSource::OnDisable() {
    // IsPlaying is false while paused, so the paused case has to be tested separately.
    if (IsPlaying() || m_Paused) StopPlayback(true);
    GetEngine().GetSystem<AudioSystem>().Sources().Remove(*this);
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    Log::Warning("AudioSource on '{}' cannot {}: it is disabled", Name(), what);
    return false;
}

// Setting the same clip again leaves playback alone. Otherwise the stop comes before the
// assignment, so the backend is told with the old clip's name, and running one-shots end too.
void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == m_Clip) return;
    if (IsPlaying() || m_Paused) StopPlayback(true);
    m_Clip = std::move(clip);
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    if (!m_Clip) {
        Log::Warning("AudioSource on '{}' has no clip to play", Name());
        return;
    }
    // Playing again restarts from 0 and lifts a pause, but the one-shots keep their remaining
    // times.
    m_ClipPlaying = true;
    m_Paused = false;
    m_Position = 0;
    Backend().Play(Voice());
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (!clip) {
        Log::Warning("AudioSource on '{}': PlayOneShot was called without a clip", Name());
        return;
    }
    // With 0 as the first argument, std::max also turns NaN into 0. There is no upper limit on the
    // scale.
    volumeScale = std::max(0.0f, volumeScale);
    m_OneShots.push_back(clip->length);
    AudioVoice& v = m_Voice;
    // Called for its side effect: it refills m_Voice, which `v` refers to, before the one-shot's
    // values go on top. A volume of 0.5 with a scale of 0.5 gives 0.25.
    Voice();
    v.clip = clip->name;
    v.clipRef = clip;
    v.clipLength = clip->length;
    v.volumeScale = volumeScale;
    v.volume = m_Volume * volumeScale;
    v.loop = false;
    Backend().PlayOneShot(v);
}

void AudioSource::ReplayTo(AudioBackend& backend) const {
    if (!m_ClipPlaying || !IsActiveAndEnabled()) return;
    // A copy, so that setting the offset leaves the shared voice as it was. Only the source's own
    // clip is replayed, not its one-shots.
    AudioVoice v = Voice();
    v.offset = m_Position;
    backend.Play(v);
    if (m_Paused) backend.Pause(v);
}

void AudioSource::Stop() {
    if (IsPlaying() || m_Paused) StopPlayback(true);
}

void AudioSource::StopPlayback(bool tellBackend) {
    m_ClipPlaying = false;
    m_Paused = false;
    m_Position = 0;
    m_OneShots.clear();
    if (tellBackend) Backend().Stop(Voice());
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    m_Paused = true;
    Backend().Pause(Voice());
}

void AudioSource::UnPause() {
    if (!m_Paused) return;
    m_Paused = false;
    Backend().Resume(Voice());
}

bool AudioSource::IsPlaying() const {
    return !m_Paused && (m_ClipPlaying || !m_OneShots.empty());
}

void AudioSource::SetTime(float seconds) {
    const float length = m_Clip ? m_Clip->length : 0.0f;
    // The negated test also catches NaN. For a 2 second clip, 5 becomes 2 and -1 becomes 0;
    // without a clip only 0 passes.
    if (!(seconds >= 0) || seconds > length) {
        Log::Warning("AudioSource on '{}': time {} is outside the clip (0 to {})", Name(), seconds, length);
        seconds = std::clamp(std::isnan(seconds) ? 0.0f : seconds, 0.0f, length);
    }
    m_Position = seconds;
}

void AudioSource::Advance(float seconds) {
    if (m_Paused) return;
    // Only the size of the pitch counts: at pitch -2, a step of 0.1 s moves the position forward
    // by 0.2 s.
    const float played = seconds * std::fabs(m_Pitch);
    if (m_ClipPlaying) {
        const float length = m_Clip ? m_Clip->length : 0.0f;
        m_Position += played;
        if (m_Position >= length) {
            if (m_Loop && length > 0) {
                // fmod keeps the overshoot even when a step spans several loops: position 3.2 in a
                // 1.5 s clip becomes 0.2.
                m_Position = std::fmod(m_Position, length);
            } else if (!m_Loop) {
                m_ClipPlaying = false;
                m_Position = 0;
            } else {
                m_Position = 0;  // a looping empty clip plays on, silently
            }
        }
    }
    // The remaining times are in clip seconds, so a 1 s one-shot at pitch 2 is gone after 0.5 s.
    // They follow the source's current pitch, not the one they started with.
    for (float& left : m_OneShots) left -= played;
    std::erase_if(m_OneShots, [](float left) { return left <= 0; });
}

// An idle or disabled source sends nothing, since the next Play reads the new settings through
// Voice anyway.
void AudioSource::Changed() {
    if (IsActiveAndEnabled() && (IsPlaying() || m_Paused)) Backend().Update(Voice());
}

void AudioSource::SetVolume(float v) {
    // std::clamp lets NaN through, so it is replaced first.
    m_Volume = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
    Changed();
}

void AudioSource::SetPitch(float p) {
    // NaN falls back to normal pitch here, not to 0, which would stop the clock in Advance.
    m_Pitch = std::clamp(std::isnan(p) ? 1.0f : p, -3.0f, 3.0f);
    Changed();
}

void AudioSource::SetLoop(bool on) {
    m_Loop = on;
    Changed();
}

void AudioSource::SetMute(bool on) {
    m_Mute = on;
    Changed();
}

void AudioSource::SetPriority(int p) {
    m_Priority = std::clamp(p, 0, 256);
    Changed();
}

void AudioSource::SetSpatialBlend(float b) {
    m_SpatialBlend = std::clamp(std::isnan(b) ? 0.0f : b, 0.0f, 1.0f);
    Changed();
}

}  // namespace engine
