// Analytics reports in the journal and in the JSON lines file, and the games and launches counters
// kept across launches.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "TestSupport.hpp"
#include "platform/AnalyticsLog.hpp"
#include "platform/JsonFileStore.hpp"
#include "platform/Platform.hpp"
#include "support/EngineFixture.hpp"

namespace {

using nlohmann::ordered_json;
using platform::CustomEvent;
using platform::ItemTransaction;
using platform::Properties;

// Runs the headless platform in a scratch folder and compares what analytics leaves behind: the
// in-memory journal, the JSON lines file and the counters for launches and games. A test builds
// settings, makes a platform from them, sends reports through its game services and reads the
// results back. Platforms made from the same settings share the data folder and the lines file,
// which is how a second launch is imitated. Files or stores that stand for an earlier run must be
// filled before the platform is made, because the first query already counts the new launch.
class AnalyticsTest : public testing_support::EngineTest {
protected:
    // Only the out folder is created here, because a lines file whose folder is missing is never
    // made. The data folder is left to the platform. Creating a folder that exists is no error, so
    // a test may call this twice.
    platform::PlatformSettings Settings() {
        platform::PlatformSettings s;
        s.dataDir = dir.File("data");
        s.gameServices.analyticsOutPath = dir.File("out/analytics.jsonl");
        std::filesystem::create_directories(dir.File("out"));
        return s;
    }
    // A newline at the end of the file adds no empty entry, since getline then finds nothing more
    // to read. The number of entries is therefore the number of reports written.
    std::vector<std::string> Lines() {
        std::istringstream in(platform_test::ReadFile(dir.File("out/analytics.jsonl")));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    platform_test::ScratchDir dir;
};

TEST_F(AnalyticsTest, EveryReportIsOneJsonLineInTheGamesOrder) {
    auto p = platform::MakeHeadlessPlatform(Settings());
    auto& gs = *p.gameServices;
    // A report's frame is the number of Ticks so far: this one puts the game start in frame 1, and
    // the next puts the five later reports in frame 2.
    p.Tick();
    gs.ReportGameStarted("1", Properties{{"character", "Boy"}, {"cup_index", 0}, {"shark_used", false}});
    p.Tick();
    // The expected text pins the number format: 0.1f must come out as 0.1, not as the widened
    // double 0.10000000149011612, and 40.0 must keep its decimal point.
    gs.ReportGameFinished(true, 120.5f, "1",
                          Properties{{"score", 40.0}, {"completion_percentage", 0.1f}, {"character", "Boy"}});
    // The empty optional before the level leaves no key in the line, not even a null.
    gs.ReportItemTransaction(ItemTransaction{0, platform::ItemCategory::SoftCurrency,
                                             platform::TransactionDirection::In, 50, 150, 3, std::nullopt,
                                             "0"});
    gs.ReportCustomEvent(CustomEvent{
        "mainview", Properties{{"game_count", 1}, {"coin_balance", -1.0}, {"screen_type", "normal"}},
        "custom", std::vector<int>{1, 2, 0}});
    // With all three optionals empty the line shrinks to sequence, frame, event and name.
    gs.ReportCustomEvent(CustomEvent{"chestroom_panel_view", std::nullopt, std::nullopt, std::nullopt});
    gs.ReportRewardedButtonShown("more_coin_menu");

    const std::vector<std::string> expected = {
        R"({"seq":1,"frame":1,"event":"game_started","level":"1","properties":{"character":"Boy","cup_index":0,"shark_used":false}})",
        R"({"seq":2,"frame":2,"event":"game_finished","levelComplete":true,"score":120.5,"level":"1","properties":{"score":40.0,"completion_percentage":0.1,"character":"Boy"}})",
        R"({"seq":3,"frame":2,"event":"item_transaction","item":0,"category":"soft_currency","direction":"In","units":50,"balance":150,"placement":3,"level":"0"})",
        R"({"seq":4,"frame":2,"event":"custom","name":"mainview","properties":{"game_count":1,"coin_balance":-1.0,"screen_type":"normal"},"type":"custom","providers":[1,2,0]})",
        R"({"seq":5,"frame":2,"event":"custom","name":"chestroom_panel_view"})",
        R"({"seq":6,"frame":2,"event":"rewarded_button_shown","placement":"more_coin_menu"})",
    };
    // Whole lines are compared as text, so the order of the keys is checked along with their
    // values.
    EXPECT_EQ(Lines(), expected);
    // The journal holds the same reports.
    auto journal = gs.Journal();
    // Fatal on a mismatch, because the loop indexes the journal by the expected list and would
    // read past the end of a shorter one.
    ASSERT_EQ(journal.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(journal[i].dump(), expected[i]);
}

TEST_F(AnalyticsTest, LinesAreAppendedAcrossRunsAndCountersPersist) {
    {
        // The block destroys this platform before the next is made, so the second run can get its
        // counts only from the data folder.
        auto p = platform::MakeHeadlessPlatform(Settings());
        EXPECT_EQ(p.gameServices->ApplicationLaunches(), 1);
        EXPECT_EQ(p.gameServices->GamesPlayed(), 0);
        p.gameServices->ReportGameStarted("1", {});
        p.gameServices->ReportGameStarted("2", {});
        EXPECT_EQ(p.gameServices->GamesPlayed(), 2);
    }
    // Making a platform adds a launch but no game: launches go from 1 to 2 while games stay at 2.
    // The two lines of the first run plus one new line give the three checked below.
    auto p = platform::MakeHeadlessPlatform(Settings());
    EXPECT_EQ(p.gameServices->ApplicationLaunches(), 2);
    EXPECT_EQ(p.gameServices->GamesPlayed(), 2);
    p.gameServices->ReportGameStarted("3", {});
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find(R"("level":"3")"), std::string::npos);
    EXPECT_EQ(p.gameServices->Journal().size(), 1u);  // the journal is this run's
}

TEST_F(AnalyticsTest, CountersGoToTheStoreTheCallerGives) {
    // The test and the settings share this store, so the counts written by the services can be
    // read straight from it: 6 launches become 7 when the platform starts, and 3 games become 4
    // after one report.
    auto store = std::make_shared<platform::JsonFileStore>();
    store->SetInt("ApplicationLaunches", 6);
    store->SetInt("GamesPlayed", 3);
    platform::PlatformSettings s;
    s.gameServices.counterStore = store;
    auto p = platform::MakeHeadlessPlatform(s);
    EXPECT_EQ(p.gameServices->ApplicationLaunches(), 7);
    p.gameServices->ReportGameStarted("4", {});
    EXPECT_EQ(store->GetInt("GamesPlayed"), 4);
    EXPECT_EQ(store->GetInt("ApplicationLaunches"), 7);
}

// A damaged counters file is kept aside, not overwritten by the fresh counters.
TEST_F(AnalyticsTest, DamagedCountersFileIsKeptAsideAndCountingStartsFromZero) {
    // Correctly paired brackets, 100 levels deep.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // Three kinds of damage: an object cut off before its closing brace, very deep nesting, and a
    // readable array where the counters need an object.
    for (const std::string& damaged :
         {std::string(R"({"GamesPlayed": "many", "ApplicationLaunches": 4)"), deep, std::string("[1, 2]")}) {
        SCOPED_TRACE(damaged);
        // Each case starts with an empty folder, or the file kept aside by the case before would
        // be counted again.
        std::filesystem::remove_all(dir.File("data"));
        std::filesystem::create_directories(dir.File("data"));
        const std::string file = dir.File("data/counters.json");
        platform_test::WriteFile(file, damaged);
        LogLines().Clear();
        {
            platform::JsonFileStore store(file);
            // The first text does hold a readable 4 for this key, yet nothing is salvaged: a
            // damaged file counts as a whole.
            EXPECT_FALSE(store.GetInt("ApplicationLaunches").has_value());
            EXPECT_EQ(LogLines().Lines().size(), 1u);
            EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "damaged"));
            store.SetInt("ApplicationLaunches", 1);
        }
        // A new store on the same path must find the 1, which proves it reached the disk in
        // readable form.
        EXPECT_EQ(platform::JsonFileStore(file).GetInt("ApplicationLaunches"), 1);
        // The rest of the file name after the prefix is left open, but there must be exactly one
        // such file and its content must equal the damaged text.
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dir.File("data")))
            if (entry.path().filename().string().starts_with("counters.json.corrupt-"))
                kept.push_back(platform_test::ReadFile(entry.path().string()));
        EXPECT_EQ(kept, std::vector<std::string>{damaged});
    }
}

