// The developer menu's pages in the game's own scenes: every entry of the "Cheats" page run
// through the menu as a tester runs it, its status line, the language options, and the wipe that
// leaves the player's own files in the data folder alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "economy/CurrencyManager.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/InputField.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Input.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/localization/Localization.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "meta/CardManager.hpp"
#include "meta/ChestRoomPopup.hpp"
#include "meta/CupData.hpp"
#include "meta/CupManager.hpp"
#include "platform/Platform.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/CheatsManager.hpp"
#include "flow/GameManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/DebugMenuView.hpp"
#include "ui/UIManager.hpp"

namespace {

using Pelmar::Features::Cards::CardManager;

// Every test gets its own data folder on disk, holding both the preferences file and the folder
// the headless platform works in, so entries can be judged by what they leave in files. A test
// must call Boot before Run, since services is null until the race is ready.
class Cheats : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process reuse the same path, which works because TearDown removes the folder after each.
        root = std::filesystem::temp_directory_path() / ("cheats_" + std::to_string(::getpid()));
        // The data folder sits one level below root, so a test can put files beside it that
        // TearDown still removes.
        dir = root / "data";
        std::filesystem::create_directories(dir);
        E().SetSystem(std::make_unique<engine::Preferences>(engine::Preferences::FileIn(dir)));
        platform::PlatformSettings settings;
        settings.dataDir = dir.string();
        platform::PlatformSystem::Install(E(), platform::MakeHeadlessPlatform(settings));
    }
    void TearDown() override {
        // The engine goes first, while the folder still exists, so whatever it may write on its
        // way out is removed with the rest.
        EngineTest::TearDown();
        std::filesystem::remove_all(root);
    }
    // Seeds the save before the scenes load, so that the managers start from it. The two values
    // are set independently: Boot(2, 1) gives "Level 3" with the cup at 1/4, so a test must not
    // take one as following from the other.
    void Boot(int raceNum, int cupProgress) {
        foundation::PrefsStore().SetString("RaceSettings", "{\"RaceNum\":" + std::to_string(raceNum) + "}");
        foundation::PrefsStore().SetInt("CupData_Splash Cup_1_Progress", cupProgress);
        testing_support::LoadGameScenes(E());
        Frames(1);
        // Before the race scene's manager has started, the page says it is loading.
        EXPECT_EQ(Status(), "Loading...");
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        services = foundation::CurrentGameServices();
    }
    // Reads the page's first entry, which is the status line, or gives an empty string if the page
    // has none. It asks for the services itself because Boot calls it before the member is set.
    std::string Status() {
        auto entries = foundation::CurrentGameServices()->DebugPageEntries("Cheats");
        return entries.empty() ? std::string() : entries.front().text;
    }
    // True means the entry was run, not that it changed something: "Add Coins" with "abc" returns
    // true and adds nothing.
    bool Run(const std::string& entry, const std::string& input = {}) {
        return services->RunDebugEntry("Cheats", entry, input);
    }
    // The running race's number and the saved one are read apart, so that a step which moves only
    // one of them is caught.
    static int RaceNum() { return RaceManager::Instance()->m_RaceNum(); }
    static int SavedRaceNum() { return DataManager::GetRaceSettings().RaceNum; }
    static CupData& Cup() { return *CupManager::Instance()->CurrentCup(); }
    static int Coins() { return CurrencyManager::Instance()->GetBalance(CurrencyType::Coins); }

    std::filesystem::path root, dir;
    platform::IGameServices* services = nullptr;
};

TEST_F(Cheats, ThePageListsEveryEntryInItsOrderAndTheStatusLine) {
    Boot(2, 3);
    std::vector<std::string> titles;
    for (const auto& entry : services->DebugPageEntries("Cheats")) titles.push_back(entry.text);
    // The level is shown counting from one, so race number 2 reads "Level 3", while the cup's
    // progress of 3 is shown as stored. The order matters beyond this test: the menu names its
    // rows by it, which makes "Add Coins" Row4.
    const std::vector<std::string> expected{"Level 3, Cup 1: Splash Cup - 3/4",
                                            "Complete Level",
                                            "Reset Cup Progress",
                                            "Complete Cup",
                                            "Add Coins",
                                            "Add Gems",
                                            "Add SkipIts",
                                            "Add Card Count",
                                            "Unlock All Cards",
                                            "Collect Three Keys",
                                            "Show Chest Room",
                                            "Reset All Settings"};
    EXPECT_EQ(titles, expected);
    // Index 7 is "Add Card Count", the status line being index 0. Its default shows the tester the
    // name and number form that the entry asks for.
    EXPECT_EQ(services->DebugPageEntries("Cheats")[7].defaultInput, "Boy 10");
    // Only the first page's place and the presence of "Language" are checked, so further pages can
    // be added without changing this test.
    const auto pages = services->DebugPageTitles();
    EXPECT_EQ(pages.front(), "Cheats");
    EXPECT_NE(std::find(pages.begin(), pages.end(), "Language"), pages.end());
}

