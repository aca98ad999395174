/*
 * Plays tones through the real SDL backend on SDL's disk driver, so that what would reach the
 * speakers lands in a file and can be measured. Each test opens the device itself, after SetUp has
 * pointed SDL at the file. The sine waves have known peaks, and the loudness of a block tells
 * which voices were sounding in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "audio_sdl/SdlAudioBackend.hpp"
#include "engine/render/AudioClipLibrary.hpp"
#include "engine/render/AudioSource.hpp"
#include "engine/render/AudioSystem.hpp"
#include "support/EngineFixture.hpp"

namespace {

// A steady tone that counts how often it was made.
class Tone final : public engine::AudioClipSamples {
public:
    Tone(float level, float hz) : m_Level(level), m_Hz(hz) {}
    int SampleRate() const override { return 44100; }
    std::vector<float> Render() const override {
        ++made;
        std::vector<float> s(44100);
        // One second of sound. At 441 Hz a period is 100 samples, so 441 whole periods fit and a
        // looped clip joins without a jump.
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = m_Level * std::sin(6.2831853f * m_Hz * static_cast<float>(i) / 44100);
        return s;
    }
    // Mutable because Render is const in the interface.
    mutable int made = 0;

private:
    float m_Level, m_Hz;
};

// SDL's disk driver: the device writes what it plays into a file, in real time.
class SdlAudioBackendTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes running side by side from writing the same file.
        file = std::filesystem::temp_directory_path() / ("floatrace-audio-" + std::to_string(::getpid()) + ".raw");
        // SDL reads these variables when its audio starts, so they must be set before Open.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    void TearDown() override {
        // A file that was never made is no error here: remove just returns false.
        std::filesystem::remove(file);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        EngineTest::TearDown();
    }
    // The loudest sample of each block of 1024 frames written (the device plays stereo floats).
    std::vector<float> BlockPeaks() {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> peaks;
        const std::size_t block = 1024 * 2 * sizeof(float);
        // A block is 1024 * 2 * 4 = 8192 bytes; a shorter tail is dropped.
        for (std::size_t at = 0; at + block <= bytes.size(); at += block) {
            float peak = 0;
            for (std::size_t i = at; i < at + block; i += 4) {
                float v;
                std::memcpy(&v, bytes.data() + i, 4);
                peak = std::max(peak, std::fabs(v));
            }
            peaks.push_back(peak);
        }
        return peaks;
    }
    std::filesystem::path file;
};

TEST_F(SdlAudioBackendTest, MusicPlayingBeforeTheDeviceOpensAndOneShotsReachTheSpeakers) {
    auto music = std::make_shared<Tone>(0.3f, 441);
    auto shot = std::make_shared<Tone>(0.5f, 882);
    auto& clips = E().GetSystem<engine::AudioClipLibrary>();
    engine::AudioClipRef musicClip = clips.Register("music", 1.0f, music);
    engine::AudioClipRef shotClip = clips.Register("shot", 1.0f, shot);
    auto& source = E().CreateObject("Music").AddComponent<engine::AudioSource>();
    source.SetClip(musicClip);
    source.SetLoop(true);
    source.Play();  // on the recording backend, as a scene wakes before the window opens

    std::string error;
    auto device = audio_sdl::SdlAudioBackend::Open(error);
    ASSERT_NE(device, nullptr) << error;
    EXPECT_EQ(device->DriverName(), "disk");
    // Ownership moves to the audio system below, so this pointer is good only until the backend is
    // replaced.
    audio_sdl::SdlAudioBackend* open = device.get();
    open->Prepare({musicClip, shotClip});
    E().GetSystem<engine::AudioSystem>().SetBackend(std::move(device));
    open->FinishPreparing();
    EXPECT_EQ(open->Voices(), 1) << "the music went over to the device";
    EXPECT_EQ(music->made + shot->made, 2) << "each clip made once";

    // The driver writes in real time, so this wait yields blocks with the music alone, before the
    // shot joins.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    auto& sfx = E().CreateObject("SFX").AddComponent<engine::AudioSource>();
    sfx.PlayOneShot(shotClip, 1);
    EXPECT_EQ(open->Voices(), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Closing comes before reading, so that the file holds all that was played; open must not be
    // used after this.
    E().GetSystem<engine::AudioSystem>().SetBackend(nullptr);  // closes the device
    const std::vector<float> peaks = BlockPeaks();
    auto heard = [&](float lo, float hi) {
        return std::any_of(peaks.begin(), peaks.end(), [&](float p) { return p > lo && p < hi; });
    };
    EXPECT_TRUE(heard(0.29f, 0.31f)) << "the music alone";
    // Either tone alone peaks at 0.5 or less and both together at 0.8 at most, so a peak in this
    // range needs both.
    EXPECT_TRUE(heard(0.55f, 0.85f)) << "the one-shot over the music";
    EXPECT_EQ(shot->made, 1);
}

TEST_F(SdlAudioBackendTest, NoDeviceIsOneSentence) {
    // Replaces the disk driver chosen in SetUp; TearDown clears it again.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(audio_sdl::SdlAudioBackend::Open(error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