// Counts at and beyond an int's range stop at its end instead of wrapping.
TEST_F(AnalyticsTest, CountersSaturate) {
    struct Case {
        const char* stored;
        int launches;  // after this launch
    };
    // At the limit, one more launch changes nothing. 99999999999 does not fit an int and is cut to
    // the limit. 2147483646 reaches the limit by a normal step.
    const Case cases[] = {
        {"2147483647", 2147483647}, {"99999999999", 2147483647}, {"2147483646", 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::filesystem::create_directories(dir.File("data"));
        platform_test::WriteFile(
            dir.File("data/game_services.json"),
            std::string(R"({"GamesPlayed": )") + c.stored + R"(, "ApplicationLaunches": )" + c.stored + "}");
        auto p = platform::MakeHeadlessPlatform(Settings());
        EXPECT_EQ(p.gameServices->ApplicationLaunches(), c.launches);
        p.gameServices->ReportGameStarted("1", {});
        // A wrapped count would be negative, so being above zero is enough to show that it
        // stopped.
        EXPECT_GT(p.gameServices->GamesPlayed(), 0);
    }
}

// A file that cannot be opened or written is said once, naming it, and never made: no folder is
// created on its way; the journal goes on.
TEST_F(AnalyticsTest, AnUnwritableLinesFileIsSaidOnceAndTheJournalGoesOn) {
    platform_test::WriteFile(dir.File("blocker"), "a file where a folder should be");
    // The first two fail on opening, as the parent is a plain file or is absent. On Linux
    // /dev/full opens normally but fails when data is written out, so the late failure is covered
    // too.
    const std::string cases[] = {dir.File("blocker/analytics.jsonl"), dir.File("missing/analytics.jsonl"),
                                 "/dev/full"};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        std::vector<std::string> said;
        platform::PlatformSettings s;
        s.gameServices.analyticsOutPath = path;
        s.gameServices.analyticsOutFailed = [&said](const std::string& line) { said.push_back(line); };
        auto p = platform::MakeHeadlessPlatform(s);
        // Two reports are sent so that a message for each failed write would show up as a second
        // entry.
        p.gameServices->ReportGameStarted("1", {});
        p.gameServices->ReportGameStarted("2", {});
        EXPECT_EQ(p.gameServices->Journal().size(), 2u);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(path), std::string::npos) << said[0];
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

// The journal keeps the latest reports only, so a long run's memory stays flat; the lines file
// and the report numbers still count every one.
TEST_F(AnalyticsTest, TheJournalKeepsTheLatestReports) {
    platform::PlatformSettings s = Settings();
    auto p = platform::MakeHeadlessPlatform(s);
    // Ten more than fit: reports 1 to 10 drop out, the oldest one kept has number 11, and the
    // newest has the full count.
    const std::size_t reports = platform::AnalyticsLog::kJournalSize + 10;
    for (std::size_t i = 0; i < reports; ++i) p.gameServices->ReportGameStarted(std::to_string(i), {});
    const auto journal = p.gameServices->Journal();
    ASSERT_EQ(journal.size(), platform::AnalyticsLog::kJournalSize);
    EXPECT_EQ(journal.back()["seq"], reports);
    EXPECT_EQ(journal.front()["seq"], 11u);
    EXPECT_EQ(Lines().size(), reports);
}

}  // namespace
