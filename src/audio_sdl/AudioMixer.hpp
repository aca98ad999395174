#pragma once
// The window's mixer: the voices of the game's audio sources summed into the device's stereo
// frames. A source has at most one voice of its own clip (a new Play replaces it) and any number
// of one-shots over it; volume, pitch, mute and pause belong to the source and reach all its
// voices. Everything is flat (the game's sounds are not placed in the world).
//
// Gains never jump: a voice glides to a new gain over a few milliseconds, so muting, unmuting
// and stopping are heard at once without a click. Clips are resampled to the device's rate by
// linear interpolation. What goes beyond full scale where many sounds meet is bent back by a soft
// knee rather than clipped. When more than MaxVoices sound at once the oldest one-shot gives way.
//
// Not thread-safe: the device calls Mix on its own thread under the lock that the backend also
// holds for every other call.
#include <cstdint>
#include <memory>
#include <vector>

namespace audio_sdl {

struct MixerSound {
    std::shared_ptr<const std::vector<float>> samples;  // mono, in [-1, 1]
    int sampleRate = 44100;
};

struct MixerVoiceParams {
    float volume = 1;  // the source's
    float volumeScale = 1;  // a one-shot's own scale
    float pitch = 1;
    bool loop = false;
    bool mute = false;
};

class AudioMixer {
public:
    static constexpr int MaxVoices = 48;

    explicit AudioMixer(int deviceRate);

    // The source's own clip from `offset` seconds; replaces the clip voice it had.
    void Play(std::uint64_t source, MixerSound sound, const MixerVoiceParams& params, float offset = 0);
    void PlayOneShot(std::uint64_t source, MixerSound sound, const MixerVoiceParams& params);
    // Every voice of the source fades out and ends.
    void Stop(std::uint64_t source);
    void Pause(std::uint64_t source);
    void Resume(std::uint64_t source);
    // The source's volume, pitch, mute and loop changed.
    void Update(std::uint64_t source, const MixerVoiceParams& params);
    void SetListener(float volume, bool paused);

    // Writes `frames` interleaved stereo frames (not added to what `out` held).
    void Mix(float* out, int frames);

    int Voices() const { return static_cast<int>(m_Voices.size()); }
    int VoicesOf(std::uint64_t source) const;
    int DeviceRate() const { return m_DeviceRate; }

private:
    struct Voice {
        std::uint64_t source = 0;
        MixerSound sound;
        double position = 0;  // in the clip's samples
        float volumeScale = 1;
        float gain = 0;  // now; glides to the target
        bool own = false;  // the source's clip, not a one-shot
        bool stopping = false;
    };
    struct SourceState {
        std::uint64_t source = 0;
        MixerVoiceParams params;
        bool paused = false;
    };
    SourceState& StateOf(std::uint64_t source);  // made when missing
    SourceState* FindState(std::uint64_t source);
    void Add(Voice voice);
    float TargetGain(const Voice& v, const SourceState& s) const;
    void Forget(std::uint64_t source);

    int m_DeviceRate;
    float m_GainStep;  // per frame: a full-scale glide takes about 5 ms
    std::vector<Voice> m_Voices;
    std::vector<SourceState> m_Sources;
    float m_ListenerVolume = 1;
    bool m_ListenerPaused = false;
};

}  // namespace audio_sdl
