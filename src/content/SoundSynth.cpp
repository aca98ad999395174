/*
 * Renders sounds by mixing them into one mono sample buffer. Each Add runs an oscillator or noise
 * source through optional filters and a per-sample envelope, then hands the result to Write, which
 * sums it into the buffer and alone decides what happens past the clip's ends. The instruments
 * further down are fixed recipes that fill in tones and noise bursts and pass them to Add. Bursts
 * and voices draw from the clip's single noise stream, so the order of calls is part of the sound:
 * a clap inserted early shifts the noise that later bursts get. Finish comes last, because it
 * levels the whole mix and moves the buffer out.
 */
#include "content/SoundSynth.hpp"

#include <algorithm>
#include <cmath>

namespace content::synth {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float Rate = static_cast<float>(SampleRate);
constexpr int ControlEvery = 32;  // samples between updates of swept filters

long ToSamples(float seconds) {
    return static_cast<long>(std::lround(seconds * Rate));
}

// The loudness of a note, one sample at a time.
class EnvRun {
public:
    // Attack and release are at least one sample, so Next never divides by zero. Release is also
    // capped at the note's length, which makes a very short note fade over its whole span.
    EnvRun(const Env& e, long length)
        : m_Attack(std::max(1L, ToSamples(e.attack))),
          m_Release(std::clamp(ToSamples(e.release), 1L, std::max(1L, length))),
          m_Length(length),
          m_Sustain(e.sustain),
          m_Factor(std::exp(-1.0f / (std::max(e.decay, 1e-4f) * Rate))) {}
    float Next() {
        float level;
        if (m_At < m_Attack) {
            level = static_cast<float>(m_At) / static_cast<float>(m_Attack);
        } else {
            // m_Fall is still 1 on the first sample after the attack, so the level carries on from
            // full loudness without a step, whatever the sustain.
            level = m_Sustain + (1 - m_Sustain) * m_Fall;
            m_Fall *= m_Factor;
        }
        const long left = m_Length - m_At;
        // The release scales whatever level the note has reached, even mid-attack, so a note
        // shorter than its attack still fades out. Next must be called exactly once per sample to
        // keep this countdown in step.
        if (left < m_Release) level *= static_cast<float>(left) / static_cast<float>(m_Release);
        ++m_At;
        return level;
    }

private:
    long m_Attack, m_Release, m_Length;
    float m_Sustain, m_Factor;
    float m_Fall = 1;
    long m_At = 0;
};

// A state-variable filter (trapezoidal form), stable while its frequency moves.
struct Svf {
    float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
    // Changes only the coefficients and leaves the state in ic1 and ic2 alone, so a sweep can call
    // it mid-sound without a click. The upper clamp, 19845 Hz, keeps the tangent away from its
    // pole at half the sample rate.
    void Set(float freq, float q) {
        freq = std::clamp(freq, 10.0f, 0.45f * Rate);
        const float g = std::tan(Pi * freq / Rate);
        k = 1 / std::max(q, 0.05f);
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // The band output peaks at about q, that is 1 / k, at the centre frequency. Callers multiply
    // it by k so that a sharper filter is not also a louder one.
    void Tick(float x, float& low, float& band, float& high) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
};

// Rounds off a waveform's jump within one sample step either side of the phase wrap, which reduces
// aliasing. For the saw, just before the wrap the raw value 1 is corrected by 1, and at phase 0
// the raw -1 is corrected by -1, so both sides meet at 0. It needs dt no greater than 0.5, or the
// two zones would overlap.
float Blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

float WaveAt(Wave wave, float phase, float dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * Pi * phase);
        case Wave::Triangle:
            return 4 * std::fabs(phase - 0.5f) - 1;
        case Wave::Square: {
            float s = phase < 0.5f ? 1.0f : -1.0f;
            s += Blep(phase, dt);
            // The square also jumps at half phase, so the same correction is applied there with
            // the phase moved by 0.5 and the opposite sign.
            float shifted = phase + 0.5f;
            if (shifted >= 1) shifted -= 1;
            return s - Blep(shifted, dt);
        }
        case Wave::Saw:
            return 2 * phase - 1 - Blep(phase, dt);
    }
    return 0;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// An exponential glide between two frequencies, t in [0, 1].
float Glide(float from, float to, float t) {
    // Equal times give equal musical intervals: halfway from 150 to 45 Hz is about 82 Hz, not
    // 97.5. Both frequencies must be above zero, and the clamp holds the end frequency once a
    // glide is over.
    return from * std::pow(to / from, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace

std::uint32_t SeedOf(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast keeps the seed the same on platforms where char is signed and where it is not.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

float Note(int midi) {
    // Twelve steps double the frequency, so 81 gives 880 Hz and 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Each row is a formant's frequency, q and gain. All five vowels list their rows from low to high,
// because a voice sliding between two vowels blends row k of one with row k of the other.
Vowel VowelA() {
    return {{{800, 10, 1}, {1200, 12, 0.5f}, {2500, 14, 0.25f}}};
}
Vowel VowelE() {
    return {{{500, 8, 1}, {1800, 14, 0.5f}, {2500, 14, 0.3f}}};
}
Vowel VowelI() {
    return {{{300, 6, 1}, {2300, 16, 0.45f}, {3000, 16, 0.3f}}};
}
Vowel VowelO() {
    return {{{500, 8, 1}, {900, 10, 0.55f}, {2400, 14, 0.2f}}};
}
Vowel VowelU() {
    return {{{330, 6, 1}, {800, 10, 0.35f}, {2300, 14, 0.15f}}};
}

// The buffer's size is fixed here and never grows, so seconds must not be negative and should
// cover everything a one-shot is to hold.
SynthClip::SynthClip(float seconds, std::uint32_t seed, bool loop)
    : m_Seconds(seconds), m_Loop(loop), m_Noise(seed), m_Samples(static_cast<std::size_t>(ToSamples(seconds)), 0.0f) {}

void SynthClip::Write(long index, float value) {
    const long n = static_cast<long>(m_Samples.size());
    if (n == 0) return;
    if (m_Loop) {
        index %= n;
        // The remainder of a negative index is negative in C++, so it is lifted back into range:
        // with 100 samples, -5 lands on 95 and 105 on 5.
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    m_Samples[static_cast<std::size_t>(index)] += value;
}

void SynthClip::Add(const Tone& t) {
    const long begin = ToSamples(t.start), length = ToSamples(t.length);
    if (length <= 0 || t.freq <= 0) return;
    EnvRun env(t.env, length);
    const long glideLength = std::max(1L, ToSamples(t.glide > 0 ? t.glide : t.length));
    // The constant is ln 2 / 1200, which turns cents into a frequency fraction for small depths:
    // 30 cents is about 0.017, a swing of 1.7 percent each way.
    const float vibratoDepth = t.vibratoCents * (0.6931472f / 1200.0f);
    // Coefficient of a one-pole low-pass. With no cutoff it is 1, and the filter then passes each
    // sample through unchanged.
    const float lowA = t.lowpass > 0 ? 1 - std::exp(-2 * Pi * t.lowpass / Rate) : 1;
    const float fmFactor = t.fmDecay > 0 ? std::exp(-1.0f / (t.fmDecay * Rate)) : 1;
    float phase = 0, modPhase = 0, index = t.fmIndex, low = 0;
    for (long i = 0; i < length; ++i) {
        float f = t.freqEnd > 0 ? Glide(t.freq, t.freqEnd, static_cast<float>(i) / static_cast<float>(glideLength)) : t.freq;
        if (vibratoDepth != 0) f *= 1 + vibratoDepth * std::sin(2 * Pi * t.vibratoHz * static_cast<float>(i) / Rate);
        // Capping the step at half a cycle lets a single subtraction wrap the phase below.
        const float dt = std::min(f / Rate, 0.5f);
        float s;
        if (t.fmRatio > 0) {
            const float m = std::sin(2 * Pi * modPhase) * index;
            s = std::sin(2 * Pi * phase + m);
            modPhase += dt * t.fmRatio;
            // The modulator's step is multiplied by the ratio and can exceed a whole cycle, so it
            // needs floor rather than one subtraction.
            modPhase -= std::floor(modPhase);
            index *= fmFactor;
        } else {
            s = WaveAt(t.wave, phase, dt);
        }
        phase += dt;
        if (phase >= 1) phase -= 1;
        low += lowA * (s - low);
        Write(begin + i, low * env.Next() * t.gain);
    }
}

void SynthClip::Add(const NoiseBurst& b) {
    const long begin = ToSamples(b.start), length = ToSamples(b.length);
    if (length <= 0) return;
    EnvRun env(b.env, length);
    Svf high, shape;
    if (b.highpass > 0) high.Set(b.highpass, 0.7f);
    float lo = 0, band = 0, hi = 0;
    for (long i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(length);
        // The first pass sets the filter before its first Tick; afterwards it is retuned every 32
        // samples, about 0.7 ms, to spare a power and a tangent per sample. A band centre takes
        // precedence over a low-pass.
        if (i % ControlEvery == 0) {
            if (b.band > 0)
                shape.Set(b.bandEnd > 0 ? Glide(b.band, b.bandEnd, t) : b.band, b.q);
            else if (b.lowpass > 0)
                shape.Set(b.lowpassEnd > 0 ? Glide(b.lowpass, b.lowpassEnd, t) : b.lowpass, 0.7f);
        }
        float x = m_Noise.Bipolar();
        if (b.highpass > 0) {
            high.Tick(x, lo, band, hi);
            x = hi;
        }
        if (b.band > 0) {
            shape.Tick(x, lo, band, hi);
            x = band * shape.k;
        } else if (b.lowpass > 0) {
            shape.Tick(x, lo, band, hi);
            x = lo;
        }
        float level = env.Next() * b.gain;
        if (b.flutterHz > 0)
            level *= 1 - b.flutterDepth * 0.5f * (1 + std::sin(2 * Pi * b.flutterHz * static_cast<float>(i) / Rate));
        Write(begin + i, x * level);
    }
}

void SynthClip::Add(const Voice& v) {
    const long begin = ToSamples(v.start), length = ToSamples(v.length);
    if (length <= 0 || v.pitch <= 0) return;
    EnvRun env(v.env, length);
    std::array<Svf, 3> formants;
    const float vibratoDepth = v.vibratoCents * (0.6931472f / 1200.0f);
    const float end = v.pitchEnd > 0 ? v.pitchEnd : v.pitch;
    float phase = 0, wobble = 0, wobbleTarget = 0;
    std::array<float, 3> gains{};
    for (long i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(length);
        if (i % ControlEvery == 0) {
            for (std::size_t k = 0; k < 3; ++k) {
                formants[k].Set(Lerp(v.from[k].freq, v.to[k].freq, t), Lerp(v.from[k].q, v.to[k].q, t));
                gains[k] = Lerp(v.from[k].gain, v.to[k].gain, t);
            }
        }
        if (i % 800 == 0) wobbleTarget = m_Noise.Bipolar() * v.jitter;  // a new wobble every 18 ms
        // Eases towards the target with a time constant of about 500 samples, or 11 ms, so the
        // pitch drifts instead of jumping at each new target.
        wobble += (wobbleTarget - wobble) * 0.002f;
        float f;
        // The peak must lie strictly inside the note, or one of the divisions by peakAt and 1 -
        // peakAt would be by zero. With pitch 220, peak 440 and peakAt 0.3, t = 0.15 is halfway up
        // the first glide, about 311 Hz.
        if (v.pitchPeak > 0 && v.peakAt > 0 && v.peakAt < 1)
            f = t < v.peakAt ? Glide(v.pitch, v.pitchPeak, t / v.peakAt)
                             : Glide(v.pitchPeak, end, (t - v.peakAt) / (1 - v.peakAt));
        else
            f = Glide(v.pitch, end, t);
        f *= (1 + wobble) * (1 + vibratoDepth * std::sin(2 * Pi * v.vibratoHz * static_cast<float>(i) / Rate));
        const float dt = std::min(f / Rate, 0.5f);
        // Noise is drawn even when breath is 0, so turning breath off does not shift the stream
        // for later sounds.
        const float source = WaveAt(Wave::Saw, phase, dt) + v.breath * m_Noise.Bipolar();
        phase += dt;
        if (phase >= 1) phase -= 1;
        float sum = 0, lo, band, hi;
        for (std::size_t k = 0; k < 3; ++k) {
            formants[k].Tick(source, lo, band, hi);
            sum += band * formants[k].k * gains[k];
        }
        Write(begin + i, sum * env.Next() * v.gain);
    }
}

void SynthClip::Bell(float start, float freq, float length, float gain, float ratio, float index) {
    Tone t;
    t.start = start;
    t.length = length;
    t.freq = freq;
    t.gain = gain;
    t.fmRatio = ratio;
    t.fmIndex = index;
    t.fmDecay = length * 0.3f;
    // The decay scales with the length, so loudness has dropped to about 6 percent by the end and
    // the short release cuts off very little.
    t.env = {0.001f, length * 0.35f, 0, 0.02f};
    Add(t);
}

void SynthClip::Mallet(float start, float freq, float length, float gain) {
    Tone t;
    t.start = start;
    t.length = length;
    t.freq = freq;
    t.gain = gain;
    t.fmRatio = 4;
    t.fmIndex = 1.2f;
    // This time is fixed whatever the length: the bright strike fades quickly and a nearly pure
    // sine rings on.
    t.fmDecay = 0.03f;
    t.env = {0.002f, length * 0.4f, 0, 0.02f};
    Add(t);
}

void SynthClip::Bubble(float start, float freq, float gain) {
    Tone t;
    t.start = start;
    t.length = 0.06f;
    t.freq = freq;
    t.freqEnd = freq * 1.8f;
    t.gain = gain;
    t.env = {0.001f, 0.018f, 0, 0.005f};
    Add(t);
}

void SynthClip::Clap(float start, float gain) {
    // Drawn once and shared by the slaps and the tail, so they sound like one pair of hands while
    // each clap differs a little. The slaps start 0, 8 and 16 ms in, and the tail follows at 24
    // ms.
    const float centre = m_Noise.Range(1100, 1900);
    for (int k = 0; k < 3; ++k) {
        NoiseBurst slap;
        slap.start = start + 0.008f * static_cast<float>(k);
        slap.length = 0.008f;
        slap.gain = gain;
        slap.env = {0.0005f, 0.003f, 0, 0.001f};
        slap.band = centre;
        slap.q = 1.2f;
        Add(slap);
    }
    NoiseBurst tail;
    tail.start = start + 0.024f;
    tail.length = 0.08f;
    tail.gain = gain * 0.8f;
    tail.env = {0.0005f, 0.02f, 0, 0.01f};
    tail.band = centre;
    tail.q = 1.0f;
    Add(tail);
}

void SynthClip::Kick(float start, float gain) {
    Tone body;
    body.start = start;
    body.length = 0.3f;
    body.freq = 150;
    body.freqEnd = 45;
    // The pitch drops within the first 90 ms, then stays at 45 Hz for the rest of the body.
    body.glide = 0.09f;
    body.gain = gain;
    body.env = {0.001f, 0.12f, 0, 0.03f};
    Add(body);
    NoiseBurst click;
    click.start = start;
    click.length = 0.006f;
    click.gain = gain * 0.3f;
    click.env = {0.0005f, 0.002f, 0, 0.001f};
    click.lowpass = 4000;
    Add(click);
}

void SynthClip::Snare(float start, float gain) {
    NoiseBurst rattle;
    rattle.start = start;
    rattle.length = 0.2f;
    rattle.gain = gain;
    rattle.env = {0.001f, 0.06f, 0, 0.02f};
    rattle.band = 2200;
    rattle.q = 0.7f;
    Add(rattle);
    Tone body;
    body.start = start;
    body.length = 0.12f;
    body.freq = 200;
    body.freqEnd = 160;
    body.gain = gain * 0.5f;
    body.env = {0.001f, 0.04f, 0, 0.02f};
    Add(body);
}

void SynthClip::Hat(float start, float gain, float length) {
    NoiseBurst hat;
    hat.start = start;
    hat.length = length;
    hat.gain = gain;
    hat.env = {0.0005f, length / 3, 0, 0.005f};
    hat.highpass = 7000;
    Add(hat);
}

std::vector<float> SynthClip::Finish(float peak) {
    float loudest = 0;
    for (float s : m_Samples) loudest = std::max(loudest, std::fabs(s));
    // A silent clip stays silent instead of dividing by zero.
    if (loudest > 0) {
        const float scale = peak / loudest;
        for (float& s : m_Samples) s *= scale;
    }
    // A loop is left alone, since fading its ends would put a dip at the seam. For a one-shot the
    // fades cover 22 samples in and 176 out, and bring the first and last samples to exactly 0.
    if (!m_Loop && !m_Samples.empty()) {
        // No click where a sound begins or ends, whatever was written at its edges.
        const long n = static_cast<long>(m_Samples.size());
        const long in = std::min(n, ToSamples(0.0005f)), out = std::min(n, ToSamples(0.004f));
        for (long i = 0; i < in; ++i) m_Samples[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
        for (long i = 0; i < out; ++i)
            m_Samples[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(out);
    }
    // Leaves the clip without samples, so Finish can be called only once usefully; Write ignores
    // anything added afterwards.
    return std::move(m_Samples);
}

}  // namespace content::synth
