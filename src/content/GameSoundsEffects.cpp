// The game's sound effects, each a few lines of the SoundSynth instruments. Times are seconds
// from the start of the clip; a clip's length is set in the table of GameSounds.cpp.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "content/GameSoundRecipes.hpp"

namespace content::recipes {

using namespace synth;

namespace {

// The coin of every game: a short note and the fourth above it, bright and clean.
void Coin(SynthClip& c, float at, float gain, float transpose = 1) {
    // Both notes are multiplied by the same transpose, so the interval stays a fourth at any
    // pitch: 1.2 gives about 1185 and 1582 Hz. Gain is halved because a square wave carries more
    // power than a sine of equal height.
    c.Add(Tone{.start = at, .length = 0.075f, .freq = 987.77f * transpose, .wave = Wave::Square, .gain = gain * 0.5f,
               .env = {0.001f, 0.2f, 0.6f, 0.005f}, .lowpass = 5000});
    // Starts exactly where the first note's length ends. A whole coin therefore takes 0.075 + 0.36
    // = 0.435 s, the figure to add to a coin's start when checking that it fits its clip.
    c.Add(Tone{.start = at + 0.075f, .length = 0.36f, .freq = 1318.5f * transpose, .wave = Wave::Square,
               .gain = gain * 0.5f, .env = {0.001f, 0.12f, 0, 0.02f}, .lowpass = 5000});
}

// Rubber against rubber: a wobbling tone that drops, over a dull thump.
void Boing(SynthClip& c, float from, float to, float wobbleHz, float gain) {
    // There is no start parameter, so a caller cannot delay a boing within its clip. Callers shape
    // it by the pitch drop and the wobble rate; the wobble's depth is fixed at 90 cents, just
    // under a semitone.
    c.Add(Tone{.length = 0.3f, .freq = from, .freqEnd = to, .wave = Wave::Sine, .gain = gain,
               .env = {0.002f, 0.1f, 0, 0.03f}, .vibratoHz = wobbleHz, .vibratoCents = 90});
    // The thump keeps its own pitches whatever the caller passes; only its gain follows, so the
    // rubber tone and the impact stay in balance.
    c.Add(Tone{.length = 0.15f, .freq = 95, .freqEnd = 50, .gain = gain * 0.9f, .env = {0.001f, 0.05f, 0, 0.02f}});
    c.Add(NoiseBurst{.length = 0.05f, .gain = gain * 0.35f, .env = {0.0005f, 0.012f, 0, 0.005f}, .lowpass = 900});
}

// Water hit by something falling: a wash of noise closing down, a low thud, droplets after.
void Splash(SynthClip& c, float at, float size, int droplets, float spread) {
    // Size stretches the wash and opens its filter: 0.1 gives 0.37 s starting at 4300 Hz, 1.0
    // gives a full second starting at 7000 Hz. Both close down to 500 Hz, which makes the water
    // seem to settle.
    c.Add(NoiseBurst{.start = at, .length = 0.3f + 0.7f * size, .gain = 0.9f, .env = {0.002f, 0.08f + 0.18f * size, 0, 0.05f},
                     .lowpass = 4000 + 3000 * size, .lowpassEnd = 500});
    // A second, narrower wash 0.02 s later gives the splash some body. It is over before the first
    // one for any size from zero up.
    c.Add(NoiseBurst{.start = at + 0.02f, .length = 0.2f + 0.4f * size, .gain = 0.45f, .env = {0.004f, 0.1f * (1 + size), 0, 0.05f},
                     .band = 1500, .bandEnd = 400, .q = 1.2f});
    // The thud gains weight with size, from 0.43 at size 0.1 to 0.7 at size 1, while the wash
    // stays at 0.9, so small splashes sound lighter rather than just shorter.
    c.Add(Tone{.start = at, .length = 0.15f + 0.25f * size, .freq = 100, .freqEnd = 42, .gain = 0.4f + 0.3f * size,
               .env = {0.002f, 0.05f + 0.07f * size, 0, 0.03f}});
    // Droplets start at least 0.05 s after the hit and at most spread seconds later than that.
    // Zero droplets leaves just the wash and the thud.
    for (int i = 0; i < droplets; ++i)
        c.Bubble(at + 0.05f + c.Random().Range(0, spread), c.Random().Range(550, 1600), c.Random().Range(0.12f, 0.3f));
}

// Air rushing past: noise through a band that sweeps.
void Whoosh(SynthClip& c, float at, float length, float from, float to, float gain) {
    // The envelope's times are shares of the length, 0.4 + 0.25 + 0.35 = 1, so the shape fills the
    // whoosh exactly and stretches with it: 0.5 s gives 0.2, 0.125 and 0.175 s.
    c.Add(NoiseBurst{.start = at, .length = length, .gain = gain, .env = {length * 0.4f, length * 0.25f, 0, length * 0.35f},
                     .band = from, .bandEnd = to, .q = 1.4f});
}

// Tiny glittering bells at random times.
void Sparkle(SynthClip& c, float at, float spread, int count, float gain, float low = 2500, float high = 6000) {
    // The last bell may start at at + spread and then lasts 0.35 s. In Win that is 0.5 + 0.6 +
    // 0.35 = 1.45 s, inside its 1.8 s clip.
    for (int i = 0; i < count; ++i)
        c.Bell(at + c.Random().Range(0, spread), c.Random().Range(low, high), 0.35f, gain * c.Random().Range(0.5f, 1.0f),
               2.76f, 1.2f);
}

// Bright notes one after another.
void Arpeggio(SynthClip& c, float at, float step, std::initializer_list<int> notes, float length, float gain) {
    // The step sets when notes start and the length how long each rings, so they overlap whenever
    // length exceeds step. The end is at + (notes - 1) * step + length: Revive's seven notes end
    // at 0.6 + 0.6 = 1.2 s.
    float t = at;
    for (int n : notes) {
        c.Bell(t, Note(n), length, gain, 2.0f, 0.8f);
        t += step;
    }
}

// A brassy note: a saw through a soft filter, swelling in.
void Brass(SynthClip& c, float at, float length, int note, float gain, float vibrato = 0) {
    // The envelope's last time is capped at 30% of the note, because a fixed 0.08 s would take up
    // nearly all of a short one: 0.09 s gets 0.027 s, while 1.1 s gets the full 0.08 s. With the
    // default vibrato of 0 cents the 5.5 Hz rate has nothing to move.
    c.Add(Tone{.start = at, .length = length, .freq = Note(note), .wave = Wave::Saw, .gain = gain,
               .env = {0.02f, 0.4f, 0.7f, std::min(0.08f, length * 0.3f)}, .vibratoHz = 5.5f,
               .vibratoCents = vibrato, .lowpass = 2200});
}

void Cymbal(SynthClip& c, float at, float length, float gain) {
    // Noise with everything below 4500 Hz taken out leaves only the hiss of metal; the fade is
    // tied to the length, so a longer cymbal also dies away more slowly.
    c.Add(NoiseBurst{.start = at, .length = length, .gain = gain, .env = {0.001f, length * 0.4f, 0, 0.05f}, .highpass = 4500});
}

void Crackle(SynthClip& c, float at, float spread, int count, float gain) {
    for (int i = 0; i < count; ++i) {
        // Drawn once and kept, because the length and the fade must come from the same number; two
        // separate draws could give a short click a long fade.
        const float len = c.Random().Range(0.006f, 0.025f);
        // Draws inside the braces run in field order. Adding or removing one here shifts the
        // random numbers for everything the recipe draws afterwards, so the whole clip changes
        // slightly.
        c.Add(NoiseBurst{.start = at + c.Random().Range(0, spread), .length = len, .gain = gain * c.Random().Range(0.4f, 1.0f),
                         .env = {0.0005f, len * 0.3f, 0, 0.002f}, .highpass = 2500});
    }
}

}  // namespace

// ---- buttons, cards, packs and the shop ---------------------------------------------------

void ButtonClick(SynthClip& c) {
    // The falling tone gives the click its pitch, and the much shorter noise burst on top gives it
    // a hard edge. Both end well inside the clip's 0.06 s.
    c.Add(Tone{.length = 0.045f, .freq = 1500, .freqEnd = 900, .gain = 0.5f, .env = {0.001f, 0.012f, 0, 0.005f}});
    c.Add(NoiseBurst{.length = 0.012f, .gain = 0.3f, .env = {0.0005f, 0.003f, 0, 0.002f}, .band = 4000, .q = 1});
}

void Pop(SynthClip& c) {
    // The pitch rises two octaves, 350 to 1400 Hz, where ButtonClick falls; that keeps the two
    // short sounds apart.
    c.Add(Tone{.length = 0.1f, .freq = 350, .freqEnd = 1400, .glide = 0.05f, .gain = 0.6f, .env = {0.001f, 0.03f, 0, 0.01f}});
    c.Bubble(0.012f, 900, 0.3f);
}

void MovementSwoosh(SynthClip& c) {
    Whoosh(c, 0, 0.38f, 450, 3200, 0.7f);
}

void PackReveal(SynthClip& c) {
    // The whoosh lasts until 0.5 s and the hit comes at 0.45 s, so the burst lands while the air
    // is still moving and no gap opens between them.
    Whoosh(c, 0, 0.5f, 300, 4000, 0.6f);
    c.Add(Tone{.start = 0.45f, .length = 0.55f, .freq = 110, .freqEnd = 55, .gain = 0.5f, .env = {0.002f, 0.18f, 0, 0.05f}});
    // Steps of 0.03 s are so small that the four bells, at 0.45 to 0.54 s, are heard almost as one
    // rolled chord.
    Arpeggio(c, 0.45f, 0.03f, {84, 88, 91, 96}, 0.7f, 0.3f);
    Sparkle(c, 0.5f, 0.55f, 12, 0.12f);
}

void CardReveal(SynthClip& c) {
    // A thin layer of high noise lies under the bells, which start at 0, 0.06, 0.12 and 0.18 s;
    // the last one ends at 0.68 s of the 0.8 s clip.
    c.Add(NoiseBurst{.length = 0.6f, .gain = 0.25f, .env = {0.05f, 0.2f, 0, 0.1f}, .highpass = 6000});
    Arpeggio(c, 0, 0.06f, {88, 92, 95, 100}, 0.5f, 0.3f);
}

void CardPlace(SynthClip& c) {
    c.Add(Tone{.length = 0.12f, .freq = 180, .freqEnd = 120, .gain = 0.7f, .env = {0.001f, 0.03f, 0, 0.01f}});
    c.Add(NoiseBurst{.length = 0.04f, .gain = 0.5f, .env = {0.0005f, 0.01f, 0, 0.005f}, .lowpass = 2000});
}

void UpgradeSparkle(SynthClip& c) {
    float t = 0;
    // Five notes at 0.07 s steps start at 0 to 0.28 s, so the sixth is due at 0.35 s. The bell and
    // the sparkle below have that time written out; a new step means moving them too.
    for (int n : {72, 76, 79, 84, 88}) {
        c.Add(Tone{.start = t, .length = 0.25f, .freq = Note(n), .wave = Wave::Square, .gain = 0.2f,
                   .env = {0.002f, 0.1f, 0, 0.03f}, .lowpass = 3000});
        t += 0.07f;
    }
    c.Bell(0.35f, Note(96), 0.6f, 0.35f, 2.0f, 0.8f);
    Sparkle(c, 0.35f, 0.4f, 8, 0.12f);
}

void UpgradeDone(SynthClip& c) {
    // Slides up two octaves and ends at 0.32 s, just after the first bell enters at 0.3 s, so the
    // rise runs into its answer.
    c.Add(Tone{.length = 0.32f, .freq = 400, .freqEnd = 1600, .wave = Wave::Triangle, .gain = 0.35f, .env = {0.01f, 0.3f, 0.5f, 0.04f}});
    c.Bell(0.3f, Note(91), 0.5f, 0.35f, 2.0f, 0.8f);
    c.Bell(0.4f, Note(98), 0.5f, 0.3f, 2.0f, 0.8f);
}

void OfferBuy(SynthClip& c) {
    c.Add(NoiseBurst{.length = 0.03f, .gain = 0.5f, .env = {0.0005f, 0.008f, 0, 0.004f}, .band = 2500, .q = 1});
    c.Bell(0.02f, 1760, 0.5f, 0.4f, 3.5f, 1.5f);
    c.Bell(0.09f, 2217.5f, 0.6f, 0.4f, 3.5f, 1.5f);
    // Coins start every 0.07 s, the last at 0.43 s, and with 0.435 s each the run ends at 0.865 s
    // of the 0.9 s clip. A sixth coin would need a longer clip. The random transpose keeps them
    // from sounding like one coin repeated.
    for (int i = 0; i < 5; ++i) Coin(c, 0.15f + 0.07f * static_cast<float>(i), 0.25f, c.Random().Range(0.95f, 1.3f));
}

void OfferPopUp(SynthClip& c) {
    // Shares the Pop recipe, so any change to Pop also changes this offer sound.
    Pop(c);
    c.Bell(0.05f, 1760, 0.42f, 0.35f, 2.0f, 0.7f);
}

void PassiveClaim(SynthClip& c) {
    // The latest coin can start at 0.55 s and ends at 0.985 s, just inside the 1 s clip; widening
    // the range needs a longer clip.
    for (int i = 0; i < 8; ++i) Coin(c, c.Random().Range(0, 0.55f), 0.3f, c.Random().Range(0.9f, 1.25f));
}

// ---- the race's effects by type -------------------------------------------------------------

void BumpBotSide(SynthClip& c) {
    // The three bumps differ just in the figures given to Boing. This one sits in the middle:
    // bumping a bot from behind is lower and slower, and the player's own bump is the highest with
    // the fastest wobble.
    Boing(c, 230, 130, 18, 0.6f);
}

void BumpBotBack(SynthClip& c) {
    Boing(c, 170, 100, 14, 0.6f);
}

void BumpPlayerBack(SynthClip& c) {
    Boing(c, 330, 180, 22, 0.55f);
}

void BumpBox(SynthClip& c) {
    // Two steady tones about 1.54 apart in pitch, with no slide, sound like a knock on a hollow
    // body instead of the rubber of Boing.
    c.Add(Tone{.length = 0.18f, .freq = 240, .gain = 0.6f, .env = {0.001f, 0.04f, 0, 0.02f}});
    c.Add(Tone{.length = 0.12f, .freq = 370, .gain = 0.3f, .env = {0.001f, 0.03f, 0, 0.02f}});
    c.Add(NoiseBurst{.length = 0.05f, .gain = 0.5f, .env = {0.0005f, 0.012f, 0, 0.005f}, .band = 1200, .q = 2});
}

void JumpOffTube(SynthClip& c) {
    Whoosh(c, 0, 0.4f, 400, 2600, 0.6f);
    c.Add(Tone{.length = 0.25f, .freq = 180, .freqEnd = 520, .wave = Wave::Triangle, .gain = 0.3f, .env = {0.005f, 0.1f, 0, 0.04f}});
}

void LandOnTube(SynthClip& c) {
    // At size 0.1 the wash lasts 0.37 s, and the three droplets start between 0.05 and 0.17 s, so
    // it is a light slap rather than a dive.
    Splash(c, 0, 0.1f, 3, 0.12f);
}

void BoosterPick(SynthClip& c) {
    c.Add(Tone{.length = 0.22f, .freq = 250, .freqEnd = 1800, .glide = 0.2f, .wave = Wave::Square, .gain = 0.35f,
               .env = {0.002f, 0.3f, 0.8f, 0.03f}, .lowpass = 4000});
    c.Add(NoiseBurst{.length = 0.25f, .gain = 0.2f, .env = {0.05f, 0.1f, 0, 0.05f}, .band = 1000, .bandEnd = 5000});
    // Enters at 0.18 s, while the rising tone still has 0.04 s to go, so the bell caps the rise
    // without a break.
    c.Bell(0.18f, Note(96), 0.3f, 0.3f, 2.0f, 0.8f);
}

void WaterJet(SynthClip& c) {
    // The band stays put; the movement comes from the flutter, 28 times a second, which makes
    // steady noise spray and sputter.
    c.Add(NoiseBurst{.length = 0.75f, .gain = 0.7f, .env = {0.03f, 0.25f, 0.3f, 0.2f}, .band = 3500, .q = 0.6f,
                     .flutterHz = 28, .flutterDepth = 0.5f});
    for (int i = 0; i < 4; ++i) c.Bubble(c.Random().Range(0.05f, 0.5f), c.Random().Range(500, 1100), 0.15f);
}

void FinishSplash(SynthClip& c) {
    // The droplets may start as late as 1.25 s, after the one-second wash is over, so the splash
    // ends in scattered drips.
    Splash(c, 0, 1.0f, 16, 1.2f);
}

void Die(SynthClip& c) {
    // This tone and the next fall by the same ratio, 1400 to 250 and 700 to 125 Hz, so the quieter
    // one stays an octave below all the way down. Change their pitches together.
    c.Add(Tone{.length = 0.9f, .freq = 1400, .freqEnd = 250, .gain = 0.45f, .env = {0.01f, 0.5f, 0.6f, 0.15f},
               .vibratoHz = 7, .vibratoCents = 40});
    c.Add(Tone{.length = 0.9f, .freq = 700, .freqEnd = 125, .wave = Wave::Triangle, .gain = 0.12f, .env = {0.01f, 0.5f, 0.6f, 0.15f}});
    // Lands at 0.85 s, shortly before the falling tones end at 0.9 s, so the fall is heard to end
    // in the water.
    Splash(c, 0.85f, 0.15f, 2, 0.1f);
}

void GliderPickup(SynthClip& c) {
    Whoosh(c, 0, 0.3f, 600, 3000, 0.5f);
    Arpeggio(c, 0.1f, 0.06f, {84, 91, 96}, 0.4f, 0.3f);
}

void Revive(SynthClip& c) {
    c.Add(NoiseBurst{.length = 1.1f, .gain = 0.18f, .env = {0.6f, 0.3f, 0, 0.3f}, .highpass = 4000});
    Arpeggio(c, 0, 0.1f, {72, 76, 79, 84, 88, 91, 96}, 0.6f, 0.25f);
    // Two quiet low notes hold for 1.2 s, the moment the last bell of the arpeggio stops ringing,
    // so the chord carries the climb to its end.
    for (int n : {60, 67})
        c.Add(Tone{.length = 1.2f, .freq = Note(n), .wave = Wave::Saw, .gain = 0.1f, .env = {0.3f, 0.4f, 0.5f, 0.4f}, .lowpass = 1200});
}

void FallOnGround(SynthClip& c) {
    c.Add(Tone{.length = 0.5f, .freq = 80, .freqEnd = 35, .gain = 0.9f, .env = {0.001f, 0.15f, 0, 0.05f}});
    c.Add(NoiseBurst{.length = 0.2f, .gain = 0.5f, .env = {0.001f, 0.05f, 0, 0.02f}, .lowpass = 900});
    // The saw tone comes in 0.05 s after the thump, so the impact is heard first and the groan as
    // its result.
    c.Add(Tone{.start = 0.05f, .length = 0.5f, .freq = 220, .freqEnd = 90, .wave = Wave::Saw, .gain = 0.25f,
               .env = {0.01f, 0.2f, 0, 0.05f}, .lowpass = 900});
}

void GliderJump(SynthClip& c) {
    // A fixed band chopped deeply 14 times a second sounds like cloth flapping; the quieter whoosh
    // below adds the forward rush.
    c.Add(NoiseBurst{.length = 0.45f, .gain = 0.6f, .env = {0.02f, 0.2f, 0, 0.1f}, .band = 700, .q = 1,
                     .flutterHz = 14, .flutterDepth = 0.8f});
    Whoosh(c, 0.05f, 0.35f, 500, 2000, 0.35f);
}

void FloatieLand(SynthClip& c) {
    c.Add(Tone{.length = 0.25f, .freq = 300, .freqEnd = 180, .wave = Wave::Triangle, .gain = 0.5f,
               .env = {0.002f, 0.08f, 0, 0.03f}, .vibratoHz = 25, .vibratoCents = 100});
    c.Add(NoiseBurst{.length = 0.12f, .gain = 0.35f, .env = {0.001f, 0.04f, 0, 0.02f}, .lowpass = 3000, .lowpassEnd = 800});
}

// ---- leaderboards ---------------------------------------------------------------------------

void LeaderboardOne(SynthClip& c) {
    // The second bell is a fifth above the first and starts at 0.12 s while the first still rings,
    // so the two sound together.
    c.Bell(0, 1568, 0.6f, 0.4f, 2.0f, 0.9f);
    c.Bell(0.12f, 2349.3f, 0.75f, 0.4f, 2.0f, 0.9f);
    Sparkle(c, 0.15f, 0.5f, 6, 0.1f);
}

void LeaderboardSwitch(SynthClip& c) {
    c.Add(Tone{.length = 0.05f, .freq = 2000, .freqEnd = 1500, .gain = 0.4f, .env = {0.001f, 0.015f, 0, 0.005f}});
    c.Add(NoiseBurst{.length = 0.02f, .gain = 0.25f, .env = {0.0005f, 0.006f, 0, 0.003f}, .band = 3000, .q = 1.5f});
}

void LeaderboardEmpty(SynthClip& c) {
    // Falls by a fourth, 440 to 330 Hz, and has no bright layer, which keeps it modest beside
    // LeaderboardOne.
    c.Add(Tone{.length = 0.2f, .freq = 440, .freqEnd = 330, .gain = 0.4f, .env = {0.005f, 0.08f, 0, 0.03f}});
}

// ---- power-ups --------------------------------------------------------------------------------

void Freeze(SynthClip& c) {
    c.Add(NoiseBurst{.length = 1.0f, .gain = 0.25f, .env = {0.01f, 0.4f, 0, 0.2f}, .highpass = 5000});
    c.Add(Tone{.length = 0.3f, .freq = 300, .freqEnd = 150, .gain = 0.3f, .env = {0.002f, 0.1f, 0, 0.05f}});
    // A bell starts by 0.6 s and lasts 0.6 s, so the tinkling is over by 1.2 s of the 1.3 s clip.
    for (int i = 0; i < 8; ++i)
        c.Bell(c.Random().Range(0, 0.6f), c.Random().Range(2500, 6000), 0.6f, 0.2f, 2.76f, 1.5f);
    Crackle(c, 0, 0.4f, 6, 0.35f);
}

void RubberDuck(SynthClip& c) {
    // Two quacks of 0.18 s start 0.22 s apart, leaving 0.04 s of silence between them; without
    // that gap they would run into one. Vibrato is off so that they stay squeaky rather than sung.
    for (float at : {0.0f, 0.22f})
        c.Add(Voice{.start = at, .length = 0.18f, .pitch = 900, .pitchPeak = 1100, .peakAt = 0.3f, .pitchEnd = 800,
                    .gain = 0.6f, .env = {0.01f, 0.3f, 0.7f, 0.04f}, .vibratoCents = 0, .breath = 0.3f,
                    .from = VowelE(), .to = VowelA()});
}

void Shield(SynthClip& c) {
    // Each pair climbs one octave, so the three voices keep their spacing while they rise and the
    // chord changes only in height.
    for (auto [from, to] : {std::pair{130.8f, 261.6f}, std::pair{196.0f, 392.0f}, std::pair{261.6f, 523.3f}})
        c.Add(Tone{.length = 1.0f, .freq = from, .freqEnd = to, .glide = 0.8f, .wave = Wave::Saw, .gain = 0.16f,
                   .env = {0.3f, 0.5f, 0.7f, 0.25f}, .lowpass = 2500});
    c.Add(NoiseBurst{.length = 0.8f, .gain = 0.3f, .env = {0.3f, 0.3f, 0, 0.2f}, .band = 200, .bandEnd = 1500});
    // Strikes near the end of the 0.8 s climb and marks the shield as complete; it ends at 1.08 s
    // of a 1.1 s clip.
    c.Bell(0.78f, Note(84), 0.3f, 0.3f, 2.0f, 0.8f);
}

void RouletteClick(SynthClip& c) {
    // Over in 0.02 s, so clicks that follow each other closely still come across as separate
    // ticks.
    c.Add(Tone{.length = 0.02f, .freq = 2400, .gain = 0.5f, .env = {0.0005f, 0.006f, 0, 0.003f}});
    c.Add(NoiseBurst{.length = 0.012f, .gain = 0.35f, .env = {0.0005f, 0.003f, 0, 0.002f}, .band = 5000, .q = 2});
}

void DuckHit(SynthClip& c) {
    // The quack runs to 0.15 s, the thud starts at 0.1 s and the splash at 0.12 s; the overlap
    // makes three layers read as a single hit.
    c.Add(Voice{.length = 0.15f, .pitch = 1000, .pitchEnd = 700, .gain = 0.5f, .env = {0.005f, 0.3f, 0.6f, 0.03f},
                .vibratoCents = 0, .breath = 0.3f, .from = VowelE(), .to = VowelA()});
    c.Add(Tone{.start = 0.1f, .length = 0.2f, .freq = 300, .freqEnd = 150, .gain = 0.5f, .env = {0.001f, 0.06f, 0, 0.02f}});
    Splash(c, 0.12f, 0.1f, 3, 0.2f);
}

void ElectricOn(SynthClip& c) {
    // A vibrato of 50 Hz is too fast to be heard as a wobble; the ear takes it as roughness, which
    // turns a plain square wave into an electric hum.
    c.Add(Tone{.length = 1.0f, .freq = 110, .wave = Wave::Square, .gain = 0.3f, .env = {0.2f, 0.4f, 0.7f, 0.2f},
               .vibratoHz = 50, .vibratoCents = 60, .lowpass = 3000});
    c.Add(Tone{.length = 0.9f, .freq = 400, .freqEnd = 2400, .gain = 0.15f, .env = {0.1f, 0.5f, 0.6f, 0.2f}});
    // The crackles may start up to 0.95 s and last at most 0.025 s, so they cover the hum's whole
    // second.
    Crackle(c, 0.1f, 0.85f, 14, 0.4f);
}

void Electrocuted(SynthClip& c) {
    // A modulation ratio that is not a whole number puts the added partials out of tune with the
    // note, hence the harsh zap rather than a musical tone.
    c.Add(Tone{.length = 0.35f, .freq = 1800, .freqEnd = 200, .gain = 0.5f, .env = {0.001f, 0.15f, 0, 0.05f},
               .fmRatio = 1.41f, .fmIndex = 6, .fmDecay = 0.2f});
    c.Add(Tone{.length = 0.3f, .freq = 90, .wave = Wave::Square, .gain = 0.2f, .env = {0.001f, 0.15f, 0, 0.05f}, .lowpass = 2000});
    Crackle(c, 0, 0.35f, 8, 0.45f);
}

void SpeedBoostPickup(SynthClip& c) {
    c.Add(Tone{.length = 0.2f, .freq = 300, .freqEnd = 2000, .glide = 0.18f, .wave = Wave::Square, .gain = 0.3f,
               .env = {0.002f, 0.3f, 0.8f, 0.03f}, .lowpass = 5000});
    // Two bells on the tail of the rise set this apart from BoosterPick, which has one; the second
    // ends at 0.49 s, just inside the 0.5 s clip.
    c.Bell(0.15f, Note(88), 0.3f, 0.3f, 2.0f, 0.8f);
    c.Bell(0.21f, Note(95), 0.28f, 0.3f, 2.0f, 0.8f);
}

void SpeedBoostActive(SynthClip& c) {
    // The noise is exactly as long as the clip, 1.8 s, so the rush covers it whole. A longer clip
    // in the table would leave silence at the end unless this grows too.
    c.Add(NoiseBurst{.length = 1.8f, .gain = 0.7f, .env = {0.1f, 0.8f, 0.6f, 0.5f}, .band = 800, .bandEnd = 2500, .q = 0.8f,
                     .flutterHz = 6, .flutterDepth = 0.3f});
    c.Add(Tone{.length = 1.7f, .freq = 90, .freqEnd = 140, .wave = Wave::Saw, .gain = 0.2f, .env = {0.1f, 0.8f, 0.6f, 0.5f}, .lowpass = 600});
}

// ---- racers' voices -----------------------------------------------------------------------

void TouchFromBehind1(SynthClip& c) {  // "hey!"
    c.Add(Voice{.length = 0.3f, .pitch = 260, .pitchPeak = 330, .peakAt = 0.3f, .pitchEnd = 230, .gain = 0.6f,
                .env = {0.02f, 0.3f, 0.6f, 0.06f}, .from = VowelE(), .to = VowelI()});
}

void TouchFromBehind2(SynthClip& c) {  // "whoa"
    c.Add(Voice{.length = 0.42f, .pitch = 220, .pitchPeak = 280, .peakAt = 0.35f, .pitchEnd = 180, .gain = 0.6f,
                .env = {0.04f, 0.3f, 0.6f, 0.08f}, .from = VowelU(), .to = VowelA()});
}

void TouchFromBehind3(SynthClip& c) {  // "oops"
    // The vowels cover only the "oo"; the consonants are the noise burst below, which starts 0.02
    // s before the voice ends so that the word does not fall apart.
    c.Add(Voice{.length = 0.22f, .pitch = 310, .pitchEnd = 240, .gain = 0.6f, .env = {0.015f, 0.2f, 0.5f, 0.04f},
                .from = VowelU(), .to = VowelO()});
    c.Add(NoiseBurst{.start = 0.2f, .length = 0.08f, .gain = 0.25f, .env = {0.005f, 0.03f, 0, 0.02f}, .highpass = 5000});
}

void HitBehind1(SynthClip& c) {  // "oof"
    // The falling pitch and extra breath suggest air knocked out of the racer, and the low thump
    // below supplies the blow itself.
    c.Add(Voice{.length = 0.24f, .pitch = 180, .pitchEnd = 135, .gain = 0.6f, .env = {0.01f, 0.2f, 0.4f, 0.05f},
                .breath = 0.25f, .from = VowelU(), .to = VowelO()});
    c.Add(Tone{.length = 0.15f, .freq = 95, .freqEnd = 50, .gain = 0.5f, .env = {0.001f, 0.05f, 0, 0.02f}});
}

void HitBehind2(SynthClip& c) {  // "uh!"
    c.Add(Voice{.length = 0.2f, .pitch = 205, .pitchEnd = 160, .gain = 0.6f, .env = {0.008f, 0.15f, 0.4f, 0.04f},
                .breath = 0.2f, .from = VowelA(), .to = VowelU()});
    // The boing is quieter than in the bump effects, 0.35 against 0.55 or 0.6, so that the voice
    // stays in front.
    Boing(c, 200, 120, 16, 0.35f);
}

void Scream1(SynthClip& c) {
    // The three screams are meant to be told apart by pitch, length and vowels: the second is the
    // highest and shortest, the third the lowest and longest. Jitter and breath roughen each so it
    // does not sound sung.
    c.Add(Voice{.length = 1.0f, .pitch = 520, .pitchPeak = 760, .peakAt = 0.25f, .pitchEnd = 330, .gain = 0.6f,
                .env = {0.03f, 0.6f, 0.7f, 0.15f}, .vibratoHz = 6.5f, .vibratoCents = 60, .jitter = 0.03f,
                .breath = 0.15f, .from = VowelA(), .to = VowelO()});
}

void Scream2(SynthClip& c) {
    c.Add(Voice{.length = 0.9f, .pitch = 600, .pitchPeak = 880, .peakAt = 0.2f, .pitchEnd = 380, .gain = 0.6f,
                .env = {0.02f, 0.5f, 0.7f, 0.15f}, .vibratoHz = 7, .vibratoCents = 70, .jitter = 0.03f,
                .breath = 0.15f, .from = VowelE(), .to = VowelA()});
}

void Scream3(SynthClip& c) {
    c.Add(Voice{.length = 1.1f, .pitch = 300, .pitchPeak = 430, .peakAt = 0.3f, .pitchEnd = 190, .gain = 0.6f,
                .env = {0.04f, 0.6f, 0.7f, 0.18f}, .vibratoHz = 6, .vibratoCents = 50, .jitter = 0.04f,
                .breath = 0.18f, .from = VowelA(), .to = VowelU()});
}

void IceBreak1(SynthClip& c) {
    // The first crack starts at 0 so the break is heard at once; the bells, which stand for
    // falling shards, begin no earlier than 0.05 s.
    for (float at : {0.0f, 0.05f, 0.11f})
        c.Add(NoiseBurst{.start = at, .length = 0.06f, .gain = 0.9f, .env = {0.0005f, 0.015f, 0, 0.01f}, .highpass = 2500});
    c.Add(NoiseBurst{.length = 0.3f, .gain = 0.45f, .env = {0.002f, 0.1f, 0, 0.05f}, .band = 1200, .bandEnd = 600});
    for (int i = 0; i < 10; ++i)
        c.Bell(c.Random().Range(0.05f, 0.55f), c.Random().Range(3000, 7000), 0.3f, 0.15f, 2.76f, 1.2f);
}

void IceBreak2(SynthClip& c) {
    // Four cracks with widening gaps of 0.03, 0.05 and 0.08 s, over a lower band and fewer shards
    // than IceBreak1, make this variant sound like thicker ice.
    for (float at : {0.0f, 0.03f, 0.08f, 0.16f})
        c.Add(NoiseBurst{.start = at, .length = 0.05f, .gain = 0.8f, .env = {0.0005f, 0.012f, 0, 0.01f}, .highpass = 3000});
    c.Add(NoiseBurst{.length = 0.35f, .gain = 0.4f, .env = {0.002f, 0.12f, 0, 0.05f}, .band = 900, .bandEnd = 450});
    for (int i = 0; i < 7; ++i)
        c.Bell(c.Random().Range(0.05f, 0.5f), c.Random().Range(2500, 6000), 0.3f, 0.15f, 2.76f, 1.2f);
}

// ---- start, finish and rewards --------------------------------------------------------------

void Countdown(SynthClip& c) {
    // Two layers share one pitch: the square wave gives the beep its edge and the second layer
    // fills out its body.
    c.Add(Tone{.length = 0.18f, .freq = 880, .wave = Wave::Square, .gain = 0.3f, .env = {0.002f, 0.2f, 0.8f, 0.03f}, .lowpass = 3000});
    c.Add(Tone{.length = 0.18f, .freq = 880, .gain = 0.35f, .env = {0.002f, 0.2f, 0.8f, 0.03f}});
}

void CountdownGo(SynthClip& c) {
    // The top tone is an octave above the countdown's 880 Hz and 880 itself stays at the bottom,
    // so this is heard as the answer to those beeps. It also lasts three times as long.
    c.Add(Tone{.length = 0.55f, .freq = 1760, .wave = Wave::Square, .gain = 0.25f, .env = {0.002f, 0.3f, 0.6f, 0.15f}, .lowpass = 4000});
    c.Add(Tone{.length = 0.55f, .freq = 1318.5f, .gain = 0.3f, .env = {0.002f, 0.3f, 0.6f, 0.15f}});
    c.Add(Tone{.length = 0.55f, .freq = 880, .gain = 0.2f, .env = {0.002f, 0.3f, 0.6f, 0.15f}});
}

void Win(SynthClip& c) {
    c.Kick(0, 0.4f);
    // Three notes of 0.14 s start 0.15 s apart, leaving a tiny gap that keeps them separate. The
    // held chord, second kick and cymbal all share 0.45 s, the next beat, and must move together.
    Brass(c, 0, 0.14f, 72, 0.3f);
    Brass(c, 0.15f, 0.14f, 76, 0.3f);
    Brass(c, 0.3f, 0.14f, 79, 0.3f);
    // The melody's top note has twice the gain of the two chord notes below and is the one with
    // vibrato, so it stays on top.
    Brass(c, 0.45f, 1.1f, 84, 0.3f, 30);
    Brass(c, 0.45f, 1.1f, 76, 0.15f);
    Brass(c, 0.45f, 1.1f, 79, 0.15f);
    c.Kick(0.45f, 0.5f);
    Cymbal(c, 0.45f, 0.7f, 0.1f);
    Sparkle(c, 0.5f, 0.6f, 8, 0.12f);
}

void Lose(SynthClip& c) {
    // "Wah, wah, wah, waaah": a muted horn going down, the last note wobbling.
    const int notes[] = {67, 66, 65, 64};
    // Notes start every 0.4 s and the first three last 0.36 s, so each "wah" is cut off before the
    // next.
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float at = 0.4f * static_cast<float>(i);
        // Half the note's frequency puts the horn an octave down. Just the last note gets an end
        // pitch, 0.47 / 0.5 = 94% of its start or about a semitone lower, along with the vibrato
        // and a slower fade. Opening from one vowel to the other makes the "wah".
        c.Add(Voice{.start = at, .length = last ? 0.9f : 0.36f, .pitch = Note(notes[i]) * 0.5f, .pitchEnd = last ? Note(notes[i]) * 0.47f : 0,
                    .gain = 0.6f, .env = {0.03f, 0.4f, 0.7f, last ? 0.25f : 0.06f}, .vibratoHz = last ? 5.0f : 0.0f,
                    .vibratoCents = last ? 45.0f : 0.0f, .jitter = 0.004f, .breath = 0.05f, .from = VowelU(), .to = VowelA()});
    }
}

