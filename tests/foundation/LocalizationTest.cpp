// Translations: the language chosen from the system language, lookups and their fallbacks, the
// labels that follow the language, the longest-string mode, the "LocData" asset and what happens
// when it cannot be read, and the offline gate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakeServices.hpp"
#include "engine/canvas/Text.hpp"
#include "foundation/localization/Localization.hpp"
#include "foundation/localization/LocalizationDebugger.hpp"
#include "foundation/localization/LocalizationIO.hpp"
#include "foundation/localization/LocalizationKeys.hpp"
#include "foundation/services/PlaneModeController.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "foundation/remote/SwitchOffForChina.hpp"
#include "foundation/localization/Translator.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace Nimbari::Distribution;

// Builds a small sheet with the awkward cases the tests need: codes in mixed case, empty cells and
// a row shorter than the code list.
LocalizationData SmallSheet() {
    LocalizationSheet sheet;
    sheet.name = "Test";
    // Cell i of each row belongs to code i, so the order here decides which language a text is
    // for.
    sheet.languageCodes = {"EN", "fr", "HE", "AR", "ZH-CN"};
    sheet.translationRows = {
        {"play", {"Play", "Jouer", "", "Arabic play", "Chinese play"}},
        {"will", {"iiiiiii", "WWW", "", "", ""}},  // 7 characters weigh 7, 3 characters weigh 12
        {"tie", {"ab", "cd"}},                     // a short row: the rest read as empty
    };
    LocalizationData data;
    data.selectedSheetIndex = 0;
    data.sheetVersions.push_back(sheet);
    return data;
}

// Starts each test with the small sheet and a known system language. Nothing needs to be
// initialized by hand for a simple lookup, but a change of system language counts only after the
// translations are started again.
class LocalizationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetSystemLanguage("English");
        LocalizationIO::SetupSheet(SmallSheet());
    }
    // Changes the setting alone; the tests follow it with a restart or a dispose so that the
    // language is chosen anew.
    void SetSystemLanguage(std::string language) {
        platform::PlatformSystem::Of(E()).settings->application.language = std::move(language);
    }
    // A fresh start of the translations, as on a new launch.
    void Restart() {
        // Disposed first, so that Initialize chooses from the current system language instead of
        // keeping the earlier choice.
        Localization::Dispose();
        Localization::Initialize();
    }
    // Makes an object with a text and a translator for the key. The text is added first and
    // aligned left, a known start for the reading-direction checks. Callers run a frame before
    // reading it, since the translation is not there yet on return.
    engine::Text& Label(const std::string& key, Translator** translator = nullptr) {
        auto& obj = E().CreateObject("Label " + key);
        auto& text = obj.AddComponent<engine::Text>();
        text.SetAlignment(engine::TextAnchor::MiddleLeft);
        auto& t = obj.AddComponent<Translator>();
        t.key = key;
        if (translator) *translator = &t;
        return text;
    }
};

TEST_F(LocalizationTest, TheSystemLanguageChoosesTheSheetsCode) {
    struct Case {
        const char* system;
        const char* code;
        bool rightToLeft;
    };
    // The system may give a plain name or a locale string. A language the sheet lacks, such as
    // Swedish, ends in English. The code comes back in capitals, FR, although the sheet writes fr,
    // and Arabic is not treated as right-to-left here.
    const Case cases[] = {
        {"Hebrew", "HE", true},
        {"he_IL.UTF-8", "HE", true},
        {"sv_SE.UTF-8", "EN", false},
        {"Chinese", "ZH-CN", false},
        {"Chinese Simplified", "ZH-CN", false},
        {"Arabic", "AR", false},
        {"French", "FR", false},
        {"Chinese Traditional", "EN", false},  // not in this sheet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        SetSystemLanguage(c.system);
        Restart();
        EXPECT_EQ(Localization::LanguageCode(), c.code);
        EXPECT_EQ(Localization::IsRightToLeftLanguage(), c.rightToLeft);
    }
    // Comes from the last case: Traditional Chinese maps to ZH-TW, which the sheet does not list.
    EXPECT_TRUE(LogLines().Contains(
        engine::LogLevel::Error,
        "ZH-TW is not defined in the localization registry. Switching to English as default."));
}

