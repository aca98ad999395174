/*
 * Plays clips through audio sources and checks both the sources' own state and the calls that
 * reach a recording backend. That backend journals calls along with the voice they concern, so no
 * sound device is involved. Clips are registered with just a name and a length, and the tests step
 * frames of 1/60 s past those lengths to see when playing ends. The journal starts empty for a
 * test and grows as its sources are used.
 */
#include <gtest/gtest.h>

#include "engine/render/AudioClipLibrary.hpp"
#include "engine/render/AudioListener.hpp"
#include "engine/render/AudioSource.hpp"
#include "engine/render/AudioSystem.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class AudioTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& clips = E().GetSystem<AudioClipLibrary>();
        // At 60 frames a second the three lengths are 60, 15 and 1800 frames; the counts in the
        // tests below rest on them.
        cheers = clips.Register("cheers", 1.0f);
        coin = clips.Register("coin", 0.25f);
        music = clips.Register("music", 30.0f);
    }
    // Makes a source that stays silent until told to play, so the journal holds just the test's
    // own calls. The clip may be left null for sources that play one-shots.
    AudioSource& MakeSource(const std::string& name, AudioClipRef clip = nullptr) {
        auto& s = E().CreateObject(name).AddComponent<AudioSource>();
        s.SetPlayOnAwake(false);
        s.SetClip(std::move(clip));
        return s;
    }
    // Needs the audio system to be running on its recording backend, as the pointer is
    // dereferenced directly.
    RecordingAudioBackend& Journal() { return *E().GetSystem<AudioSystem>().Recording(); }

    AudioClipRef cheers, coin, music;
};

TEST_F(AudioTest, OneShotsAreJournalledWithTheirVolumes) {
    AudioSource& sfx = MakeSource("SFX");
    sfx.SetVolume(0.8f);
    sfx.PlayOneShot(coin, 0.5f);
    sfx.PlayOneShot(cheers);

    const auto shots = Journal().Entries(AudioCall::PlayOneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].voice.clip, "coin");
    EXPECT_EQ(shots[0].voice.sourceName, "SFX");
    EXPECT_FLOAT_EQ(shots[0].voice.volumeScale, 0.5f);
    // The voice's volume is the source's volume times the one-shot's scale: 0.8 * 0.5 = 0.4.
    // Without a scale it is the source's 0.8.
    EXPECT_FLOAT_EQ(shots[0].voice.volume, 0.4f);
    EXPECT_EQ(shots[1].voice.clip, "cheers");
    EXPECT_FLOAT_EQ(shots[1].voice.volume, 0.8f);
    EXPECT_EQ(sfx.Clip(), nullptr) << "a one-shot does not become the source's clip";
    // A one-shot counts as playing even though the source has no clip of its own, and Stop below
    // ends it too.
    EXPECT_TRUE(sfx.IsPlaying());

    sfx.Stop();
    EXPECT_FALSE(sfx.IsPlaying());
    EXPECT_EQ(Journal().Count(AudioCall::Stop), 1u);
    sfx.Stop();
    EXPECT_EQ(Journal().Count(AudioCall::Stop), 1u) << "stopping a silent source is not a call";
}

TEST_F(AudioTest, IsPlayingEndsAfterTheClipLengthOnRealTime) {
    AudioSource& src = MakeSource("Crowd", cheers);
    E().GetTime().SetTimeScale(0);  // sound goes on under a frozen game
    src.Play();
    EXPECT_EQ(Journal().Count(AudioCall::Play, "cheers"), 1u);
    Frames(59);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_NEAR(src.Time(), 59.0f / 60.0f, 1e-4f);
    // 61 frames are 1.017 s, just past the 1 s clip.
    Frames(2);
    EXPECT_FALSE(src.IsPlaying());

    // Double pitch plays it in half the time.
    src.SetPitch(2);
    // At pitch 2 the 1 s clip lasts 30 frames, so it plays at frame 20 and is over by frame 32.
    // The 0.25 s coin has ended before frame 20 either way, so it is the main clip that keeps the
    // source playing there.
    src.Play();
    src.PlayOneShot(coin);
    Frames(20);
    EXPECT_TRUE(src.IsPlaying());
    Frames(12);
    EXPECT_FALSE(src.IsPlaying());
}

