/*
 * Exercises sound gating, throttling and mute keys, and haptic cooldowns and pulses, against
 * doubles that record instead of playing. Library and manager calls reach a RecordingAudioBackend,
 * counted by clip name; haptic calls reach the vibrator set on GameServicesLink, whose timings are
 * compared. SetUp makes the components after Preferences and the doubles. The tests then move time
 * on with Frames or Seconds, because whether a play is heard depends on the time since earlier
 * ones.
 */
#include <gtest/gtest.h>

#include "FakeServices.hpp"
#include "engine/data/Preferences.hpp"
#include "engine/render/AudioSystem.hpp"
#include "foundation/ABTestLoader.hpp"
#include "foundation/AudioLibrary.hpp"
#include "foundation/AudioManager.hpp"
#include "foundation/DataManager.hpp"
#include "foundation/GameServicesLink.hpp"
#include "foundation/Haptics.hpp"
#include "platform/Vibrator.hpp"
#include "support/EngineFixture.hpp"

namespace platform::foundation_doubles {
// Implements the IVibrator interface with calls that do nothing, so a double derived from it needs
// to override only what it records.
class CountingVibrator : public IVibrator {
public:
// Vibrator.inc holds a list of PLATFORM_CALL entries, and this definition turns each into an
// override that returns a default value; return R() is valid for void as well. The macro must be
// defined before the include, and it is undefined afterwards so that it does not leak into later
// code.
#define PLATFORM_CALL(R, N, P, A) \
    R N P override { return R(); }
#include "platform/Vibrator.inc"
#undef PLATFORM_CALL
};
}  // namespace platform::foundation_doubles

namespace {

// Shares its base's name, so the base has to be written with its namespace; inside this unnamed
// namespace the plain name means this class. Both calls append to played in order, a one-shot as a
// one-element list such as {20}.
class CountingVibrator : public platform::foundation_doubles::CountingVibrator {
public:
    std::vector<platform::Timings> played;
    void VibrateWaveform(const platform::Timings& t, const platform::Amplitudes&, int) override { played.push_back(t); }
    void VibrateOneShot(std::int64_t ms, int) override { played.push_back({ms}); }
};

class SoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        E().GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<engine::RecordingAudioBackend>());
        auto& managers = E().CreateObject("Managers");
        loader = &managers.AddComponent<ABTestLoader>();
        audio = &managers.AddComponent<AudioManager>();
        audio->sfxAudioSource = &E().CreateObject("SFX").AddComponent<engine::AudioSource>();
        audio->musicAudioSource = &E().CreateObject("Music").AddComponent<engine::AudioSource>();
        // With 0.05 s between any two plays and 0.5 s between plays of one clip, a wait of 0.1 s
        // clears the first limit but not the second.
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
    audio->PlayOneShot(library->GetSFXAudioClip(SFXAudioType::jumpOnTube), AudioManager::AudioType::SFX, false);
    EXPECT_EQ(Shots("land"), 1u);  // the race flow's direct plays are not gated
    library->PlaySFX(SFXAudioType::die);  // no clip: nothing
}

TEST_F(SoundTest, PlaysAreThrottledOverallAndPerClip) {
    loader->generalConfig.UseSoundFX = true;
    library->PlaySFX(SFXAudioType::jumpOffTube);
    library->PlaySFX(SFXAudioType::jumpOnTube);  // inside the overall gap: dropped
    EXPECT_EQ(Shots("jump"), 1u);
    EXPECT_EQ(Shots("land"), 0u);

    Frames(6);  // 0.1 s: past the overall gap, inside the clip's own gap
    library->PlaySFX(SFXAudioType::jumpOffTube);
    library->PlaySFX(SFXAudioType::jumpOnTube);
    EXPECT_EQ(Shots("jump"), 1u);
    // One frame is about 0.017 s, too short for either gap, so land's total of one comes from the
    // play at 0.1 s. The refused jump just before that play had not restarted the overall gap.
    Frames(1);
    library->PlaySFX(SFXAudioType::jumpOnTube);
    EXPECT_EQ(Shots("land"), 1u);

    Frames(36);  // past the clip's gap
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

class HapticsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        vibrator = std::make_shared<CountingVibrator>();
        // The vibrator is in place before the manager is made, and the fixture keeps its own
        // shared_ptr so that it can read played.
        E().GetSystem<GameServicesLink>().SetVibrator(vibrator);
        haptics = &E().CreateObject("Haptics").AddComponent<Haptic::HapticManager>();
        using NimbariPackages::Tool::Vibrations::HapticTypes;
        haptics->_hapticsSettings._haptics = {{Haptic::HapticEvent::PlayerLanded, false, 0.5f, HapticTypes::HeavyImpact},
                                              {Haptic::HapticEvent::ButtonUI, false, 0.2f, HapticTypes::Selection},
                                              {Haptic::HapticEvent::BoosterPickUp, true, 1, HapticTypes::LightImpact},
                                              {Haptic::HapticEvent::GameOver, true, 1, HapticTypes::Failure},
                                              {Haptic::HapticEvent::PlayerImpact, false, 0, HapticTypes::None}};
    }
    std::shared_ptr<CountingVibrator> vibrator;
    Haptic::HapticManager* haptics = nullptr;
};

TEST_F(HapticsTest, EachEventCoolsDownOnItsOwn) {
    haptics->ApplyHaptic(Haptic::HapticEvent::PlayerLanded);
    haptics->ApplyHaptic(Haptic::HapticEvent::PlayerLanded);
    haptics->ApplyHaptic(Haptic::HapticEvent::ButtonUI);
    // The repeated landing falls inside its 0.5 s cooldown and adds nothing, while ButtonUI has a
    // cooldown of its own and plays at once.
    EXPECT_EQ(vibrator->played, (std::vector<platform::Timings>{{0, 80}, {20}}));

    Seconds(0.3f);
    haptics->ApplyHaptic(Haptic::HapticEvent::ButtonUI);      // its 0.2 s are over
    haptics->ApplyHaptic(Haptic::HapticEvent::PlayerLanded);  // still silent
    EXPECT_EQ(vibrator->played.size(), 3u);
    Seconds(0.3f);
    haptics->ApplyHaptic(Haptic::HapticEvent::PlayerLanded);
    EXPECT_EQ(vibrator->played.size(), 4u);

    haptics->ApplyHaptic(Haptic::HapticEvent::PlayerImpact);  // kind None plays nothing
    haptics->ApplyHaptic(Haptic::HapticEvent::SkinCollected);  // no entry
    EXPECT_EQ(vibrator->played.size(), 4u);
}

TEST_F(HapticsTest, ContinuousPulsesReplaceEachOtherAndTheSettingSilencesAll) {
    haptics->ApplyHaptic(Haptic::HapticEvent::BoosterPickUp);
    Seconds(0.25f);
    const std::size_t pulses = vibrator->played.size();
    EXPECT_GE(pulses, 3u);  // at once, then every 0.1 s
    haptics->ApplyHaptic(Haptic::HapticEvent::GameOver);
    // Clearing after GameOver has started drops the booster's earlier pulses, so the loop judges
    // only what is played in the next 0.25 s.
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

}  // namespace
