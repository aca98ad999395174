/*
 * Checks the game's sound and vibration components by driving them in a test engine and reading
 * back what reached recording doubles. Sound calls end in a RecordingAudioBackend, counted by call
 * kind and clip name; vibrations end in a CountingVibrator, which keeps their timings. Each SetUp
 * puts Preferences and its double in place before adding the component under test. Gaps, cooldowns
 * and delayed sounds elapse through Frames and Seconds, so the order of plays and waits within a
 * test decides its counts.
 */
#include <gtest/gtest.h>

#include "FakeServices.hpp"
#include "engine/data/Preferences.hpp"
#include "engine/render/AudioSystem.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/audio/LoadingSound.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "foundation/audio/SoundEffectHooks.hpp"
#include "platform/Vibrator.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Keeps both kinds of vibration in one list, in call order, so a test can compare a whole
// sequence. A waveform is stored as given, and a one-shot of 20 ms becomes the one-element list
// {20}; amplitudes are dropped.
class CountingVibrator : public platform::NullVibrator {
public:
    std::vector<platform::Timings> played;
    void VibrateWaveform(const platform::Timings& t, const platform::Amplitudes&, int) override {
        played.push_back(t);
    }
    void VibrateOneShot(std::int64_t ms, int) override { played.push_back({ms}); }
};

class SoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        E().GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<engine::RecordingAudioBackend>());
        // Services that never report having started: the remote switches stay as the test sets them.
        foundation_test::Install<foundation_test::NullServices>(E(), &platform::Platform::gameServices);
        auto& managers = E().CreateObject("Managers");
        loader = &managers.AddComponent<ABTestLoader>();
        audio = &managers.AddComponent<AudioManager>();
        audio->sfxAudioSource = &E().CreateObject("SFX").AddComponent<engine::AudioSource>();
        audio->musicAudioSource = &E().CreateObject("Music").AddComponent<engine::AudioSource>();
        // The two gaps differ tenfold so that a wait can fall between them: 0.1 s clears the gap
        // shared by all clips while the 0.5 s gap of a single clip still holds.
        audio->allAudioMinTimeBetweenPlayback = 0.05f;
        audio->oneAudioMinTimeBetweenPlayback = 0.5f;
        library = &managers.AddComponent<AudioLibrary>();
        library->sfxAudioClips = {{jump, SFXAudioType::jumpOffTube}, {land, SFXAudioType::jumpOnTube}};
    }
    std::size_t Shots(std::string_view clip) {
        return E().GetSystem<engine::AudioSystem>().Recording()->Count(engine::AudioCall::PlayOneShot, clip);
    }
    engine::AudioClipRef jump = std::make_shared<engine::AudioClip>(engine::AudioClip{"jump", 0.3f});
    engine::AudioClipRef land = std::make_shared<engine::AudioClip>(engine::AudioClip{"land", 0.3f});
    ABTestLoader* loader = nullptr;
    AudioManager* audio = nullptr;
    AudioLibrary* library = nullptr;
};

TEST_F(SoundTest, LibraryEffectsAreSilentUntilRemoteConfigTurnsThemOn) {
    library->PlaySFX(SFXAudioType::jumpOffTube);
    EXPECT_EQ(Shots("jump"), 0u);
    // Handing the clip straight to the manager goes round the UseSoundFX switch, which is still at
    // its default. The refused jump above must not have started the overall gap, since land plays
    // in the same frame.
    audio->PlayOneShot(library->GetSFXAudioClip(SFXAudioType::jumpOnTube), AudioManager::AudioType::SFX,
                       false);
    EXPECT_EQ(Shots("land"), 1u);         // the race flow's direct plays are not gated
    library->PlaySFX(SFXAudioType::die);  // no clip: nothing
}

