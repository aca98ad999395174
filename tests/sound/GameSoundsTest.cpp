// The game's sounds as its scenes hold them: every clip a manager plays is made here, fits its
// length and its moment, and is the same every time; and a scripted race is heard through the
// scenes' sources, the same race whether its sounds are heard, muted or partly switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include "app/RaceRunner.hpp"
#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "content/GameScenes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/data/Preferences.hpp"
#include "engine/render/AudioSource.hpp"
#include "engine/render/AudioSystem.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/audio/LoadingSound.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "powerups/Sprint1Container.hpp"
#include "flow/GameManager.hpp"
#include "platform/PlatformSystem.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"

namespace {

using engine::AudioCall;
using engine::AudioClipRef;

class GameSoundsTest : public testing_support::EngineTest {
protected:
    void LoadScenes() {
        E().SetSystem(std::make_unique<engine::Preferences>());
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
    }
    // Every clip the scenes' sound managers hold, by the name of what holds it.
    std::map<std::string, AudioClipRef> HeldClips() {
        std::map<std::string, AudioClipRef> held;
        AudioLibrary* library = AudioLibrary::Instance();
        for (int type = 0; type < 24; ++type)
            held["type " + std::to_string(type)] = library->GetSFXAudioClip(static_cast<SFXAudioType>(type));
        for (int type = 0; type < 3; ++type)
            held["leaderboard " + std::to_string(type)] =
                library->GetSFXAudioClip_Sprint1(static_cast<SFXAudioType_Sprint1>(type));
        SoundEffect& s = *SoundEffect::Instance();
        const std::pair<const char*, AudioClipRef> named[] = {
            {"freeze", s.freeze}, {"rubberDuck", s.rubberDuck}, {"shield", s.shield},
            {"rouletteClick", s.rouletteClick}, {"environmentUnlock", s.environmentUnlock}, {"cheers", s.cheers},
            {"claps", s.claps}, {"win", s.win}, {"lose", s.lose}, {"countdown", s.countdown},
            {"countdownGo", s.countdownGo}, {"speedBoostPickup", s.speedBoostPickup},
            {"speedBoostActive", s.speedBoostActive}, {"MissionComplete", s.MissionComplete},
            {"ChestOpen", s.ChestOpen}, {"PassiveClaim", s.PassiveClaim}, {"KeySpawn", s.KeySpawn},
            {"Upgrade", s.Upgrade}, {"DuckHitSFX", s.DuckHitSFX}, {"victoryBannerFirst", s.victoryBannerFirst},
            {"victoryBannerSecond", s.victoryBannerSecond}, {"victoryBannerThird", s.victoryBannerThird},
            {"victoryBannerLose", s.victoryBannerLose}, {"victoryScreenCoinAdd", s.victoryScreenCoinAdd},
            {"environmentReach", s.environmentReach}, {"otherPlayersReachedFinishline", s.otherPlayersReachedFinishline},
            {"ElectricPowerupActivated", s.ElectricPowerupActivated}, {"ElectrocutedEnemy", s.ElectrocutedEnemy}};
        for (const auto& [name, clip] : named) held[name] = clip;
        const std::pair<const char*, const std::vector<AudioClipRef>*> lists[] = {
            {"playerReactionsFromBehindTouch", &s.playerReactionsFromBehindTouch},
            {"aiHitBehinds", &s.aiHitBehinds},
            {"opponentScream", &s.opponentScream},
            {"opponentIceBreak", &s.opponentIceBreak}};
        for (const auto& [name, list] : lists) {
            EXPECT_GE(list->size(), 2u) << name << ": a list to pick from";
            for (std::size_t i = 0; i < list->size(); ++i) held[std::string(name) + " " + std::to_string(i)] = (*list)[i];
        }
        held["environment bar"] = LoadingSound::Instance()->_environmentBarLoading;
        held["music"] = AudioManager::Instance()->MusicAudioSource()->Clip();
        return held;
    }
};

TEST_F(GameSoundsTest, EveryClipTheScenesHoldIsMadeHereFitsItsLengthAndIsTheSameEachTime) {
    LoadScenes();
    std::map<std::string, AudioClipRef> held = HeldClips();
    std::set<const engine::AudioClip*> seen;
    std::vector<AudioClipRef> clips;
    for (const auto& [holder, clip] : held) {
        ASSERT_NE(clip, nullptr) << holder << " holds no clip";
        ASSERT_NE(clip->samples, nullptr) << holder << ": " << clip->name << " makes no sound";
        if (seen.insert(clip.get()).second) clips.push_back(clip);
    }
    EXPECT_EQ(clips.size(), held.size()) << "each moment has a sound of its own";

    std::map<std::string, std::vector<float>> first;
    for (const AudioClipRef& clip : clips) {
        const std::vector<float> s = clip->samples->Render();
        const auto expected = static_cast<std::size_t>(std::lround(clip->length * clip->samples->SampleRate()));
        EXPECT_EQ(s.size(), expected) << clip->name << " is as long as its clip says";
        float peak = 0, step = 0;
        bool finite = true;
        for (std::size_t i = 0; i < s.size(); ++i) {
            finite = finite && std::isfinite(s[i]);
            peak = std::max(peak, std::fabs(s[i]));
            if (i > 0) step = std::max(step, std::fabs(s[i] - s[i - 1]));
        }
        EXPECT_TRUE(finite) << clip->name;
        EXPECT_LE(peak, 1.0f) << clip->name;
        EXPECT_GE(peak, 0.45f) << clip->name << " is heard";
        if (clip->name == "music" || clip->name == "loading_bar") {
            EXPECT_LE(std::fabs(s.back() - s.front()), step) << clip->name << " loops without a jump";
        } else {
            EXPECT_LT(std::fabs(s.front()) + std::fabs(s.back()), 1e-3f) << clip->name << " starts and ends in silence";
        }
        first[clip->name] = s;
    }
    // Made again, the other way round: nothing one clip makes leaks into the next.
    for (auto it = clips.rbegin(); it != clips.rend(); ++it)
        EXPECT_TRUE((*it)->samples->Render() == first[(*it)->name]) << (*it)->name;

    EXPECT_TRUE(AudioManager::Instance()->MusicAudioSource()->IsPlaying());
    EXPECT_TRUE(AudioManager::Instance()->MusicAudioSource()->Loop());
}

// Contact resolution pushes a bot sideways with the player as its bumper and the bot's tube lets
// it go: the bot is thrown out screaming, or, while the player's freeze holds the bots, its ice
// breaks.
TEST_F(GameSoundsTest, ABotThePlayerPushesOutScreamsAndAFrozenOneBreaksItsIce) {
    LoadScenes();
    GameManager::Instance()->GameStartBtn();
    Seconds(4);  // past the countdown
    CharController* player = PlayerController::Instance()->characterController.Get();
    const std::vector<BotController*>& bots = BotManager::Instance()->botControllers;
    ASSERT_NE(player, nullptr);
    ASSERT_GE(bots.size(), 2u);
    engine::RecordingAudioBackend& journal = *E().GetSystem<engine::AudioSystem>().Recording();
    auto shots = [&](std::string_view prefix) {
        std::size_t n = 0;
        for (const auto& entry : journal.Journal())
            n += entry.call == AudioCall::PlayOneShot && entry.voice.sourceName == "SoundEffect" &&
                 entry.voice.clip.starts_with(prefix);
        return n;
    };

    CharController& pushed = *bots[0]->characterController;
    pushed.BumpToLeft(5, player);
    pushed.CharacterExitedTube_();
    EXPECT_EQ(shots("scream_"), 1u);

    Sprint1Container::Instance()->isFreezed = true;
    CharController& frozen = *bots[1]->characterController;
    frozen.BumpToRight(5, player);
    frozen.CharacterExitedTube_();
    EXPECT_EQ(shots("ice_break_"), 1u);
    EXPECT_EQ(shots("scream_"), 1u);
}

// The scripted runner plays one race from start-up on a fresh engine; its sounds are read from
// the recording backend's journal.
struct HeardRace {
    std::string report;
    std::vector<engine::AudioJournalEntry> journal;
    bool musicMuted = false;
    std::size_t Count(AudioCall call, const std::string& clip) const {
        return static_cast<std::size_t>(std::count_if(journal.begin(), journal.end(), [&](const auto& e) {
            return e.call == call && e.voice.clip == clip;
        }));
    }
    std::size_t Shots(const std::string& clip) const { return Count(AudioCall::PlayOneShot, clip); }
};

HeardRace PlayRace(bool libraryEffects, bool soundSwitchOff, int raceNum = 2, long frames = 0) {
    const auto dir = std::filesystem::temp_directory_path() / ("sound_race_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    HeardRace heard;
    {
        engine::EngineOptions eo;
        eo.seed = 4;
        engine::Engine e(eo);
        e.SetSystem(std::make_unique<engine::Preferences>());
        if (soundSwitchOff) e.FindSystem<engine::Preferences>()->SetInt("SFXActive", 0);
        // From race 2 the track has cut tubes to jump from and boosters; from race 3, item boxes.
        e.FindSystem<engine::Preferences>()->SetString("RaceSettings",
                                                       "{\"RaceNum\":" + std::to_string(raceNum) + "}");
        platform::PlatformSettings settings;
        if (libraryEffects) settings.gameServices.remoteConfig = {{"GeneralConfig", {{"UseSoundFX", true}}}};
        platform::PlatformSystem::Install(e, platform::MakeHeadlessPlatform(settings));
        testing_support::LoadGameScenes(e);
        app::RaceRunOptions options;
        options.races = 1;
        options.revive = app::ReviveRule::Advert;
        options.seed = 4;
        options.reportPath = (dir / "report.jsonl").string();
        options.plannedFrames = frames;
        EXPECT_EQ(app::RunRaces(e, options), 0);
        engine::RecordingAudioBackend& journal = *e.GetSystem<engine::AudioSystem>().Recording();
        EXPECT_EQ(journal.Forgotten(), 0u);
        heard.journal = journal.Journal();
        heard.musicMuted = AudioManager::Instance()->MusicAudioSource()->Mute();
        e.Quit();
    }
    std::ifstream in(dir / "report.jsonl");
    std::getline(in, heard.report);
    std::filesystem::remove_all(dir);
    // The wall time is the one thing two runs may differ in.
    const auto at = heard.report.find("\"wall_ms\":");
    if (at != std::string::npos) heard.report.erase(at, heard.report.find_first_of(",}", at) - at);
    return heard;
}

TEST(GameSoundsRace, ARaceIsHeardThroughTheScenesSourcesAndPlaysTheSameMutedOrNot) {
    // As the game starts by default: the remote switch leaves the library's effects silent.
    const HeardRace heard = PlayRace(false, false);
    ASSERT_FALSE(heard.report.empty());
    // The music from start-up, on its own looping source, once for the whole run.
    ASSERT_FALSE(heard.journal.empty());
    EXPECT_EQ(heard.journal.front().call, AudioCall::Play);
    EXPECT_EQ(heard.journal.front().voice.clip, "music");
    EXPECT_TRUE(heard.journal.front().voice.loop);
    EXPECT_EQ(heard.Count(AudioCall::Play, "music"), 1u);
    // The countdown, the result, and a win cheered.
    EXPECT_EQ(heard.Shots("countdown"), 3u);
    EXPECT_EQ(heard.Shots("countdown_go"), 1u);
    EXPECT_EQ(heard.Shots("win") + heard.Shots("lose"), 1u);
    EXPECT_EQ(heard.Shots("claps"), heard.Shots("win"));
    EXPECT_EQ(heard.Shots("cheers"), heard.Shots("win"));
    for (const auto& entry : heard.journal) {
        if (entry.call == AudioCall::PlayOneShot || entry.call == AudioCall::Play) {
            EXPECT_NE(entry.voice.sourceName, "SFX") << entry.voice.clip << ": the library's effects wait for the switch";
            EXPECT_TRUE(entry.voice.clipRef && entry.voice.clipRef->samples) << entry.voice.clip << " is heard";
            EXPECT_FALSE(entry.voice.mute) << entry.voice.clip;
        }
    }

    // The library's effects served on and the settings' sound switch off: the named effects skip
    // their plays, the library's jumps and landings play on the muted effects source, throttled,
    // the music is muted, and the race is the same race.
    const HeardRace muted = PlayRace(true, true);
    EXPECT_EQ(muted.report, heard.report);
    EXPECT_TRUE(muted.musicMuted);
    EXPECT_EQ(muted.Shots("countdown") + muted.Shots("win") + muted.Shots("lose"), 0u);
    EXPECT_GE(muted.Shots("jump_off_tube"), 1u);
    EXPECT_GE(muted.Shots("land_on_tube"), 1u);
    float last = -1;
    for (const auto& entry : muted.journal) {
        if (entry.call != AudioCall::PlayOneShot) continue;
        EXPECT_TRUE(entry.voice.mute) << entry.voice.clip << " is silent";
        EXPECT_GE(entry.voice.time - last, 0.05f) << entry.voice.clip << " came too soon after another";
        last = entry.voice.time;
    }
}

TEST(GameSoundsRace, ThePowerUpsOfARaceAreHeard) {
    const HeardRace race = PlayRace(false, false, 3, 40 * 60);  // the first 40 seconds of race 3
    EXPECT_GE(race.Shots("roulette_click"), 5u) << "the roulette ticks while it turns";
    EXPECT_GE(race.Shots("freeze") + race.Shots("shield") + race.Shots("rubber_duck") + race.Shots("electric_on"), 1u);
}

}  // namespace