void Claps(SynthClip& c) {
    // 48 claps over 1.6 s average 30 a second, dense enough to pass for a crowd; random times and
    // strengths hide any rhythm. The clip's remaining 0.2 s is for the last clap to fade.
    for (int i = 0; i < 48; ++i) c.Clap(c.Random().Range(0, 1.6f), c.Random().Range(0.3f, 0.6f));
}

void Cheers(SynthClip& c) {
    c.Add(NoiseBurst{.length = 2.5f, .gain = 0.06f, .env = {0.3f, 1.0f, 0.4f, 0.8f}, .band = 700, .q = 0.8f,
                     .flutterHz = 3, .flutterDepth = 0.4f});
    // Starts and ends are paired by index, so each voice slides along one of three fixed vowel
    // pairs. The two arrays and the 3 given to Below must keep the same size, or an index would
    // run past the end.
    const Vowel starts[] = {VowelE(), VowelU(), VowelI()};
    const Vowel ends[] = {VowelA(), VowelO(), VowelA()};
    for (int i = 0; i < 14; ++i) {
        // Drawn once because the peak and the end are taken from it: 400 Hz rises to 500 and sinks
        // to 340. Every voice thus has the same contour at its own height.
        const float pitch = c.Random().Range(220, 480);
        const int kind = c.Random().Below(3);
        // A voice starts by 0.4 s and lasts 2 s at most, so the whole crowd is done by 2.4 s of
        // the 2.6 s clip.
        c.Add(Voice{.start = c.Random().Range(0, 0.4f), .length = c.Random().Range(1.2f, 2.0f), .pitch = pitch,
                    .pitchPeak = pitch * 1.25f, .peakAt = 0.3f, .pitchEnd = pitch * 0.85f,
                    .gain = c.Random().Range(0.25f, 0.4f), .env = {0.08f, 0.8f, 0.5f, 0.3f},
                    .vibratoHz = c.Random().Range(5, 7), .vibratoCents = 40, .jitter = 0.02f, .breath = 0.1f,
                    .from = starts[kind], .to = ends[kind]});
    }
}