TEST_F(SoundTest, PlaysAreThrottledOverallAndPerClip) {
    loader->generalConfig.UseSoundFX = true;
    audio->PlayOneShot(nullptr, AudioManager::AudioType::SFX, false);  // no clip: the throttle is untouched
    library->PlaySFX(SFXAudioType::jumpOffTube);
    library->PlaySFX(SFXAudioType::jumpOnTube);  // inside the overall gap: dropped
    EXPECT_EQ(Shots("jump"), 1u);
    EXPECT_EQ(Shots("land"), 0u);

    Frames(6);  // 0.1 s: past the overall gap, inside the clip's own gap
    library->PlaySFX(SFXAudioType::jumpOffTube);
    // The refused jump must not restart the overall gap. Otherwise this land and the one a frame
    // later would both fall within 0.05 s of it, and the land count below would stay 0.
    library->PlaySFX(SFXAudioType::jumpOnTube);
    EXPECT_EQ(Shots("jump"), 1u);
    Frames(1);
    library->PlaySFX(SFXAudioType::jumpOnTube);
    EXPECT_EQ(Shots("land"), 1u);

    Frames(36);  // past the clip's gap
    // 6 + 1 + 36 frames make about 0.72 s since jump was last heard.
    library->PlaySFX(SFXAudioType::jumpOffTube);
    EXPECT_EQ(Shots("jump"), 2u);
}

TEST_F(SoundTest, MuteKeysAreReappliedAtLaunch) {
    E().FindSystem<engine::Preferences>()->SetInt("SFXMuted", 1);
    auto& again = E().CreateObject("Later");
    auto& second = again.AddComponent<AudioManager>();  // a duplicate still applies the keys, then goes
    (void)second;
    audio->ToggleMute(AudioManager::AudioType::Music);
    EXPECT_TRUE(audio->MusicMuted());
    EXPECT_EQ(E().FindSystem<engine::Preferences>()->GetInt("MusicMuted"), 1);
}

engine::AudioClipRef Clip(const char* name) {
    return std::make_shared<engine::AudioClip>(engine::AudioClip{name, 0.5f});
}

// Gives SoundEffect a distinctly named clip for each sound under test and leaves SoundEffectHooks
// untouched, so no race counts as running until a test sets the hooks.
class SoundEffectTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        E().GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<engine::RecordingAudioBackend>());
        sounds = &E().CreateObject("Sounds").AddComponent<SoundEffect>();
        sounds->freeze = Clip("freeze");
        sounds->countdown = Clip("countdown");
        sounds->ChestOpen = Clip("chest");
        sounds->DuckHitSFX = Clip("duck");
        sounds->ElectrocutedEnemy = Clip("zap");
        sounds->win = Clip("win");
        sounds->claps = Clip("claps");
        sounds->cheers = Clip("cheers");
        sounds->victoryBannerFirst = Clip("first");
        sounds->victoryBannerSecond = Clip("second");
        sounds->victoryBannerThird = Clip("third");
        sounds->victoryBannerLose = Clip("lost");
        sounds->opponentScream = {Clip("scream")};
        sounds->opponentIceBreak = {Clip("ice")};
    }
    engine::RecordingAudioBackend& Audio() { return *E().GetSystem<engine::AudioSystem>().Recording(); }
    std::size_t Shots(std::string_view clip) { return Audio().Count(engine::AudioCall::PlayOneShot, clip); }
    void SetMuted(int value) { E().FindSystem<engine::Preferences>()->SetInt("SFXMuted", value); }
    SoundEffect* sounds = nullptr;
};

// Sends four sounds with the flag at 1, then the chest again at 0. The muted chest call leaves no
// entry, so the single one found later is the unmuted play, with the requested 0.5 as its volume
// scale.
TEST_F(SoundEffectTest, TheMutedFlagSilencesAllButTheDuckHitAndTheElectricSounds) {
    SetMuted(1);
    sounds->Play_Countdown();
    sounds->PlayChestOpen(0.5f);
    sounds->PLayeElectrocutedEnemy();
    sounds->PlayDuckHitSFX();
    EXPECT_EQ(Shots("countdown") + Shots("chest"), 0u);
    EXPECT_EQ(Shots("zap"), 1u);
    EXPECT_EQ(Audio().Count(engine::AudioCall::Play, "duck"), 1u);  // the source's own clip, not a one-shot

    SetMuted(0);
    sounds->PlayChestOpen(0.5f);
    auto chest = Audio().Entries(engine::AudioCall::PlayOneShot, "chest");
    ASSERT_EQ(chest.size(), 1u);
    EXPECT_FLOAT_EQ(chest[0].voice.volumeScale, 0.5f);
}

