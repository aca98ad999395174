// The platform as a whole: the recording set notes every call with its arguments and still behaves
// like the headless set; inside an engine it is ticked each frame and shut down when the game
// quits; the developer menu's pages can be listed and run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/PlatformSystem.hpp"
#include "support/EngineFixture.hpp"

namespace {

using platform::DebugEntry;
using platform::DebugPage;

class PlatformTest : public testing_support::EngineTest {};

TEST_F(PlatformTest, RecordingSetNotesCallsWithTheirArgumentsAndForwardsThem) {
    platform::PlatformSettings s;
    // The rewarded video is to report failure, and two ticks after the call are enough for its
    // answer to arrive.
    s.gameServices.rewardedOutcome = {false, 2};
    auto p = platform::MakeRecordingPlatform(s);
    ASSERT_TRUE(p.calls);
    // Ticked before the first call, so that the exact list below also proves that ticks are left
    // out of the record.
    p.Tick();
    std::vector<bool> results;
    p.gameServices->ShowRewardedVideo("revive", [&](bool ok) { results.push_back(ok); });
    // A missing callback is recorded as null and a present one as fn, since a function has no text
    // of its own.
    p.gameServices->ShowInterstitial("glider_fs", true, nullptr);
    p.vibrator->VibrateWaveform({0, 20}, {0, 40}, -1);
    p.application->OpenUrl("https://example.com/chat");
    // The event is recorded as JSON with its keys in alphabetical order. Its empty last member
    // does not appear in the text.
    p.gameServices->ReportCustomEvent(
        {"skipit_used", platform::Properties{{"placement", "skipit_revive"}}, "custom", {}});
    p.Tick();
    p.Tick();

    EXPECT_EQ(results, std::vector<bool>{false});  // forwarded: the configured outcome, once
    std::vector<std::string> texts;
    for (const auto& c : p.calls->Calls()) texts.push_back(c.Text());
    const std::vector<std::string> expected = {
        R"(GameServices.ShowRewardedVideo("revive", fn))",
        R"(GameServices.ShowInterstitial("glider_fs", true, null))",
        R"(Vibrator.VibrateWaveform([0, 20], [0, 40], -1))",
        R"(Application.OpenUrl("https://example.com/chat"))",
        R"(GameServices.ReportCustomEvent({"name":"skipit_used","properties":{"placement":"skipit_revive"},"type":"custom"}))",
    };
    EXPECT_EQ(texts, expected);  // ticks are not calls of the game
    // Counting goes by the method name alone, without the interface name in front.
    EXPECT_EQ(p.calls->Count("OpenUrl"), 1u);
    // These lists belong to the wrapped services, so they show that a call was passed on and not
    // just written down.
    EXPECT_EQ(p.application->OpenedUrls().size(), 1u);
    EXPECT_EQ(p.vibrator->Played().size(), 1u);
}

TEST_F(PlatformTest, RecordingSetStaysOffTheNetwork) {
    platform::PlatformSettings s;
    // Only addresses in this table get a reply. The other request is answered as well, but with an
    // error, so the caller is not left waiting.
    s.http.canned["https://lookup.test/"] = platform::HttpResponse{true, 200, "{}", {}};
    auto p = platform::MakeRecordingPlatform(s);
    std::vector<std::string> errors;
    p.http->Get("https://lookup.test/", [&](const platform::HttpResponse& r) { errors.push_back(r.error); });
    p.http->Get("https://example.com/", [&](const platform::HttpResponse& r) { errors.push_back(r.error); });
    p.Tick();
    // Both callbacks run in the one tick, in the order of the requests. An empty error marks the
    // canned reply as a success.
    EXPECT_EQ(errors, (std::vector<std::string>{"", "network is off in this run"}));
}

TEST_F(PlatformTest, EngineTicksThePlatformAndQuittingFailsWhatIsPending) {
    platform::PlatformSettings s;
    // The delay is far longer than the frames run below, so the video is still pending when the
    // engine quits.
    s.gameServices.rewardedOutcome = {true, 1000};
    auto& system = platform::PlatformSystem::Install(E(), platform::MakeRecordingPlatform(s));
    platform::Platform& p = platform::PlatformSystem::Of(E());
    // Compares addresses: Of must return the installed platform itself, not a copy or a fresh
    // default one.
    ASSERT_EQ(&p, &system.Get());

    int initialised = 0;
    p.gameServices->AddInitializationFinishedListener(
        [&](const platform::InitializationResult&) { ++initialised; });
    // The listener is added before the first frame, which is when initialisation is announced.
    Frames(1);
    EXPECT_EQ(initialised, 1);

    std::vector<bool> rewarded;
    p.gameServices->ShowRewardedVideo("revive", [&](bool ok) { rewarded.push_back(ok); });
    p.application->SetTargetFrameRate(30);
    // The frame rate asked for through the platform has to reach the engine's own clock settings.
    EXPECT_EQ(E().GetTime().TargetFrameRate(), 30);
    Frames(5);
    EXPECT_TRUE(rewarded.empty());
    // This only raises the quit request. The platform is shut down by the engine's Quit two lines
    // below.
    p.application->Quit();
    EXPECT_TRUE(E().QuitRequested());
    E().Quit();
    // The configured outcome was success, so the false can only come from shutting down with the
    // video unanswered.
    EXPECT_EQ(rewarded, std::vector<bool>{false});
}

TEST_F(PlatformTest, AnEngineWithoutAnInstalledPlatformGetsTheRecordingSet) {
    // Nothing has been installed here, so Of has to supply a platform by itself.
    platform::Platform& p = platform::PlatformSystem::Of(E());
    ASSERT_TRUE(p.calls);
    EXPECT_FALSE(p.gameServices->IsChinaBuild());
    // A plain query is recorded just like a command.
    EXPECT_EQ(p.calls->Count("IsChinaBuild"), 1u);
}

TEST_F(PlatformTest, DebugPagesAreListedByOrderAndRun) {
    auto p = platform::MakeHeadlessPlatform({});
    auto& gs = *p.gameServices;
    // The page entries capture these locals by reference, so none of them may run once the test
    // body has ended.
    int level = 3, coins = 0;
    std::string lastInput = "none";
    // Registered first but with order 5, so it must be listed after Cheats, which has order 0.
    gs.RegisterDebugPage(DebugPage{"Options", 5, {DebugEntry::Button("Nothing", [] {})}});
    gs.RegisterDebugPage(
        DebugPage{"Cheats",
                  0,
                  {DebugEntry::Label([&] { return "Level " + std::to_string(level); }),
                   DebugEntry::Button("Complete Level", [&] { ++level; }),
                   DebugEntry::Input("Add Coins", "100",
                                     [&](std::string_view in) {
                                         lastInput = std::string(in);
                                         // The fallback to 100 for empty input is made here, in
                                         // the callback. The default text of the entry is not
                                         // handed in by RunDebugEntry, which is why lastInput can
                                         // be empty.
                                         coins += in.empty() ? 100 : std::stoi(std::string(in));
                                     }),
                   DebugEntry::Button("Broken", [] { throw std::runtime_error("cheat failed"); })}});
    EXPECT_EQ(gs.DebugPageTitles(), (std::vector<std::string>{"Cheats", "Options"}));

    auto entries = gs.DebugPageEntries("Cheats");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, "Level 3");
    EXPECT_EQ(entries[2].defaultInput, "100");