TEST_F(LocalizationTest, LookupsFallBackToEnglishAndSayEachFallbackOnce) {
    SetSystemLanguage("Hebrew");
    Restart();
    // Drops the lines from starting up, so that the counts below cover the lookups alone.
    LogLines().Clear();

    EXPECT_EQ(Localization::GetTranslation("nope"), "");
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "Key: <color=cyan>nope</color> doesn't exist."));

    // An empty Hebrew cell shows English, logged once however often it is shown.
    EXPECT_EQ(Localization::GetTranslation("play"), "Play");
    EXPECT_EQ(Localization::GetTranslation("play"), "Play");
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(LogLines().Contains("\"play\" has no HE text"));

    // A code passed to the lookup is used for that call only; the current language remains Hebrew.
    EXPECT_EQ(Localization::GetTranslation("play", "fr"), "Jouer");
    // AR is the fourth code but this row has two cells, so the missing one reads as empty and
    // falls back to English.
    EXPECT_EQ(Localization::GetTranslation("tie", "AR"), "ab");  // a cell the short row lacks

    // A code the sheet does not have reads English, logged once.
    LogLines().Clear();
    EXPECT_EQ(Localization::GetTranslation("play", "xx"), "Play");
    Localization::SetLanguage("xx");
    EXPECT_EQ(Localization::LanguageCode(), "EN");
    // The lookup and SetLanguage both met the unknown code, yet they share a single error line.
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Error), 1u);
}

TEST_F(LocalizationTest, LabelsFollowTheLanguageAndItsReadingDirection) {
    Translator* translator = nullptr;
    engine::Text& label = Label("play", &translator);
    // Only this label asks to follow the reading direction; the plain one shows what happens
    // without it.
    translator->_updateRightToLeft = true;
    engine::Text& plain = Label("play");
    Frames(1);
    EXPECT_EQ(label.GetText(), "Play");
    int changes = 0;
    Localization::languageChanged()->Add([&] { ++changes; });

    // FR finds the column written fr, so case does not matter. Labels are updated before the call
    // returns, with no frame needed.
    Localization::SetLanguage("FR");
    EXPECT_EQ(label.GetText(), "Jouer");
    EXPECT_EQ(plain.GetText(), "Jouer");
    EXPECT_EQ(changes, 1);

    Localization::SetLanguage("HE");
    // Hebrew is right-to-left, so the left alignment is mirrored to the right.
    EXPECT_EQ(label.Alignment(), engine::TextAnchor::MiddleRight);
    EXPECT_TRUE(label.RightToLeft());
    EXPECT_EQ(plain.Alignment(), engine::TextAnchor::MiddleLeft);  // it did not ask
    Localization::SetLanguage("AR");
    EXPECT_EQ(label.GetText(), "Arabic play");
    // Going on to a language read from left to right must undo the mirroring, not leave the label
    // on the right.
    EXPECT_EQ(label.Alignment(), engine::TextAnchor::MiddleLeft);
    EXPECT_FALSE(label.RightToLeft());

    // A destroyed label is no longer called; one that translates on enable does so each time.
    E().Destroy(plain.GetGameObject());
    // The destruction takes effect during this frame.
    Frames(1);
    translator->_onEnable = true;
    // Switched off while the language changes and on again afterwards. It last showed the Arabic
    // text, so Jouer proves that it was translated again.
    label.GetGameObject().SetActive(false);
    Localization::SetForcedLanguage("FR");
    label.GetGameObject().SetActive(true);
    EXPECT_EQ(label.GetText(), "Jouer");
    // One more pass over the labels after one has been destroyed; coming back without touching it
    // is the whole check.
    Localization::TranslateAll();
}

TEST_F(LocalizationTest, TheLongestStringIsTheHeaviestByTheRoughWeights) {
    struct Case {
        const char* word;
        int length;
    };
    // The weights follow from the sheet's rows: WWW weighs 12, so W is 4, and seven i weigh 7, so
    // i is 1. Will is then 4 + 1 + 1 + 1 = 7. The last word is written as UTF-8 bytes: three
    // characters in five bytes.
    for (Case c : {Case{"Will", 7}, Case{"", 0}, Case{"MI", 5}, Case{"\xC3\xA9t\xC3\xA9", 6}})
        EXPECT_EQ(Localization::GetRoughLength(c.word), c.length) << c.word;
    // Weight decides and not the number of characters: 12 for WWW beats 7 for the seven i.
    EXPECT_EQ(Localization::GetLongestString("will"), "WWW");
    EXPECT_EQ(Localization::GetLongestString("tie"), "ab");  // the first language wins a tie
}