TEST_F(SoundEffectTest, PowerUpSoundsNeedARunningRaceAndFrozenOpponentsBreakIce) {
    sounds->Play_Freeze();
    EXPECT_EQ(Shots("freeze"), 0u);  // no race manager says a race runs
    bool frozen = false;
    auto& hooks = E().GetSystem<SoundEffectHooks>();
    // Race state reaches the component through these callbacks. The second captures the local by
    // reference, so assigning frozen changes its next answer without setting the hook again.
    hooks.gameStarted = [] { return true; };
    hooks.opponentsFrozen = [&] { return frozen; };
    sounds->Play_Freeze();
    EXPECT_EQ(Shots("freeze"), 1u);

    sounds->Play_OpponentScream();
    frozen = true;
    sounds->Play_OpponentScream();
    EXPECT_EQ(Shots("scream"), 1u);
    EXPECT_EQ(Shots("ice"), 1u);
    sounds->opponentScream.clear();
    // Unfreezing sends the call back to the scream list, which has just been emptied; left frozen,
    // it would play ice and not meet the empty list.
    frozen = false;
    sounds->Play_OpponentScream();  // an empty list: logged, nothing plays
    EXPECT_TRUE(LogLines().Contains("empty clip list"));
}

TEST_F(SoundEffectTest, EachPlaceHasItsBannerAndEveryOtherPlaceLoses) {
    // Positions count from 0, so 0, 1 and 2 pick the three winners' banners, while 3, 7 and -1 all
    // fall to the losing one and make its count 3.
    for (int pos : {0, 1, 2, 3, 7, -1}) sounds->Play_WinPosition(pos);
    EXPECT_EQ(Shots("first"), 1u);
    EXPECT_EQ(Shots("second"), 1u);
    EXPECT_EQ(Shots("third"), 1u);
    EXPECT_EQ(Shots("lost"), 3u);
}

TEST_F(SoundEffectTest, CheersFollowAWinInGameTimeUnlessTheFlagHoldsAnythingButZero) {
    sounds->Play_Win();
    EXPECT_EQ(Shots("win"), 1u);
    // The waits add up from the win: no claps at 1.4 s, claps by 1.55 s, cheers by 1.8 s. A
    // changed delay in the component means moving these waits too.
    Seconds(1.4f);
    EXPECT_EQ(Shots("claps"), 0u);
    Seconds(0.15f);
    EXPECT_EQ(Shots("claps"), 1u);
    EXPECT_EQ(Shots("cheers"), 0u);
    Seconds(0.25f);
    EXPECT_EQ(Shots("cheers"), 1u);

    SetMuted(2);  // not "muted" for the win itself, but the crowd stays quiet
    // The 2 s wait exceeds the 1.8 s by which both crowd sounds had come after the first win, so
    // claps staying at 1 means they were held back, not late.
    sounds->Play_Win();
    Seconds(2);
    EXPECT_EQ(Shots("win"), 2u);
    EXPECT_EQ(Shots("claps"), 1u);
}

// The source is made on the first unmuted start and then kept: a muted start leaves LoopSource
// null, a stop halts the source without removing it, and the next start reuses it, so the object
// ends with one AudioSource.
TEST_F(SoundEffectTest, LoadingSoundLoopsOnASourceItAddsOnce) {
    auto& bar = E().CreateObject("Bar").AddComponent<LoadingSound>();
    bar._environmentBarLoading = Clip("bar");
    SetMuted(1);
    bar.Play_EnvironmentBarLoading(true);
    EXPECT_EQ(bar.LoopSource(), nullptr);

    SetMuted(0);
    bar.Play_EnvironmentBarLoading(true);
    ASSERT_NE(bar.LoopSource(), nullptr);
    EXPECT_TRUE(bar.LoopSource()->Loop());
    EXPECT_FALSE(bar.LoopSource()->PlayOnAwake());
    Seconds(1);  // past the clip's length: still looping
    EXPECT_TRUE(bar.LoopSource()->IsPlaying());
    bar.Play_EnvironmentBarLoading(false);
    EXPECT_FALSE(bar.LoopSource()->IsPlaying());
    bar.Play_EnvironmentBarLoading(true);
    EXPECT_EQ(bar.GetGameObject().GetComponents<engine::AudioSource>().size(), 1u);
}

class HapticsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        vibrator = foundation_test::Install<CountingVibrator>(E(), &platform::Platform::vibrator);
        haptics = &E().CreateObject("Haptics").AddComponent<Haptic::HapticManager>();
        using NimbariPackages::Tool::Vibrations::HapticTypes;
        // Each entry holds the event, whether it pulses continuously, a time in seconds and the
        // kind of buzz. For PlayerLanded and ButtonUI the time is the cooldown, 0.5 s and 0.2 s.
        haptics->_hapticsSettings._haptics = {
            {Haptic::HapticEvent::PlayerLanded, false, 0.5f, HapticTypes::HeavyImpact},
            {Haptic::HapticEvent::ButtonUI, false, 0.2f, HapticTypes::Selection},
            {Haptic::HapticEvent::BoosterPickUp, true, 1, HapticTypes::LightImpact},
            {Haptic::HapticEvent::GameOver, true, 1, HapticTypes::Failure},
            {Haptic::HapticEvent::PlayerImpact, false, 0, HapticTypes::None}};
    }
    CountingVibrator* vibrator = nullptr;
    Haptic::HapticManager* haptics = nullptr;
};

// The second landing is dropped by its cooldown, yet the button right after it plays, leaving {0,
// 80} and {20}. At 0.3 s only the button is ready again; at 0.6 s the landing is too, so the total
// goes 2, 3, 4.
TEST_F(HapticsTest, EachEventCoolsDownOnItsOwn) {
    haptics->ApplyHaptic(Haptic::HapticEvent::PlayerLanded);
    haptics->ApplyHaptic(Haptic::HapticEvent::PlayerLanded);
    haptics->ApplyHaptic(Haptic::HapticEvent::ButtonUI);
    EXPECT_EQ(vibrator->played, (std::vector<platform::Timings>{{0, 80}, {20}}));

    Seconds(0.3f);
    haptics->ApplyHaptic(Haptic::HapticEvent::ButtonUI);      // its 0.2 s are over
    haptics->ApplyHaptic(Haptic::HapticEvent::PlayerLanded);  // still silent
    EXPECT_EQ(vibrator->played.size(), 3u);
    Seconds(0.3f);
    haptics->ApplyHaptic(Haptic::HapticEvent::PlayerLanded);
    EXPECT_EQ(vibrator->played.size(), 4u);

    haptics->ApplyHaptic(Haptic::HapticEvent::PlayerImpact);   // kind None plays nothing
    haptics->ApplyHaptic(Haptic::HapticEvent::SkinCollected);  // no entry
    EXPECT_EQ(vibrator->played.size(), 4u);
}

TEST_F(HapticsTest, ContinuousPulsesReplaceEachOtherAndTheSettingSilencesAll) {
    haptics->ApplyHaptic(Haptic::HapticEvent::BoosterPickUp);
    Seconds(0.25f);
    const std::size_t pulses = vibrator->played.size();
    EXPECT_GE(pulses, 3u);  // at once, then every 0.1 s
    // The booster has pulsed at 0, 0.1 and 0.2 s by now. The list is cleared only after GameOver
    // has taken over, so the loop below sees just the pulses that follow.
    haptics->ApplyHaptic(Haptic::HapticEvent::GameOver);
    vibrator->played.clear();
    Seconds(0.25f);
    for (const auto& t : vibrator->played) EXPECT_EQ(t.size(), 8u);  // only the failure pattern pulses now

    haptics->StopContinuousHaptic();
    DataManager::SetHaptic(false);
    vibrator->played.clear();
    Seconds(1.1f);
    haptics->ApplyHaptic(Haptic::HapticEvent::PlayerLanded);
    EXPECT_TRUE(vibrator->played.empty());
}

TEST_F(HapticsTest, TheLookupFollowsManagersMadeSwitchedAndRemoved) {
    // The racers' cues look the manager up on every bump: what it finds must follow the scene.
    EXPECT_EQ(Haptic::HapticManager::Find(E()), haptics);
    haptics->GetGameObject().SetActive(false);
    EXPECT_EQ(Haptic::HapticManager::Find(E()), nullptr);
    haptics->GetGameObject().SetActive(true);
    EXPECT_EQ(Haptic::HapticManager::Find(E()), haptics);
    E().Destroy(haptics->GetGameObject());
    E().Step();
    EXPECT_EQ(Haptic::HapticManager::Find(E()), nullptr);
    EXPECT_EQ(Haptic::HapticManager::Find(E()), nullptr);  // the miss is remembered...
    // Making a manager has to drop the remembered miss; otherwise Find would go on returning null
    // with a manager in the scene.
    auto& later = E().CreateObject("Later").AddComponent<Haptic::HapticManager>();
    EXPECT_EQ(Haptic::HapticManager::Find(E()), &later);  // ...until a manager is made
}

}  // namespace