TEST_F(AudioTest, ScaledSourcesLoopsPauseAndMute) {
    AudioSource& scaled = MakeSource("Engine", coin);
    scaled.SetUsesScaledTime(true);
    E().GetTime().SetTimeScale(0);
    scaled.Play();
    // Four times the coin's 15 frames: on real time the source would have ended long ago.
    Frames(60);
    EXPECT_TRUE(scaled.IsPlaying()) << "a scaled source waits out a frozen game";
    E().GetTime().SetTimeScale(1);

    AudioSource& loop = MakeSource("Music", coin);
    loop.SetLoop(true);
    loop.SetMute(true);
    loop.Play();
    // 100 frames are 1.667 s, or six full coins and 0.167 s of a seventh; the time read back must
    // be wrapped into the clip.
    Frames(100);
    EXPECT_TRUE(loop.IsPlaying()) << "a muted, looping source keeps playing";
    EXPECT_LT(loop.Time(), 0.25f);
    EXPECT_TRUE(Journal().LastVoice(loop.SourceId())->mute);

    // Pausing makes IsPlaying false but holds the position, and going on is journalled as a
    // Resume, not as a new Play.
    loop.Pause();
    EXPECT_FALSE(loop.IsPlaying());
    const float at = loop.Time();
    Frames(30);
    EXPECT_FLOAT_EQ(loop.Time(), at);
    loop.UnPause();
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_EQ(Journal().Count(AudioCall::Pause), 1u);
    EXPECT_EQ(Journal().Count(AudioCall::Resume), 1u);
}

TEST_F(AudioTest, PlayOnAwakeAndDeactivationStops) {
    GameObject& go = E().CreateObject("Loading");
    // The object is made inactive so that clip and loop are in place before activation triggers
    // the play on awake.
    go.SetActive(false);
    auto& src = go.AddComponent<AudioSource>();
    src.SetClip(music);
    src.SetLoop(true);
    go.SetActive(true);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_EQ(Journal().Count(AudioCall::Play, "music"), 1u);

    go.SetActive(false);
    EXPECT_FALSE(src.IsPlaying());
    // Asserted, because the next line indexes the first Stop entry.
    ASSERT_EQ(Journal().Count(AudioCall::Stop), 1u);
    EXPECT_EQ(Journal().Entries(AudioCall::Stop)[0].voice.clip, "music");

    src.Play();
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_TRUE(
        LogLines().Contains(LogLevel::Warning, "AudioSource on 'Loading' cannot play: it is disabled"));
}

TEST_F(AudioTest, MissingClipsLogAndPlayNothing) {
    auto& clips = E().GetSystem<AudioClipLibrary>();
    EXPECT_EQ(clips.Find("cheers"), cheers);
    EXPECT_EQ(clips.Find("boing"), nullptr);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "Audio clip 'boing' is not registered"));

    AudioSource& src = MakeSource("SFX");
    // The failed lookup yields null, which both the one-shot and the clipless Play take without a
    // crash and without a journal entry.
    src.PlayOneShot(clips.Find("boing"));
    src.Play();
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_TRUE(Journal().Journal().empty());
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "PlayOneShot was called without a clip"));
}

TEST_F(AudioTest, TheJournalOfALongRunKeepsItsLatestEntries) {
    AudioSource& sfx = MakeSource("SFX");
    // Three times the limit forces old entries to be dropped. The size may settle anywhere from
    // one to two limits, and what was dropped is counted, so kept plus forgotten equals the number
    // of plays. The last clip differs from the rest to show that the newest entry survives.
    const std::size_t plays = 3 * RecordingAudioBackend::JournalLimit;
    for (std::size_t i = 0; i < plays; ++i) sfx.PlayOneShot(i + 1 == plays ? cheers : coin);
    const auto& journal = Journal().Journal();
    EXPECT_GE(journal.size(), RecordingAudioBackend::JournalLimit);
    EXPECT_LE(journal.size(), 2 * RecordingAudioBackend::JournalLimit);
    EXPECT_EQ(journal.size() + Journal().Forgotten(), plays);
    EXPECT_EQ(journal.back().voice.clip, "cheers");
}

TEST_F(AudioTest, ListenerPoseAndPauseReachTheBackend) {
    auto& listener = E().CreateObject("Camera").AddComponent<AudioListener>();
    listener.GetTransform().SetPosition({4, 5, 6});
    AudioSource& src = MakeSource("Music", music);
    src.Play();
    // The pause applies to the whole system after the source has started, so the source's time
    // must stay at 0 for the 30 frames.
    E().GetSystem<AudioSystem>().SetPaused(true);
    Frames(30);
    EXPECT_FLOAT_EQ(src.Time(), 0) << "listener pause holds the sources";
    EXPECT_EQ(Journal().ListenerPosition(), Vec3(4, 5, 6));
    EXPECT_TRUE(Journal().ListenerPaused());
    EXPECT_EQ(E().GetSystem<AudioSystem>().Listener(), &listener);
}

}  // namespace