TEST_F(LocalizationTest, TheDebuggerStepsThroughLanguagesAndShowsTheLongestTexts) {
    Localization::Initialize();
    auto& debugger = E().CreateObject("Debugger").AddComponent<LocalizationDebugger>();
    engine::Text& label = Label("will");
    Frames(1);
    EXPECT_EQ(label.GetText(), "iiiiiii");
    // Holds the key for one frame and releases it for another, so that a second press of the same
    // key counts as a new one.
    auto press = [&](const char* key) {
        E().GetInput().SetKey(key, true);
        Frames(1);
        E().GetInput().SetKey(key, false);
        Frames(1);
    };
    press("o");
    EXPECT_TRUE(debugger.longestStringModeEnabled);
    EXPECT_EQ(label.GetText(), "WWW");  // heavier, though shorter
    // Stepping to a language leaves the longest-string mode. The first press lands on the sheet's
    // first code and the next press on the second.
    press("l");
    EXPECT_FALSE(debugger.longestStringModeEnabled);
    EXPECT_EQ(Localization::ForcedLanguage(), "EN");
    press("l");
    // The forced code is reported as the sheet spells it, unlike LanguageCode(), which answers in
    // capitals.
    EXPECT_EQ(Localization::ForcedLanguage(), "fr");
    EXPECT_EQ(label.GetText(), "WWW");

    // Without a sheet there is nothing to step through, and nothing breaks.
    LocalizationIO::SetupSheet(LocalizationData{});
    auto& empty = E().CreateObject("Empty").AddComponent<LocalizationDebugger>();
    empty.NextLanguage();
    // The index stays at -1, the value for no language chosen, when there are no codes to step to.
    EXPECT_EQ(empty.ForcedIndex(), -1);
}

TEST_F(LocalizationTest, AnUnusableSheetIsRefusedWhole) {
    struct Case {
        const char* json;
        const char* why;
    };
    // Each input breaks one rule, and its message must contain the phrase beside it. EN and en
    // count as a repeated code because codes are matched without regard to case. A row may have
    // fewer texts than there are codes, but not more.
    const Case cases[] = {
        {"{bad", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"sheetVersions": []})", "selectedSheetIndex"},
        {R"({"selectedSheetIndex": -1, "sheetVersions": []})", "selects no sheet"},
        {R"({"selectedSheetIndex": 0, "sheetVersions": [{"name": "s", "languageCodes": ["EN", "en"],
            "translationRows": [{"key": "a", "translations": ["A"]}]}]})",
         "repeated language code"},
        {R"({"selectedSheetIndex": 0, "sheetVersions": [{"name": "s", "languageCodes": ["EN"],
            "translationRows": [{"key": "a", "translations": ["A"]}, {"key": "a", "translations": ["B"]}]}]})",
         "appears twice"},
        {R"({"selectedSheetIndex": 0, "sheetVersions": [{"name": "s", "languageCodes": ["EN"],
            "translationRows": [{"key": "a", "translations": [7]}]}]})",
         "no list of texts"},
        {R"({"selectedSheetIndex": 0, "sheetVersions": [{"name": "s", "languageCodes": ["EN"],
            "translationRows": [{"key": "a", "translations": ["A", "B"]}]}]})",
         "more texts"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that a message left by the one before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(ParseLocalizationData(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // Correctly balanced brackets, but 100 levels deep, so it is the depth that gets it refused.
    std::string deep = std::string(100, '[') + std::string(100, ']'), error;
    EXPECT_FALSE(ParseLocalizationData(deep, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    // Two sheets have indexes 0 and 1, so index 5 is brought down to 1, sheet b. Sheet a also
    // shows that a row with no texts at all is accepted.
    auto beyond = ParseLocalizationData(
        R"({"selectedSheetIndex": 5, "sheetVersions": [{"name": "a", "languageCodes": ["EN"],
            "translationRows": [{"key": "k", "translations": []}]}, {"name": "b", "languageCodes": ["EN"],
            "translationRows": [{"key": "k", "translations": ["B"]}]}]})",
        error);
    ASSERT_TRUE(beyond) << error;
    EXPECT_EQ(beyond->SelectedSheet()->name, "b");  // an index past the end selects the last sheet
}

TEST_F(LocalizationTest, TheShippedSheetCarriesTheBuiltInTextsAndEveryLanguage) {
    // Reads the game's real assets here; the small sheet from SetUp plays no part, as the parsed
    // data is checked directly.
    foundation::SettingsAssets::Current()->SetFolder(FLOATRACE_ASSETS_DIR);
    std::string error;
    auto text = foundation::SettingsAssets::Current()->ReadText("LocData", error);
    ASSERT_TRUE(text) << error;
    auto data = ParseLocalizationData(*text, error);
    ASSERT_TRUE(data) << error;
    const LocalizationSheet& sheet = *data->SelectedSheet();
    LocalizationSet set = LocalizationSet::Build(sheet);
    // The built-in texts stand in when the asset cannot be read, so the English in both places has
    // to agree word for word. A text changed in one must be changed in the other.
    for (const auto& t : Keys::kBuiltIn) {
        const std::string* english = set.Language("EN")->Find(t.key);
        ASSERT_TRUE(english) << t.key;
        EXPECT_EQ(*english, t.english);
    }
    // Walks the enum values from 0 up to Vietnamese; a language placed after it would not be
    // checked.
    for (int l = 0; l <= static_cast<int>(platform::SystemLanguage::Vietnamese); ++l) {
        std::string_view code = SystemLanguageToLanguageCode(static_cast<platform::SystemLanguage>(l));
        EXPECT_TRUE(set.Language(code)) << code;
    }
}

