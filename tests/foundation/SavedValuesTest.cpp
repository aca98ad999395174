/*
 * Checks what is stored for the player's record, settings and typed values, and how old or damaged
 * text is read back. Each test fills the preferences first and then reads through DataManager,
 * AudioManager or a typed variable, because the record is loaded once and later edits to its text
 * would not be seen. The checks look at both sides: the value the game gets and the text left in
 * the store. Tests of the sound switches also need the managers' scene, where the stored switches
 * are applied to two audio sources.
 */
#include <gtest/gtest.h>

#include "engine/data/Preferences.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/save/PlayerPrefsVar.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace PlayerPrefsVars;

class SavedValuesTest : public testing_support::EngineTest {
protected:
    // Gives each test empty preferences. The managers are not created here, so that a test can
    // store old or damaged values before they start.
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        prefs = E().FindSystem<engine::Preferences>();
    }
    // The managers' scene: sound first, so the data manager can apply the sound setting.
    void LoadManagers() {
        auto& obj = E().CreateObject("Managers");
        auto& audio = obj.AddComponent<AudioManager>();
        // Both sources have to be assigned before the data manager is added, since applying the
        // sound setting mutes or unmutes them.
        audio.musicAudioSource = &E().CreateObject("Music").AddComponent<engine::AudioSource>();
        audio.sfxAudioSource = &E().CreateObject("SFX").AddComponent<engine::AudioSource>();
        obj.AddComponent<DataManager>();
    }
    engine::Preferences* prefs = nullptr;
};

// The exact text of a new record, so member order, names and defaults are all pinned. Note that
// isPrevTube360 is stored as a number, while the other two flags are stored as true or false.
constexpr const char* kFreshRecord =
    R"({"RaceNum":0,"EnvironmentProgress":0,"CurrentEnvironment":0,"CompletedEnvironment":0,)"
    R"("LastGeneratedRaceNum":-1,"LastSavedColor":-1,"lastSavedScene":[],"last10Plays":[],)"
    R"("isPrevTube360":0,"isOldLayout":false,"HasCompletedAllEnvironments":false})";

TEST_F(SavedValuesTest, FirstStartWritesNicknameRecordAndSoundSetting) {
    LoadManagers();
    EXPECT_EQ(prefs->GetString("NickName"), "Player");
    // Reading with a default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs->GetInt("SFXActive", -1), 1);
    EXPECT_EQ(prefs->GetInt("SFXMuted", -1), 0);
    EXPECT_EQ(prefs->GetInt("MusicMuted", -1), 0);
    // These settings work from their defaults at the first start, so no key is created for them
    // until something sets one.
    for (const char* untouched : {"HapticActive", "MusicActive", "notificationActive"})
        EXPECT_FALSE(prefs->HasKey(untouched)) << untouched;
    // A fresh record has both lists, empty; only a stored record without them is repaired.
    EXPECT_EQ(prefs->GetString("RaceSettings"), kFreshRecord);
    EXPECT_EQ(DataManager::GetNickName(), "Player");
    // With no balance stored the answer is -1, which keeps a missing balance apart from a balance
    // of zero.
    EXPECT_EQ(DataManager::GetCoins(), -1);
}

TEST_F(SavedValuesTest, OldSavesMigrateToEnvironmentProgress) {
    struct Case {
        int raceNum;
        int completed, progress, current;
    };
    // Five races make an environment. Race 12 gives 12 / 5 = 2 completed with 12 % 5 = 2 as
    // progress, and race 5 gives 1 completed with no progress. Race 23 would give 4 completed but
    // stops at 3, with progress 3 and current 2. Race 4 is below the first five, so nothing is
    // derived and all three stay 0.
    for (Case c : {Case{12, 2, 2, 2}, Case{23, 3, 3, 2}, Case{4, 0, 0, 0}, Case{5, 1, 0, 1}}) {
        engine::Engine fresh;  // the record loads once per run
        fresh.SetSystem(std::make_unique<engine::Preferences>());
        auto* store = fresh.FindSystem<engine::Preferences>();
        // The old record must be stored before the first GetRaceSettings of this run, because that
        // call loads it and migrates it.
        store->SetString("RaceSettings",
                         R"({"RaceNum":)" + std::to_string(c.raceNum) + R"(,"CompletedEnvironment":0})");
        const RaceSettings& r = DataManager::GetRaceSettings();
        EXPECT_EQ(r.CompletedEnvironment, c.completed) << c.raceNum;
        EXPECT_EQ(r.EnvironmentProgress, c.progress) << c.raceNum;
        EXPECT_EQ(r.CurrentEnvironment, c.current) << c.raceNum;
        EXPECT_EQ(r.last10Plays, std::vector<bool>{false});  // absent list repaired
        // The migrated record is written back by the read itself, so the next start finds the new
        // form.
        EXPECT_EQ(store->GetString("RaceSettings"), engine::ToJson(r));
    }
}