    EXPECT_TRUE(gs.RunDebugEntry("Cheats", "Complete Level", ""));
    // The label's function reads level each time the entries are fetched, so the increment made by
    // the button shows up.
    EXPECT_EQ(gs.DebugPageEntries("Cheats")[0].text, "Level 4");  // labels are asked again
    EXPECT_TRUE(gs.RunDebugEntry("Cheats", "Add Coins", "250"));
    EXPECT_TRUE(gs.RunDebugEntry("Cheats", "Add Coins", ""));
    // 250 from the typed input and 100 from the empty one.
    EXPECT_EQ(coins, 350);
    // The result says that the entry was found and run, not that it succeeded. The exception is
    // caught and logged, so a failing cheat does not bring the game down.
    EXPECT_TRUE(gs.RunDebugEntry("Cheats", "Broken", ""));
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "cheat failed"));

    EXPECT_FALSE(gs.RunDebugEntry("Cheats", "Level 4", ""));  // a label is not runnable
    EXPECT_FALSE(gs.RunDebugEntry("Nope", "Complete Level", ""));
    EXPECT_TRUE(gs.DebugPageEntries("Nope").empty());

    // A menu can also be used without a platform. RunCommand takes page/entry=input in one string:
    // here the page is Cheats, the entry Add Card Count and the input Girl 3.
    platform::DebugMenu menu;
    menu.Register(
        DebugPage{"Cheats", 0, {DebugEntry::Input("Add Card Count", "Boy 10", [&](std::string_view in) {
                      lastInput = std::string(in);
                  })}});
    EXPECT_TRUE(menu.RunCommand("Cheats/Add Card Count=Girl 3"));
    EXPECT_EQ(lastInput, "Girl 3");
    // Without a slash there is no page to look in, so the command is refused.
    EXPECT_FALSE(menu.RunCommand("no slash"));

    gs.RemoveDebugPage("Options");
    EXPECT_EQ(gs.DebugPageTitles(), std::vector<std::string>{"Cheats"});
}