void BannerFirst(SynthClip& c) {
    const float step = 0.1f;
    int i = 0;
    // Pickup notes at 0, 0.1, 0.2 and 0.3 s; the last ends at 0.39 s, a breath before the chord at
    // 0.42 s.
    for (int n : {67, 72, 76, 79}) Brass(c, step * static_cast<float>(i++), 0.09f, n, 0.28f);
    // Only the top note, 84, gets the double gain and the vibrato; it is the tune and the others
    // are its backing.
    for (int n : {72, 76, 79, 84}) Brass(c, 0.42f, 1.3f, n, n == 84 ? 0.28f : 0.14f, n == 84 ? 30.0f : 0.0f);
    c.Kick(0.42f, 0.5f);
    Cymbal(c, 0.42f, 0.9f, 0.12f);
    Sparkle(c, 0.45f, 1.0f, 14, 0.12f);
}

void BannerSecond(SynthClip& c) {
    // A smaller version of BannerFirst: two pickups instead of four, a two-note chord, a softer
    // kick and 6 sparkles instead of 14. The third place shrinks again, so keep the three in step
    // when tuning one.
    Brass(c, 0, 0.12f, 72, 0.28f);
    Brass(c, 0.13f, 0.12f, 76, 0.28f);
    for (int n : {72, 79}) Brass(c, 0.26f, 1.1f, n, 0.2f, 20);
    c.Kick(0.26f, 0.4f);
    Cymbal(c, 0.26f, 0.7f, 0.1f);
    Sparkle(c, 0.3f, 0.6f, 6, 0.1f);
}