// The key a damaged value was kept under, from the line that said so.
std::string KeptKey(const engine::CapturedLog& log) {
    for (const engine::LogLine& line : log.Lines()) {
        // The marker is eight characters long, which is the offset used below; the key then runs
        // to the closing parenthesis.
        const std::size_t at = line.text.find("kept as ");
        if (at == std::string::npos) continue;
        std::string key = line.text.substr(at + 8);
        return key.substr(0, key.find(')'));
    }
    return {};
}

// A damaged or out-of-range member costs only that member: the rest of the player's record is
// read, the record as stored is kept aside, and the repaired one takes its place.
TEST_F(SavedValuesTest, ADamagedOrOutOfRangeMemberCostsOnlyThatMember) {
    struct Case {
        const char* stored;
        int raceNum;
        const char* said;
    };
    // A member of the wrong type takes its default, while a number out of range goes to the
    // nearest end: -1000 becomes 0, and every number that is too large, even 1e20, becomes
    // kMaxRaceNum. EnvironmentProgress is served as 2 in each case to show that a good neighbour
    // survives.
    const Case cases[] = {
        {R"({"RaceNum":"abc","EnvironmentProgress":2})", 0, "RaceNum has the wrong type"},
        {R"({"RaceNum":-1000,"EnvironmentProgress":2})", 0, "RaceNum was -1000, read as 0"},
        {R"({"RaceNum":2147483647,"EnvironmentProgress":2})", SaveKeys::kMaxRaceNum, "RaceNum was 2147483647"},
        {R"({"RaceNum":99999999999,"EnvironmentProgress":2})", SaveKeys::kMaxRaceNum, "RaceNum was"},
        {R"({"RaceNum":1e20,"EnvironmentProgress":2})", SaveKeys::kMaxRaceNum, "RaceNum was"},
        {R"({"RaceNum":3,"EnvironmentProgress":2,"isPrevTube360":7})", 3, "isPrevTube360 was 7, read as 1"},
        {R"({"EnvironmentProgress":2,"last10Plays":[true,"x"]})", 0, "last10Plays[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Engine fresh;  // the record loads once per run
        fresh.SetSystem(std::make_unique<engine::Preferences>());
        auto* store = fresh.FindSystem<engine::Preferences>();
        store->SetString("RaceSettings", c.stored);
        // The count and the kept key are both read from the log, so it may hold only what this
        // case writes.
        LogLines().Clear();
        const RaceSettings& r = DataManager::GetRaceSettings();
        EXPECT_EQ(r.RaceNum, c.raceNum);
        // None of these records has a completed environment, so a race number of 5 or more also
        // goes through the migration and its progress becomes the remainder by five. Below that
        // the stored 2 must come through unchanged.
        EXPECT_EQ(r.EnvironmentProgress, c.raceNum >= 5 ? c.raceNum % 5 : 2);
        EXPECT_EQ(store->GetString("RaceSettings"), engine::ToJson(r));
        // Errors and warnings are counted together, so a second message about the same damage
        // fails the test whatever its level.
        EXPECT_EQ(LogLines().Count(engine::LogLevel::Error) + LogLines().Count(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, c.said));
        const std::string kept = KeptKey(LogLines());
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the key begins with the prefix.
        EXPECT_EQ(kept.rfind("RaceSettings.corrupt-", 0), 0u) << kept;
        EXPECT_EQ(store->GetString(kept), c.stored);
    }
}

TEST_F(SavedValuesTest, BrokenRecordTextStartsFreshAndIsKeptAside) {
    // This is not JSON at all: the name has no quotes and the brace is never closed. No member can
    // be saved from it, so RaceNum reads 0 and not 3.
    prefs->SetString("RaceSettings", "{RaceNum: 3");
    LoadManagers();
    EXPECT_EQ(DataManager::GetRaceSettings().RaceNum, 0);
    EXPECT_EQ(prefs->GetString("RaceSettings"), engine::ToJson(DataManager::GetRaceSettings()));
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "RaceSettings"));
    EXPECT_EQ(prefs->GetString(KeptKey(LogLines())), "{RaceNum: 3");
}