// The inputs: a number (an empty field is 100), for cards a name and a number one space apart;
// anything else does nothing.
TEST_F(Cheats, InputEntriesTakeOnlyWhatTheyAskFor) {
    Boot(2, 1);
    CardManager* cards = CardManager::Instance();
    auto count = [cards](const char* id) { return cards->GetCardData(id)->CardCount.Value(); };
    // The value is read through a function so that it can be taken just before and just after the
    // entry runs. Only the difference is compared, so the cases can share one running wallet
    // whatever it starts with.
    struct Case {
        const char* entry;
        const char* input;
        std::function<int()> read;
        int change;
    };
    // The inner lambda copies type, because the parameter is gone by the time a case calls it.
    auto wallet = [](CurrencyType type) {
        return [type] { return CurrencyManager::Instance()->GetBalance(type); };
    };
    // The refused inputs each break the form in one way: trailing letters ("12x" is not read as
    // 12), a number too large for a 32-bit int, a leading space, a missing number, a third word.
    // The "Boy 10" case reads Surfer's count, to show that naming one card leaves another alone.
    const Case cases[] = {
        {"Add Coins", "", wallet(CurrencyType::Coins), 100},
        {"Add Coins", "25", wallet(CurrencyType::Coins), 25},
        {"Add Coins", "abc", wallet(CurrencyType::Coins), 0},
        {"Add Coins", "12x", wallet(CurrencyType::Coins), 0},
        {"Add Coins", "99999999999999", wallet(CurrencyType::Coins), 0},
        {"Add Gems", "7", wallet(CurrencyType::Gems), 7},
        {"Add SkipIts", "3", wallet(CurrencyType::SkipIts), 3},
        {"Add SkipIts", " 3", wallet(CurrencyType::SkipIts), 0},
        {"Add Card Count", "Surfer 4", [&] { return count("character_2"); }, 4},
        {"Add Card Count", "Surfer", [&] { return count("character_2"); }, 0},
        {"Add Card Count", "Surfer 4 5", [&] { return count("character_2"); }, 0},
        {"Add Card Count", "Surfer x", [&] { return count("character_2"); }, 0},
        {"Add Card Count", "Boy 10", [&] { return count("character_2"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " \"" + c.input + "\"");
        const int before = c.read();
        EXPECT_TRUE(Run(c.entry, c.input));
        EXPECT_EQ(c.read() - before, c.change);
    }
    // Once each: only the empty field adds 100 coins and only "Surfer 4" adds four cards, so a
    // refused input that still reported success would raise the count.
    EXPECT_EQ(CountLines("Added 100 coins"), 1u);
    EXPECT_EQ(CountLines("Added 4 Surfer cards"), 1u);

    EXPECT_TRUE(Run("Unlock All Cards"));
    for (const auto& card : cards->Cards()) EXPECT_TRUE(card->IsUnlocked()) << card->Settings._id;
    EXPECT_TRUE(Run("Collect Three Keys"));
    EXPECT_EQ(foundation::PrefsStore().GetInt(SaveKeys::ChestroomKeys.name), 3);
    EXPECT_TRUE(Run("Show Chest Room"));
    Frames(2);
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    EXPECT_NE(dynamic_cast<ChestRoomPopup*>(ui->CurrentPopup()), nullptr) << "the chest room is open";
    // Opening the room spends no keys: the three collected above are still in the store.
    EXPECT_EQ(foundation::PrefsStore().GetInt(SaveKeys::ChestroomKeys.name), 3);
}

// The progression steps move the race number and the cup together, then the race is built again
// behind the curtain for the new number.
TEST_F(Cheats, ProgressionStepsMoveTheRaceNumberWithTheCup) {
    // A progressAfter of 0 is not a progress value but asks for the completed check instead. The
    // numbers agree with each other: a reset from race 2 at progress 3 goes back 3 - 1 = 2 races
    // to 0, and one at progress 1 has nowhere to go back to.
    struct Case {
        const char* entry;
        int raceNum, progress;          // before
        int raceNumAfter, progressAfter;
    };
    // The first cup has four races: completing it at progress 1 is four races on, and its
    // progress is then the completed mark (races + 1) until the next cup takes over.
    for (const Case c : {Case{"Complete Level", 2, 3, 3, 4}, Case{"Reset Cup Progress", 2, 3, 0, 1},
                         Case{"Reset Cup Progress", 0, 1, 0, 1}, Case{"Complete Cup", 0, 1, 4, 0}}) {
        SCOPED_TRACE(c.entry + std::string(" from race ") + std::to_string(c.raceNum));
        // Each case needs a game started from its own save, so the fixture is taken down and set
        // up by hand. The pairs stay balanced, as the framework's own SetUp comes before the first
        // case and its TearDown after the last.
        TearDown();
        SetUp();
        Boot(c.raceNum, c.progress);
        // Held from before the entry runs, because completing the cup can make another one current
        // while the check below is about this one.
        CupData* first = &Cup();
        EXPECT_TRUE(Run(c.entry));
        // Checked before another frame runs: the numbers move within the call, and the rebuild
        // follows later.
        EXPECT_EQ(SavedRaceNum(), c.raceNumAfter);
        EXPECT_EQ(RaceNum(), c.raceNumAfter);
        if (c.progressAfter > 0) EXPECT_EQ(first->GetProgress(), c.progressAfter);
        else EXPECT_TRUE(first->IsCompleted());
        bool left = false;
        // The old race is still Ready at this point, so waiting for Ready straight away could
        // succeed without a rebuild. The loop first sees the state leave Ready, within 300 frames.
        for (int i = 0; i < 300 && !left; ++i) {
            Frames(1);
            left = GameManager::Instance()->State() != RaceFlowState::Ready;
        }
        ASSERT_TRUE(left) << "the race is left for the menu and built again";
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        EXPECT_EQ(RaceNum(), c.raceNumAfter);
        // One line is logged for each race gone back, so from 2 to 0 gives two. The case after
        // that expects none, which relies on the count starting afresh with each SetUp.
        if (c.raceNumAfter < c.raceNum)
            EXPECT_EQ(CountLines("Level decreased"), static_cast<std::size_t>(c.raceNum - c.raceNumAfter));
        else
            EXPECT_EQ(CountLines("Level decreased"), 0u);
    }
}

TEST_F(Cheats, TheWipeEmptiesTheSaveAndTheGamesFilesButNothingElseInTheFolder) {
    Boot(3, 2);
    ASSERT_TRUE(Run("Add Coins", "50"));
    // The coins must be in the file before the wipe, or finding no balance in the reopened store
    // would prove nothing.
    ASSERT_TRUE(foundation::PrefsStore().Flush());
    // The game's own entries, and the player's beside them and above.
    std::filesystem::create_directories(dir / "Img" / "CharacterIcons");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // wipe runs.
    std::ofstream(dir / "Img" / "CharacterIcons" / "Rookie_icon.png") << "png";
    // The cache folder is a link to a folder of the player's: the link goes, what it leads to stays.
    std::filesystem::create_directories(root / "shared");
    // A file inside the link's target shows whether the wipe followed the link, as it would then
    // be gone.
    std::ofstream(root / "shared" / "remote.json") << "{}";
    std::filesystem::create_directory_symlink(root / "shared", dir / "cache");
    std::ofstream(dir / "my-notes.txt") << "mine";
    std::filesystem::create_directories(dir / "photos");
    std::ofstream(dir / "photos" / "a.jpg") << "jpg";
    std::ofstream(root / "beside.txt") << "beside";

    ASSERT_TRUE(Run("Reset All Settings"));
    EXPECT_EQ(CountLines("Reset all settings"), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "Img"));
    // symlink_status looks at the link itself. A plain exists would follow it, and would report a
    // link left behind with its target deleted as gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "cache")));
    for (const auto& kept : {dir / "my-notes.txt", dir / "photos" / "a.jpg", root / "beside.txt", root / "shared" / "remote.json"})
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    // The store is still the game's file, now empty: every value reads its default.
    EXPECT_TRUE(std::filesystem::exists(engine::Preferences::FileIn(dir)));
    // A second store read from disk shows what was really written, not what the running game holds
    // in memory.
    engine::Preferences reopened(engine::Preferences::FileIn(dir));
    EXPECT_FALSE(reopened.HasKey(SaveKeys::CurrencyBalanceKey("Coins")));
    EXPECT_FALSE(reopened.HasKey("CupData_Splash Cup_1_Progress"));
    EXPECT_FALSE(reopened.HasKey("RaceSettings"));
}

TEST_F(Cheats, TheLanguageOptionsForceALanguage) {
    Boot(0, 1);
    ASSERT_TRUE(services->RunDebugEntry("Language", "FR", ""));
    EXPECT_EQ(Nimbari::Distribution::Localization::LanguageCode(), "FR");
    EXPECT_EQ(services->DebugPageEntries("Language").front().text, "Language: FR");
    // Forcing a second language shows that the choice can be replaced, not just made once.
    ASSERT_TRUE(services->RunDebugEntry("Language", "EN", ""));
    EXPECT_EQ(Nimbari::Distribution::Localization::LanguageCode(), "EN");
}

// The menu as a tester at the window meets it: its key opens it over the game, taps run the
// entries (an input entry with what its field holds) and switch pages, and it closes again.
TEST_F(Cheats, TheMenuOpensOnItsKeyAndRunsItsPagesByTaps) {
    Boot(2, 1);
    auto* menu = E().FindObjectOfType<Pelmar::UISystem::DebugMenuView>();
    ASSERT_NE(menu, nullptr);
    // One whole press: a frame with the key down, then a frame with it up, so that the next call
    // starts from a released key.
    auto pressKey = [this] {
        E().GetInput().SetKey(Pelmar::UISystem::DebugMenuView::OpenKey, true);
        Frames(1);
        E().GetInput().SetKey(Pelmar::UISystem::DebugMenuView::OpenKey, false);
        Frames(1);
    };
    auto& events = E().GetSystem<engine::EventSystem>();
    // Looked up by path at each use instead of being kept, so a step after a page switch reads the
    // row that stands there now.
    auto row = [this](const std::string& name) { return E().Find("DebugMenu/Window/Panel/Body/" + name); };
    EXPECT_FALSE(menu->IsOpen());
    pressKey();
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->Page(), "Cheats");
    ASSERT_NE(row("Row0"), nullptr);
    EXPECT_EQ(row("Row0")->GetComponent<engine::Text>()->GetText(), "Level 3, Cup 1: Splash Cup - 1/4");

    const int coins = Coins();
    EXPECT_TRUE(events.ClickObject("DebugMenu/Window/Panel/Body/Row4"));  // "Add Coins", its field at "100"
    EXPECT_EQ(Coins() - coins, 100);
    ASSERT_NE(row("Row4Field"), nullptr);
    row("Row4Field")->GetComponent<engine::InputField>()->SetText("25");
    EXPECT_TRUE(events.ClickObject("DebugMenu/Window/Panel/Body/Row4"));
    // Both taps are measured from the same start: 100 from the default, then 25 from the edited
    // field.
    EXPECT_EQ(Coins() - coins, 125);
    // "Complete Level": the status line follows the game while the menu is open.
    EXPECT_TRUE(events.ClickObject("DebugMenu/Window/Panel/Body/Row1"));
    // The tap has already run the entry; the frame lets the open menu refresh its text. Race
    // number 2 becomes 3, shown as "Level 4", and progress goes from 1 to 2.
    Frames(1);
    EXPECT_EQ(row("Row0")->GetComponent<engine::Text>()->GetText(), "Level 4, Cup 1: Splash Cup - 2/4");

    EXPECT_TRUE(events.ClickObject("DebugMenu/Window/Panel/Body/Tab_Language"));
    Frames(1);
    EXPECT_EQ(menu->Page(), "Language");
    EXPECT_TRUE(events.ClickObject("DebugMenu/Window/Panel/Body/Row2"));  // the label, "EN", "FR"
    EXPECT_EQ(Nimbari::Distribution::Localization::LanguageCode(), "FR");
    Frames(1);
    EXPECT_EQ(row("Row0")->GetComponent<engine::Text>()->GetText(), "Language: FR");

    EXPECT_TRUE(events.ClickObject("DebugMenu/Window/Panel/CloseButton"));
    EXPECT_FALSE(menu->IsOpen());
    pressKey();
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->Page(), "Language") << "the menu opens again on the page it was left on";
    pressKey();
    EXPECT_FALSE(menu->IsOpen());
}

}  // namespace