void BannerThird(SynthClip& c) {
    // One pickup, no cymbal, the softest kick and four sparkles: the least grand of the three
    // places.
    Brass(c, 0, 0.14f, 72, 0.26f);
    for (int n : {67, 76}) Brass(c, 0.16f, 1.0f, n, 0.2f, 15);
    c.Kick(0.16f, 0.35f);
    Sparkle(c, 0.2f, 0.5f, 4, 0.08f);
}

void BannerLose(SynthClip& c) {
    float t = 0;
    for (int n : {76, 74, 72}) {
        c.Mallet(t, Note(n), 0.6f, 0.4f);
        t += 0.25f;
    }
    // The loop leaves t at 0.75 s, one step after its third note, so this low closing note keeps
    // the rhythm even if the step changes.
    c.Mallet(t, Note(60), 0.7f, 0.3f);
}

void CoinAdd(SynthClip& c) {
    // A single coin takes 0.435 s and the clip is 0.45 s, so nothing more fits behind it.
    Coin(c, 0, 0.6f);
}

void EnvironmentReach(SynthClip& c) {
    c.Add(NoiseBurst{.length = 1.1f, .gain = 0.2f, .env = {0.7f, 0.3f, 0, 0.3f}, .highpass = 3000});
    // Six bells at 0.12 s steps: the last starts at 0.6 s and ends at 1.1 s, together with the
    // noise that swells beneath them.
    Arpeggio(c, 0, 0.12f, {84, 86, 88, 91, 93, 96}, 0.5f, 0.25f);
}

