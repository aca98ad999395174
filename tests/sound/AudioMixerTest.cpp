/*
 * Checks the mixer by its numbers, with no sound device: tests start voices by source id, pull
 * frames through Mix and look at the samples. Clips hold one constant value, so a change between
 * neighbouring samples comes from the mixer's own fades, starts and ends. Time passes only as
 * frames are mixed, so the order of calls and the frame counts form each test's timeline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio_sdl/AudioMixer.hpp"

using audio_sdl::AudioMixer;
using audio_sdl::MixerSound;
using audio_sdl::MixerVoiceParams;

namespace {

constexpr int Rate = 44100;

// The length in seconds is samples divided by rate: 2205 samples at 22050 last 0.1 s.
MixerSound Constant(float value, int samples, int rate = Rate) {
    return {std::make_shared<const std::vector<float>>(static_cast<std::size_t>(samples), value), rate};
}

// Left channel of `frames` mixed frames.
std::vector<float> Left(AudioMixer& mixer, int frames) {
    // Left and right samples alternate, so frame i sits at 2i and 2i + 1. Each call also moves the
    // mixer's voices on.
    std::vector<float> stereo(static_cast<std::size_t>(2 * frames));
    mixer.Mix(stereo.data(), frames);
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        EXPECT_FLOAT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "flat sound: both channels alike";
        left[static_cast<std::size_t>(i)] = stereo[2 * i];
    }
    return left;
}

float LargestStep(const std::vector<float>& s) {
    float step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

TEST(AudioMixer, AOneShotPlaysAtItsVolumeAtTheDevicesRateAndEnds) {
    AudioMixer mixer(Rate);
    // Half the device's rate: each sample lasts two frames.
    mixer.PlayOneShot(1, Constant(0.5f, 2205, Rate / 2), {.volume = 0.8f, .volumeScale = 0.5f});
    const std::vector<float> out = Left(mixer, 5000);
    EXPECT_NEAR(out[1000], 0.5f * 0.8f * 0.5f, 1e-4f);
    // 2205 samples at two frames each end at frame 4410, between the two frames checked here.
    EXPECT_GT(out[4405], 0.0f);
    EXPECT_FLOAT_EQ(out[4420], 0.0f) << "0.1 s of clip, 0.1 s of sound";
    EXPECT_LT(out[0], 0.01f) << "it fades in rather than clicks";
    EXPECT_EQ(mixer.Voices(), 0);
}

TEST(AudioMixer, MuteUnmuteAndStopAreHeardAtOnceWithoutAClick) {
    AudioMixer mixer(Rate);
    const MixerVoiceParams loud{.volume = 1, .loop = true};
    mixer.Play(7, Constant(0.6f, 1000), loud);
    Left(mixer, 1000);  // past the fade-in

    MixerVoiceParams muted = loud;
    muted.mute = true;
    mixer.Update(7, muted);
    // Going from 0.6 to 0 in steps under 0.01 takes more than 60 frames, so the fade must be
    // spread out yet finish within 300.
    std::vector<float> out = Left(mixer, 300);  // 6.8 ms
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
    EXPECT_LT(LargestStep(out), 0.01f);
    EXPECT_EQ(mixer.VoicesOf(7), 1) << "a muted source plays on, silently";

    mixer.Update(7, loud);
    out = Left(mixer, 300);
    EXPECT_NEAR(out.back(), 0.6f, 1e-4f);
    EXPECT_LT(LargestStep(out), 0.01f);

    mixer.Stop(7);
    out = Left(mixer, 300);
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
    EXPECT_LT(LargestStep(out), 0.01f);
    EXPECT_EQ(mixer.Voices(), 0);
}

TEST(AudioMixer, PlayReplacesTheSourcesClipNotItsOneShotsAndPitchSetsTheSpeed) {
    AudioMixer mixer(Rate);
    mixer.Play(3, Constant(0.1f, 44100), {.loop = true});
    mixer.PlayOneShot(3, Constant(0.2f, 441), {});
    mixer.Play(3, Constant(0.3f, 4410), {.pitch = 2});  // 0.1 s of clip in 0.05 s
    Left(mixer, 100);
    EXPECT_EQ(mixer.VoicesOf(3), 2) << "the old clip is gone, the one-shot plays on over the new one";
    // This block starts at frame 100. Its index 1500 is frame 1600, long after the one-shot's 441
    // frames, and index 2150 is frame 2250, past the clip's end at 2205.
    const std::vector<float> out = Left(mixer, 2200);
    EXPECT_NEAR(out[1500], 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(out[2150], 0.0f) << "ended after 2205 frames";
    EXPECT_EQ(mixer.Voices(), 0);
}

TEST(AudioMixer, ManySoundsAtOnceAreBentBelowFullScaleAndTheOldestOneShotGivesWay) {
    AudioMixer mixer(Rate);
    mixer.Play(1, Constant(0.5f, 44100), {.loop = true});
    // The looping clip is the oldest voice of all, so making room by age alone would drop it
    // first.
    for (int i = 0; i < AudioMixer::MaxVoices + 5; ++i) mixer.PlayOneShot(2, Constant(0.9f, 44100), {});
    EXPECT_EQ(mixer.Voices(), AudioMixer::MaxVoices);
    EXPECT_EQ(mixer.VoicesOf(1), 1) << "the music stays";
    const std::vector<float> out = Left(mixer, 2000);
    const float loudest = *std::max_element(out.begin(), out.end());
    EXPECT_LE(loudest, 1.0f);
    EXPECT_GT(loudest, 0.95f);
    // The first 300 frames are left out because the voices are still fading in.
    EXPECT_LT(LargestStep(std::vector<float>(out.begin() + 300, out.end())), 1e-4f) << "held, not clipping about";
}

TEST(AudioMixer, PausesHoldTheirPlace) {
    AudioMixer mixer(Rate);
    mixer.Play(4, Constant(0.4f, 4410), {});  // 100 ms
    Left(mixer, 200);
    mixer.Pause(4);
    EXPECT_FLOAT_EQ(Left(mixer, 1000)[999], 0.0f);
    mixer.Resume(4);
    EXPECT_NEAR(Left(mixer, 100)[50], 0.4f, 1e-4f) << "the clip goes on where it stopped";
    mixer.SetListener(1, true);
    EXPECT_FLOAT_EQ(Left(mixer, 100)[99], 0.0f);
    // The listener's volume scales the voice: 0.4 at half volume is 0.2.
    mixer.SetListener(0.5f, false);
    EXPECT_NEAR(Left(mixer, 200)[150], 0.2f, 1e-4f);
    // That is 4410 less the 200, 100 and 200 frames heard; the 1000 and 100 mixed while held do
    // not count.
    EXPECT_EQ(mixer.Voices(), 1) << "the clip has 3910 frames to go";
}

}  // namespace