TEST_F(PlatformTest, StoreReportsEveryPurchaseOnceAsConfigured) {
    platform::PlatformSettings s;
    s.store.prices = {{"gems_small", "$1.99"}, {"skipits_pack", "$0.99"}};
    // Every answer takes two ticks, including the one for a product without a price.
    s.store.purchaseFrames = 2;
    auto p = platform::MakeHeadlessPlatform(s);
    auto& store = *p.store;
    EXPECT_EQ(store.PriceText("gems_small"), "$1.99");
    EXPECT_EQ(store.PriceText("dealgems"), std::nullopt);  // not sold in the store

    std::vector<std::string> reports;
    // Flattens each report to one line, so that order, outcome and reason are all checked by the
    // single comparison at the end.
    store.AddPurchaseListener([&](const platform::PurchaseResult& r) {
        reports.push_back(r.productId + (r.success ? " ok" : " failed: " + r.reason));
    });
    store.BuyProduct("gems_small");
    store.BuyProduct("dealgems");
    p.Tick();
    EXPECT_TRUE(reports.empty());
    p.Tick();
    // Changed through p.settings, which the running store reads, so it applies to the next
    // purchase without a new platform.
    p.settings->store.purchasesSucceed = false;
    store.BuyProduct("skipits_pack");
    p.Tick();
    p.Tick();
    store.BuyProduct("gems_small");
    // The last purchase has had no tick. Shutdown must fail it with its own reason instead of the
    // configured decline, and the tick that follows must not report it again.
    p.Shutdown();
    p.Tick();
    EXPECT_EQ(reports, (std::vector<std::string>{"gems_small ok", "dealgems failed: unknown product",
                                                 "skipits_pack failed: purchase declined",
                                                 "gems_small failed: store shut down"}));
}

// A completed purchase stays owed until the game finishes it: a later start of the game hears of
// it again, once per new listener; a finished one is never heard of again. Transaction ids never
// repeat in one data folder, and a store left hanging never answers.
TEST_F(PlatformTest, StoreKeepsCompletedPurchasesOwedUntilFinishedAcrossRestarts) {
    // The process id in the name keeps test processes that run at the same time apart. The folder
    // is emptied first in case an earlier run left it behind.
    const auto dir = std::filesystem::temp_directory_path() / ("store_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    platform::PlatformSettings s;
    s.dataDir = dir.string();
    s.store.prices = {{"smallgems", "$0.99"}, {"largegems", "$9.99"}};
    std::vector<platform::PurchaseResult> heard;
    // Copies each report into heard, which outlives the platforms, so that reports from several
    // simulated starts can be compared.
    auto listen = [&](platform::IStore& store) {
        store.AddPurchaseListener([&](const platform::PurchaseResult& r) { heard.push_back(r); });
    };
    {
        auto p = platform::MakeHeadlessPlatform(s);
        listen(*p.store);
        p.store->BuyProduct("smallgems");
        p.store->BuyProduct("largegems");
        p.Tick();
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_TRUE(heard[0].success);
        EXPECT_EQ(heard[0].transactionId, "desktop-000001");
        EXPECT_EQ(heard[1].transactionId, "desktop-000002");
        // Only the first transaction is finished. The second stays in the data folder as owed when
        // this platform is destroyed.
        p.store->FinishTransaction(heard[0].transactionId);  // the first one was credited
    }  // the game ends before crediting the second
    heard.clear();
    {
        auto p = platform::MakeHeadlessPlatform(s);
        listen(*p.store);
        EXPECT_TRUE(heard.empty());  // owed purchases come on a later frame, never inside the call
        p.Tick();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].productId, "largegems");
        // The id has to be the one from the first start, since the game uses it to finish the
        // purchase.
        EXPECT_EQ(heard[0].transactionId, "desktop-000002");
        p.store->FinishTransaction("desktop-000002");
        p.store->FinishTransaction("desktop-000002");  // twice is harmless
        p.store->BuyProduct("smallgems");
        p.Tick();
        ASSERT_EQ(heard.size(), 2u);
        // The number goes on from 2 although both earlier transactions are finished, so the
        // counter is kept apart from the list of owed purchases.
        EXPECT_EQ(heard[1].transactionId, "desktop-000003");
        p.store->FinishTransaction("desktop-000003");

        heard.clear();
        p.settings->store.reportsPerPurchase = 2;  // a store that reports one purchase twice
        p.store->BuyProduct("smallgems");
        p.Tick();
        ASSERT_EQ(heard.size(), 2u);
        // Both reports carry the same id, which is how a game can tell a repeated report from a
        // second purchase.
        EXPECT_EQ(heard[0].transactionId, heard[1].transactionId);
        p.store->FinishTransaction(heard[0].transactionId);

        heard.clear();
        p.settings->store.purchasesAnswered = false;
        p.store->BuyProduct("smallgems");
        for (int i = 0; i < 10; ++i) p.Tick();
        // In the test above, shutdown failed a pending purchase. With answers switched off it must
        // stay silent here as well.
        p.Shutdown();
        EXPECT_TRUE(heard.empty());  // not even at shutdown: the purchase never started
    }
    heard.clear();
    {
        auto p = platform::MakeHeadlessPlatform(s);
        listen(*p.store);
        p.Tick();
        EXPECT_TRUE(heard.empty());  // everything paid was finished
    }
    // A damaged file is kept aside and the store starts with nothing owed.
    std::ofstream(dir / "store.json") << "{ not json";
    {
        // The temporary stream above is closed at the end of its own statement, so the damaged
        // text is fully on disk before this store reads it.
        auto p = platform::MakeHeadlessPlatform(s);
        listen(*p.store);
        p.Tick();
        EXPECT_TRUE(heard.empty());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