TEST_F(SavedValuesTest, SoundSwitchMutesBothSourcesMusicSwitchOnlyTheMusic) {
    LoadManagers();
    AudioManager& audio = *AudioManager::Instance();
    DataManager::SetMusic(false);
    // MusicActive holds the player's choice and MusicMuted whether the source is silent. They are
    // separate because sound being off can silence music that is switched on.
    EXPECT_EQ(prefs->GetInt("MusicActive", -1), 0);
    EXPECT_EQ(prefs->GetInt("MusicMuted", -1), 1);
    EXPECT_TRUE(audio.MusicAudioSource()->Mute());
    EXPECT_FALSE(audio.SFXAudioSource()->Mute());

    DataManager::SetSFX(false);
    EXPECT_EQ(prefs->GetInt("SFXActive", -1), 0);
    EXPECT_EQ(prefs->GetInt("SFXMuted", -1), 1);
    // The music was already muted by its own switch, and turning all sound off leaves it so.
    EXPECT_EQ(prefs->GetInt("MusicMuted", -1), 1);
    EXPECT_TRUE(audio.SFXAudioSource()->Mute());
    EXPECT_TRUE(audio.MusicAudioSource()->Mute());

    // Sound back on with the music switch off: effects only. Music on while sound is off: quiet.
    DataManager::SetSFX(true);
    EXPECT_FALSE(audio.SFXAudioSource()->Mute());
    EXPECT_TRUE(audio.MusicAudioSource()->Mute());
    DataManager::SetSFX(false);
    // The choice is stored while sound is off but has no audible effect yet; it comes through when
    // sound is turned back on below.
    DataManager::SetMusic(true);
    EXPECT_TRUE(audio.MusicAudioSource()->Mute());
    DataManager::SetSFX(true);
    EXPECT_FALSE(audio.MusicAudioSource()->Mute());
    EXPECT_EQ(prefs->GetInt("MusicMuted", -1), 0);
}

TEST_F(SavedValuesTest, AStartWithTheMusicSwitchOffKeepsTheMusicQuiet) {
    // The two keys disagree: the switch is off, yet the music is stored as not muted. The start
    // has to follow the switch, or the music would play.
    prefs->SetInt("MusicActive", 0);
    prefs->SetInt("MusicMuted", 0);  // as a save from before the switch silenced the music
    LoadManagers();
    EXPECT_TRUE(AudioManager::Instance()->MusicAudioSource()->Mute());
    EXPECT_FALSE(AudioManager::Instance()->SFXAudioSource()->Mute());
}

TEST_F(SavedValuesTest, EmptyStoredNicknameReadsAsPlayerAndIsWrittenBack) {
    // The key exists but holds nothing, so a check for a missing key alone would return an empty
    // name.
    prefs->SetString("NickName", "");
    EXPECT_EQ(DataManager::GetNickName(), "Player");
    EXPECT_EQ(prefs->GetString("NickName"), "Player");
    DataManager::SetNickName("Ava");
    EXPECT_EQ(DataManager::GetNickName(), "Ava");
    EXPECT_FALSE(prefs->HasUnsavedChanges());  // flushed at once
}

