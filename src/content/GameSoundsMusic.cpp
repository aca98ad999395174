// The music and the loading bar's loop. The music is a sunny eight-bar tune at 120 beats a
// minute (16 seconds, looping): a marimba melody over offbeat chords, a bouncing bass, a light
// beat with hand claps and now and then a bubble, in C major through C, G, A minor and F.
#include "content/GameSoundRecipes.hpp"

namespace content::recipes {

using namespace synth;

namespace {

constexpr float Beat = 0.5f;  // seconds
constexpr float Eighth = Beat / 2;

struct Chord {
    int bass;  // midi
    int tones[3];
};

// One chord a bar: C, G, Am, F, C, G, F, G (the last leads back to the first).
constexpr Chord Bars[8] = {
    {48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}},
    {48, {60, 64, 67}}, {43, {59, 62, 67}}, {41, {57, 60, 65}}, {43, {59, 62, 67}},
};

struct MelodyNote {
    int at;      // eighths from the start
    int length;  // eighths
    int note;    // midi
};

constexpr MelodyNote Melody[] = {
    {0, 2, 76},  {2, 1, 79},  {3, 1, 76},  {4, 2, 72},  {6, 1, 74},  {7, 1, 76},   // C
    {8, 2, 74},  {10, 1, 71}, {11, 1, 74}, {12, 3, 79},                            // G
    {16, 2, 76}, {18, 1, 81}, {19, 1, 79}, {20, 2, 76}, {22, 1, 72}, {23, 1, 74},  // Am
    {24, 2, 72}, {26, 1, 69}, {27, 1, 72}, {28, 3, 77}, {31, 1, 76},               // F
    {32, 2, 76}, {34, 1, 79}, {35, 1, 76}, {36, 2, 84}, {38, 1, 83}, {39, 1, 81},  // C
    {40, 2, 79}, {42, 1, 74}, {43, 1, 79}, {44, 3, 83}, {47, 1, 81},               // G
    {48, 2, 81}, {50, 1, 77}, {51, 1, 81}, {52, 2, 84}, {54, 1, 81}, {55, 1, 77},  // F
    {56, 3, 79}, {59, 1, 74}, {60, 2, 71}, {62, 1, 74},                            // G
};

}  // namespace

void Music(SynthClip& c) {
    for (int bar = 0; bar < 8; ++bar) {
        const float t0 = static_cast<float>(bar) * 4 * Beat;
        const Chord& chord = Bars[bar];
        // Bass: root, root, fifth, octave.
        const int bassNotes[4] = {chord.bass, chord.bass, chord.bass + 7, chord.bass + 12};
        const float bassAt[4] = {0, 1.5f, 2, 3.5f};
        for (int i = 0; i < 4; ++i)
            c.Add(Tone{.start = t0 + bassAt[i] * Beat, .length = 0.4f, .freq = Note(bassNotes[i]), .wave = Wave::Triangle,
                       .gain = 0.35f, .env = {0.004f, 0.18f, 0.3f, 0.05f}, .lowpass = 900});
        // Chords on the offbeats.
        for (int beat = 0; beat < 4; ++beat)
            for (int tone : chord.tones)
                c.Add(Tone{.start = t0 + (static_cast<float>(beat) + 0.5f) * Beat, .length = 0.18f, .freq = Note(tone),
                           .wave = Wave::Square, .gain = 0.045f, .env = {0.003f, 0.08f, 0.2f, 0.04f}, .lowpass = 2200});
        // The beat: kick on one and three (and before four on even bars), claps on two and four,
        // hats on every eighth.
        c.Kick(t0, 0.45f);
        c.Kick(t0 + 2 * Beat, 0.45f);
        if (bar % 2 == 1) c.Kick(t0 + 2.5f * Beat, 0.3f);
        c.Clap(t0 + Beat, 0.18f);
        c.Clap(t0 + 3 * Beat, 0.18f);
        c.Snare(t0 + Beat, 0.08f);
        c.Snare(t0 + 3 * Beat, 0.08f);
        for (int e = 0; e < 8; ++e) c.Hat(t0 + static_cast<float>(e) * Eighth, e % 2 ? 0.07f : 0.045f);
        if (bar == 7) {
            c.Snare(t0 + 3.5f * Beat, 0.1f);
            c.Snare(t0 + 3.75f * Beat, 0.12f);
        }
        // Water now and then.
        if (bar % 2 == 0)
            for (int i = 0; i < 3; ++i)
                c.Bubble(t0 + c.Random().Range(0.5f, 3.5f) * Beat, c.Random().Range(700, 1400), 0.04f);
    }
    for (const MelodyNote& m : Melody) {
        const float at = static_cast<float>(m.at) * Eighth;
        const float length = static_cast<float>(m.length) * Eighth + 0.25f;
        c.Mallet(at, Note(m.note), length, 0.3f);
        c.Add(Tone{.start = at, .length = length, .freq = Note(m.note + 12), .gain = 0.03f, .env = {0.002f, 0.15f, 0, 0.05f}});
    }
}

void LoadingBar(SynthClip& c) {
    // Two seconds of rising bubbles and a soft tick each half second, seamless when looped.
    for (int i = 0; i < 16; ++i)
        c.Bubble(0.125f * static_cast<float>(i), 500 * (1 + 0.12f * static_cast<float>(i % 8)), 0.4f);
    for (int i = 0; i < 4; ++i) c.Mallet(0.5f * static_cast<float>(i), Note(84), 0.3f, 0.15f);
}

}  // namespace content::recipes
