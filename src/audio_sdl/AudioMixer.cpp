/*
 * Sums mono clips into stereo frames, one block per Mix call. Play and PlayOneShot first make or
 * refresh the source's state, then append a voice that starts at gain 0; the other controls only
 * change flags and settings, which Mix reads at its next block. Mix glides and resamples the
 * voices and removes those that have ended. Forget then drops a state no voice needs, so a state
 * must exist as long as any voice names its source.
 */
#include "audio_sdl/AudioMixer.hpp"

#include <algorithm>
#include <cmath>

namespace audio_sdl {

namespace {

// Full scale up to the knee, then bent smoothly towards 1: loud crowds of sounds stay clean.
float SoftLimit(float x) {
    constexpr float knee = 0.8f;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    // tanh has slope 1 at 0, so the curve leaves the knee without a corner. An input of 1.0 gives
    // 0.8 + 0.2 * tanh(1), about 0.95, and -1.0 gives about -0.95.
    const float bent = knee + (1 - knee) * std::tanh((a - knee) / (1 - knee));
    return x < 0 ? -bent : bent;
}

}  // namespace

// A rate of zero or less falls back to 44100. m_GainStep reads the corrected m_DeviceRate, so that
// member must stay declared first; at 44100 the step is 1/220.5.
AudioMixer::AudioMixer(int deviceRate)
    : m_DeviceRate(deviceRate > 0 ? deviceRate : 44100), m_GainStep(1.0f / (0.005f * static_cast<float>(m_DeviceRate))) {
    m_Voices.reserve(MaxVoices + 1);
}

AudioMixer::SourceState& AudioMixer::StateOf(std::uint64_t source) {
    for (SourceState& s : m_Sources)
        if (s.source == source) return s;
    m_Sources.push_back(SourceState{source, {}, false});
    return m_Sources.back();
}

void AudioMixer::Add(Voice voice) {
    if (!voice.sound.samples || voice.sound.samples->empty() || voice.sound.sampleRate <= 0) return;
    if (static_cast<int>(m_Voices.size()) >= MaxVoices) {
        // Voices stand in the order they were added, so the first one-shot found is the oldest.
        // With 48 clip voices and no one-shot, the oldest clip voice goes instead.
        auto oldest = std::find_if(m_Voices.begin(), m_Voices.end(), [](const Voice& v) { return !v.own; });
        if (oldest == m_Voices.end()) oldest = m_Voices.begin();
        m_Voices.erase(oldest);
    }
    m_Voices.push_back(std::move(voice));
}

void AudioMixer::Play(std::uint64_t source, MixerSound sound, const MixerVoiceParams& params, float offset) {
    SourceState& s = StateOf(source);
    s.params = params;
    s.paused = false;
    // The old clip voice is faded rather than erased, so it overlaps the new one for a few
    // milliseconds and VoicesOf counts both.
    for (Voice& v : m_Voices)
        if (v.source == source && v.own) v.stopping = true;
    Voice v;
    v.source = source;
    v.own = true;
    v.position = std::max(0.0f, offset) * static_cast<double>(sound.sampleRate);
    v.sound = std::move(sound);
    Add(std::move(v));
}

void AudioMixer::PlayOneShot(std::uint64_t source, MixerSound sound, const MixerVoiceParams& params) {
    SourceState& s = StateOf(source);
    // The source's own settings but whether its clip loops, which a one-shot does not say.
    const bool loop = s.params.loop;
    s.params = params;
    s.params.loop = loop;
    Voice v;
    v.source = source;
    v.volumeScale = params.volumeScale;
    v.sound = std::move(sound);
    Add(std::move(v));
}

AudioMixer::SourceState* AudioMixer::FindState(std::uint64_t source) {
    for (SourceState& s : m_Sources)
        if (s.source == source) return &s;
    return nullptr;
}

void AudioMixer::Stop(std::uint64_t source) {
    for (Voice& v : m_Voices)
        if (v.source == source) v.stopping = true;
    // Mix skips the voices of a paused source, so without this they would never fade and end.
    if (SourceState* s = FindState(source)) s->paused = false;
}

void AudioMixer::Pause(std::uint64_t source) {
    if (SourceState* s = FindState(source)) s->paused = true;
}

void AudioMixer::Resume(std::uint64_t source) {
    if (SourceState* s = FindState(source)) s->paused = false;
}

void AudioMixer::Update(std::uint64_t source, const MixerVoiceParams& params) {
    if (SourceState* s = FindState(source)) s->params = params;
}

void AudioMixer::SetListener(float volume, bool paused) {
    m_ListenerVolume = std::clamp(volume, 0.0f, 1.0f);
    m_ListenerPaused = paused;
}

int AudioMixer::VoicesOf(std::uint64_t source) const {
    return static_cast<int>(
        std::count_if(m_Voices.begin(), m_Voices.end(), [&](const Voice& v) { return v.source == source; }));
}

float AudioMixer::TargetGain(const Voice& v, const SourceState& s) const {
    // A muted voice is silent but keeps advancing, so unmuting joins the clip further on.
    if (v.stopping || s.params.mute) return 0;
    return std::clamp(s.params.volume, 0.0f, 1.0f) * v.volumeScale * m_ListenerVolume;
}

void AudioMixer::Forget(std::uint64_t source) {
    for (const Voice& v : m_Voices)
        if (v.source == source) return;
    std::erase_if(m_Sources, [&](const SourceState& s) { return s.source == source; });
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    if (m_ListenerPaused) return;
    for (std::size_t i = 0; i < m_Voices.size();) {
        Voice& v = m_Voices[i];
        const SourceState& s = *FindState(v.source);  // every voice's source has its state
        bool ended = false;
        if (!s.paused) {
            const std::vector<float>& data = *v.sound.samples;
            const double length = static_cast<double>(data.size());
            // Clip samples per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device moves
            // 0.5. The sign of pitch is dropped, so clips never run backwards.
            const double step = std::fabs(s.params.pitch) * v.sound.sampleRate / m_DeviceRate;
            const bool loop = v.own && s.params.loop;
            const float target = TargetGain(v, s);
            for (int f = 0; f < frames; ++f) {
                // min and max stop the glide exactly on the target, which lets a stopping voice
                // reach 0 and end.
                if (v.gain < target)
                    v.gain = std::min(target, v.gain + m_GainStep);
                else if (v.gain > target)
                    v.gain = std::max(target, v.gain - m_GainStep);
                if (v.stopping && v.gain <= 0) {
                    ended = true;
                    break;
                }
                const auto at = static_cast<std::size_t>(v.position);
                const float frac = static_cast<float>(v.position - static_cast<double>(at));
                const float a = data[at];
                const float b = at + 1 < data.size() ? data[at + 1] : (loop ? data[0] : 0.0f);
                const float sample = (a + (b - a) * frac) * v.gain;
                out[2 * f] += sample;
                out[2 * f + 1] += sample;
                v.position += step;
                if (v.position >= length) {
                    if (!loop) {
                        ended = true;
                        break;
                    }
                    // The remainder keeps the fraction: position 100.5 in a clip of 100 samples
                    // becomes 0.5, so the loop does not drift.
                    v.position = std::fmod(v.position, length);
                }
            }
        }
        if (ended) {
            // The id is copied because erase overwrites or destroys what v refers to. Forget must
            // run after the erase, or it would still find this voice.
            const std::uint64_t source = v.source;
            m_Voices.erase(m_Voices.begin() + static_cast<std::ptrdiff_t>(i));
            Forget(source);
        } else {
            ++i;
        }
    }
    for (int k = 0; k < 2 * frames; ++k) out[k] = SoftLimit(out[k]);
}

}  // namespace audio_sdl