TEST_F(SavedValuesTest, TypedValueEncodings) {
    PlayerPrefsBool flag("Flag", true, true);
    EXPECT_TRUE(flag.Value());  // missing: the default, never written
    EXPECT_FALSE(prefs->HasKey("Flag"));
    // Written behind the variable's back, and the next Value call sees it, so the variable does
    // not hold on to an earlier result.
    prefs->SetInt("Flag", 2);
    EXPECT_FALSE(flag.Value());  // only exactly 1 is true
    flag.SetValue(true);
    EXPECT_EQ(prefs->GetInt("Flag"), 1);
    EXPECT_FALSE(prefs->HasUnsavedChanges());

    PlayerPrefsVector3 v3("V3", {1, 2, 3}, true);
    v3.SetValue({1.5f, -2.25f, 10});
    // Components are stored with two decimals. These three survive the trip unchanged, so the
    // value read back can be compared exactly.
    EXPECT_EQ(prefs->GetString("V3"), "(1.50, -2.25, 10.00)");
    EXPECT_EQ(v3.Value(), engine::Vec3(1.5f, -2.25f, 10));
    PlayerPrefsVector2 v2("V2", {7, 8}, true);
    v2.SetValue({0.125f, 3});
    // 0.125 lies exactly between 0.12 and 0.13 and is stored as 0.12, so a value with more than
    // two decimals does not come back as it was set.
    EXPECT_EQ(prefs->GetString("V2"), "(0.12, 3.00)");

    PlayerPrefsDateTime when("When", DateTime{2024, 3, 9, 17, 5, 0}, true);
    EXPECT_EQ(when.Value(), (DateTime{2024, 3, 9, 17, 5, 0}));
    // Month comes before day, so this is the ninth of March, and hours run to 24. Unlike the flag
    // above, reading a missing date stores its default.
    EXPECT_EQ(prefs->GetString("When"), "03/09/2024 17:05:00");  // missing: the default is written
    when.SetValue(DateTime{1999, 12, 31, 23, 59, 58});
    EXPECT_EQ(prefs->GetString("When"), "12/31/1999 23:59:58");
}

TEST_F(SavedValuesTest, MalformedVectorAndDateTextReadAsDefaultsAndStayStored) {
    struct Case {
        const char* key;
        const char* text;
    };
    // One text has too few numbers, one lacks the parentheses, and one has letters where numbers
    // belong. Each gets its own key, so no case can see another's text.
    for (Case c : {Case{"V3", "(1.00, 2.00)"}, Case{"V3b", "1, 2, 3"}, Case{"V3c", "(a, b, c)"}}) {
        prefs->SetString(c.key, c.text);
        PlayerPrefsVector3 v(c.key, {4, 5, 6}, true);
        EXPECT_EQ(v.Value(), engine::Vec3(4, 5, 6)) << c.text;
        // The text is left alone, in contrast to a damaged number, which is replaced and kept
        // under another key.
        EXPECT_EQ(prefs->GetString(c.key), c.text);
    }
    prefs->SetString("When", "yesterday");
    PlayerPrefsDateTime when("When", DateTime{2020, 1, 2, 3, 4, 5}, true);
    EXPECT_EQ(when.Value(), (DateTime{2020, 1, 2, 3, 4, 5}));
    // The default is written only when the key is missing; text that cannot be read stays as it
    // is.
    EXPECT_EQ(prefs->GetString("When"), "yesterday");
}

TEST(SaveKeysTable, EveryKeyIsDeclaredOnce) {
    // The inner loop starts one past the outer, so each pair of names is compared once and no name
    // is compared with itself. Two entries sharing a name would overwrite each other's stored
    // value.
    for (std::size_t i = 0; i < SaveKeys::kAll.size(); ++i)
        for (std::size_t j = i + 1; j < SaveKeys::kAll.size(); ++j)
            EXPECT_NE(SaveKeys::kAll[i].name, SaveKeys::kAll[j].name);
    // These keys are put together from a name and sometimes a number. Players' saves already use
    // this form, so changing it would leave their stored levels, progress and balances unread.
    EXPECT_EQ(SaveKeys::CardLevelKey("shark"), "CardData_shark_Level");
    EXPECT_EQ(SaveKeys::CupProgressKey("Jungle", 2), "CupData_Jungle_2_Progress");
    EXPECT_EQ(SaveKeys::CurrencyBalanceKey("SkipIts"), "Currency_Balance_SkipIts");
}

}  // namespace