TEST_F(LocalizationTest, AMissingOrBrokenAssetStartsInEnglishWithOneLine) {
    auto dir = std::filesystem::temp_directory_path() / ("floatrace_locdata_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The null pointer stands for a missing file and must come first, since the second round
    // writes the file into the same folder. The cast gives both entries the type const char*,
    // without which the list's type could not be deduced.
    for (const char* contents : {static_cast<const char*>(nullptr), "{\"selectedSheetIndex\": 0,"}) {
        SCOPED_TRACE(contents ? "broken" : "missing");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything reads it.
        if (contents) std::ofstream(dir / "LocData.json") << contents;
        // Discards the sheet from SetUp or from the previous round, so that the asset has to be
        // read again.
        LocalizationIO::Dispose();
        Localization::Dispose();
        foundation::SettingsAssets::Current()->SetFolder(dir.string());
        // With a Hebrew system the English result below must come from the fallback and not from
        // the system language.
        SetSystemLanguage("Hebrew");
        LogLines().Clear();
        // Nothing is initialized by hand: the label's first frame is what starts the translations.
        engine::Text& label = Label(std::string(Keys::SettingsSound));
        Frames(1);
        EXPECT_EQ(label.GetText(), "Sound");
        EXPECT_EQ(Localization::LanguageCode(), "EN");
        EXPECT_TRUE(LocalizationIO::UsingBuiltInTexts());
        // A failed read may log only one line, with no further errors from the lookups that
        // follow.
        ASSERT_EQ(LogLines().Lines().size(), 1u);
        EXPECT_TRUE(
            LogLines().Contains(engine::LogLevel::Error, "starting in English with the built-in texts"));
    }
    std::filesystem::remove_all(dir);
}

TEST_F(LocalizationTest, AssetNamesNeverLeaveTheFolder) {
    foundation::SettingsAssets assets(E());
    assets.SetFolder(FLOATRACE_ASSETS_DIR);
    std::string error;
    // A name that climbs out of the folder is refused even though the assets folder itself is
    // valid.
    EXPECT_FALSE(assets.ReadText("../CMakeLists", error));
    EXPECT_FALSE(assets.ReadText("", error));
    // A name with a separator has no path, and an empty string says so.
    EXPECT_EQ(assets.PathOf("a/b"), "");
}

using OfflineGateTest = testing_support::EngineTest;

TEST_F(OfflineGateTest, AStartGoesThroughAtOnceAndASecondGateRemovesItself) {
    bool started = false;
    // With nothing holding the start back, the callback runs before the call returns, so the local
    // flag can be checked straight away.
    PlaneModeController::TryStartGame([&] { started = true; });
    EXPECT_TRUE(started);
    // Neither callback may run, neither on registering nor on unregistering; FAIL() would end the
    // test as failed.
    PlaneModeController::RegisterToInGameDisconnection([] { FAIL(); }, [] { FAIL(); });
    PlaneModeController::UnregisterFromInGameDisconnection();

    auto& first = E().CreateObject("Gate");
    auto& gate = first.AddComponent<PlaneModeController>();
    auto& second = E().CreateObject("Gate 2");
    second.AddComponent<PlaneModeController>();
    // The Ref becomes empty when its object is destroyed, where a plain reference could not be
    // tested.
    engine::Ref<engine::GameObject> secondRef(&second);
    Frames(1);
    // The gate that was there first stays the instance, and the later one takes its whole object
    // with it.
    EXPECT_EQ(PlaneModeController::Instance(), &gate);
    EXPECT_TRUE(secondRef.IsEmpty());
    EXPECT_TRUE(
        LogLines().Contains(engine::LogLevel::Warning, "Two Plane Mode Controllers present in scene."));
}

TEST_F(OfflineGateTest, AChinaBuildHidesItsObject) {
    struct China : platform::NullGameServices {
        bool IsChinaBuild() override { return true; }
    };
    auto& obj = E().CreateObject("Chat");
    obj.AddComponent<SwitchOffForChina>();
    auto& kept = E().CreateObject("Kept");
    kept.AddComponent<SwitchOffForChina>();
    // Both objects make their check now, while the services still deny a China build.
    Frames(1);  // the recording services say this is not a China build
    EXPECT_TRUE(kept.ActiveSelf());
    foundation_test::Install<China>(E(), &platform::Platform::gameServices);
    E().CreateObject("Hidden").AddComponent<SwitchOffForChina>();
    Frames(1);
    EXPECT_EQ(E().Find("Hidden"), nullptr);
    // Installed after this object had made its check, the China services no longer hide it: the
    // question is asked once at the start.
    EXPECT_TRUE(obj.ActiveSelf());
}

}  // namespace
