#pragma once
// The instruments the game's sounds are made with: tones (plain waves, frequency-modulated bells
// and mallets, glides and vibrato), bursts of filtered noise (splashes, whooshes, clicks, claps)
// and sung vowels (screams, cheers, quacks). A SynthClip is a buffer of mono samples at
// SampleRate that these are written into, then levelled once.
//
// Every sound is the same on every run: its only randomness is the clip's own noise source,
// seeded from the clip's name, never the game's random source (so a race plays the same with the
// sound on or off). A looping clip wraps what runs past its end onto its start, so the seam is
// not heard.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace content::synth {

inline constexpr int SampleRate = 44100;

// A small, fast noise source (xorshift); the same seed, the same stream.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_State(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t Bits() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    float Bipolar() { return static_cast<float>(Bits() >> 8) * (2.0f / 16777216.0f) - 1.0f; }  // [-1, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * (static_cast<float>(Bits() >> 8) / 16777216.0f); }
    int Below(int n) { return n > 0 ? static_cast<int>(Bits() % static_cast<std::uint32_t>(n)) : 0; }

private:
    std::uint32_t m_State;
};

// The seed of a clip's noise, from its name (FNV-1a).
std::uint32_t SeedOf(std::string_view name);

// Loudness over a note: a linear rise over `attack`, then a glide towards `sustain` with the time
// constant `decay`, and a linear fall to silence over the last `release` seconds.
struct Env {
    float attack = 0.004f;
    float decay = 0.15f;
    float sustain = 0;
    float release = 0.01f;
};

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
    float start = 0;
    float length = 0.2f;
    float freq = 440;
    float freqEnd = 0;     // 0: no glide; else an exponential glide to it over `glide` seconds
    float glide = 0;       // 0: over the whole note
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    Env env;
    float vibratoHz = 0;
    float vibratoCents = 0;
    float fmRatio = 0;     // > 0: a sine modulator at freq × ratio (bells, mallets, buzz)
    float fmIndex = 0;
    float fmDecay = 0;     // > 0: the modulation dies away with this time constant
    float lowpass = 0;     // > 0: a gentle low-pass (Hz) over the note
};

struct NoiseBurst {
    float start = 0;
    float length = 0.2f;
    float gain = 0.5f;
    Env env;
    float highpass = 0;     // Hz; 0: none
    float lowpass = 0;      // Hz; 0: none
    float lowpassEnd = 0;   // 0: fixed; else an exponential sweep to it
    float band = 0;         // > 0: a band-pass centre instead of the low-pass (Hz)
    float bandEnd = 0;      // 0: fixed
    float q = 1.5f;         // of the band-pass
    float flutterHz = 0;    // > 0: a tremble of the loudness (spray, flapping cloth)
    float flutterDepth = 0;
};

struct Formant {
    float freq = 800;
    float q = 8;
    float gain = 1;
};
using Vowel = std::array<Formant, 3>;

// Vowels by their formants: a as in "father", e as in "bed", i as in "see", o, u as in "boot".
Vowel VowelA();
Vowel VowelE();
Vowel VowelI();
Vowel VowelO();
Vowel VowelU();

struct Voice {
    float start = 0;
    float length = 0.5f;
    float pitch = 220;
    float pitchPeak = 0;    // 0: none; else the pitch at `peakAt` of the note, gliding from and to
    float peakAt = 0.3f;    // fraction of the note
    float pitchEnd = 0;     // 0: as it started
    float gain = 0.5f;
    Env env;
    float vibratoHz = 5.5f;
    float vibratoCents = 30;
    float jitter = 0.01f;   // random wobble of the pitch, a fraction
    float breath = 0.1f;    // noise in the source
    Vowel from = VowelA();
    Vowel to = VowelA();
};

class SynthClip {
public:
    SynthClip(float seconds, std::uint32_t seed, bool loop = false);

    void Add(const Tone& tone);
    void Add(const NoiseBurst& burst);
    void Add(const Voice& voice);
    // A bell: a tone with an inharmonic modulator that dies away (metal, glass, coins).
    void Bell(float start, float freq, float length, float gain, float ratio = 3.5f, float index = 2.0f);
    // A mallet on wood (a marimba's bar): a short, soft modulated tone.
    void Mallet(float start, float freq, float length, float gain);
    // A bubble: a quick upward chirp that dies at once (water, pops).
    void Bubble(float start, float freq, float gain);
    // A hand clap: three quick slaps of band-passed noise.
    void Clap(float start, float gain);
    // A kick drum, a snare and a closed hi-hat.
    void Kick(float start, float gain);
    void Snare(float start, float gain);
    void Hat(float start, float gain, float length = 0.04f);

    Noise& Random() { return m_Noise; }
    float Seconds() const { return m_Seconds; }

    // Scales the clip so its loudest sample is `peak`, softens the first and last milliseconds of
    // a one-shot, and hands the samples over.
    std::vector<float> Finish(float peak);

private:
    void Write(long index, float value);

    float m_Seconds;
    bool m_Loop;
    Noise m_Noise;
    std::vector<float> m_Samples;
};

// Hz of a note: 69 is the A at 440 Hz, 60 middle C.
float Note(int midi);

}  // namespace content::synth