void EnvironmentUnlock(SynthClip& c) {
    // Four saw notes sound at once, so each has a gain of just 0.08; together they reach at most
    // about a third and leave the bells in front.
    for (int n : {60, 64, 67, 72})
        c.Add(Tone{.length = 1.5f, .freq = Note(n), .wave = Wave::Saw, .gain = 0.08f, .env = {0.5f, 0.5f, 0.6f, 0.4f}, .lowpass = 1800});
    // Begins at 0.4 s, while the chord is still swelling, and its last bell ends at 0.36 + 0.4 +
    // 0.8 = 1.56 s of the 1.6 s clip.
    Arpeggio(c, 0.4f, 0.09f, {79, 84, 88, 91, 96}, 0.8f, 0.25f);
    Sparkle(c, 0.8f, 0.6f, 10, 0.1f);
}

void OthersFinish(SynthClip& c) {
    c.Bell(0, Note(88), 0.45f, 0.4f, 2.0f, 0.7f);
    // The lower second bell ends exactly at 0.8 s, the clip's length, so a later start or longer
    // ring needs a longer clip.
    c.Bell(0.25f, Note(84), 0.55f, 0.4f, 2.0f, 0.7f);
}

void MissionComplete(SynthClip& c) {
    Brass(c, 0, 0.1f, 72, 0.25f);
    Brass(c, 0.11f, 0.1f, 76, 0.25f);
    // The held note and the bells start together at 0.22 s, right after the two short pickups;
    // move both if the pickups change.
    Brass(c, 0.22f, 0.8f, 79, 0.25f, 20);
    Arpeggio(c, 0.22f, 0.07f, {84, 88, 91}, 0.6f, 0.2f);
}

void ChestOpen(SynthClip& c) {
    // The lid creaks up, light spills out and the prize jingles.
    c.Add(Voice{.length = 0.5f, .pitch = 70, .pitchEnd = 110, .gain = 0.5f, .env = {0.05f, 0.4f, 0.7f, 0.08f},
                .vibratoCents = 0, .jitter = 0.2f, .breath = 0.1f, .from = VowelO(), .to = VowelO()});
    // Starts at 0.35 s, before the creak ends at 0.5 s, so the light seems to escape while the lid
    // is still moving.
    Whoosh(c, 0.35f, 0.4f, 400, 3500, 0.4f);
    Sparkle(c, 0.45f, 0.6f, 10, 0.15f, 2000, 6000);
    // The coins wait until 0.5 s, when the creak is over, and the latest ends at 1.435 s of the
    // 1.6 s clip.
    for (int i = 0; i < 4; ++i) Coin(c, c.Random().Range(0.5f, 1.0f), 0.25f, c.Random().Range(0.95f, 1.2f));
}

void KeySpawn(SynthClip& c) {
    for (int i = 0; i < 7; ++i)
        c.Bell(c.Random().Range(0, 0.25f), c.Random().Range(2500, 5000), 0.3f, 0.2f, 2.4f, 3.0f);
    // Comes at 0.3 s, after the last moment a jingle bell can start (0.25 s), so this clear note
    // always closes the sound.
    c.Bell(0.3f, 3520, 0.4f, 0.3f, 2.0f, 0.8f);
}

}  // namespace content::recipes
