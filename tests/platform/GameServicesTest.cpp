// The start-up event and the adverts of the desktop game services: the event is raised once on the
// first frame and replayed to late listeners; every advert completion runs exactly once, never
// inside the request, with the configured outcome, and with failure when the services shut down.
#include <gtest/gtest.h>

#include <vector>

#include "platform/DesktopGameServices.hpp"
#include "support/EngineFixture.hpp"

namespace {

using platform::AdvertOutcome;
using platform::DesktopGameServices;
using platform::PlatformSettings;

// Drives the game services frame by frame and records when each callback arrives. A frame is one
// call to Tick, so waits are counted and do not depend on real time. Most tests Tick once before
// asking for anything, because that frame finishes start-up and announces the rewarded video. A
// request then completes on the Tick given by its configured outcome, or with failure at Shutdown
// or destruction, so whatever its callback captures must live until then.
class GameServicesTest : public testing_support::EngineTest {
protected:
    std::shared_ptr<PlatformSettings> settings = std::make_shared<PlatformSettings>();
};

// One completion seen by a test: the frame it came in (0: inside the request) and its flag.
struct Completion {
    long frame;
    bool success;
};

TEST_F(GameServicesTest, InitialisationFinishesOnceOnTheFirstFrameAndIsReplayedToLateListeners) {
    DesktopGameServices services(settings);
    int early = 0, removed = 0, late = 0;
    services.AddInitializationFinishedListener([&](const platform::InitializationResult&) { ++early; });
    auto token =
        services.AddInitializationFinishedListener([&](const platform::InitializationResult&) { ++removed; });
    // Removal goes by the token returned at registration. It happens before the first Tick, so
    // this listener must hear nothing.
    services.RemoveInitializationFinishedListener(token);
    EXPECT_FALSE(services.IsInitialized());
    EXPECT_EQ(early, 0);

    for (int i = 0; i < 3; ++i) services.Tick();
    EXPECT_TRUE(services.IsInitialized());
    EXPECT_EQ(early, 1);
    EXPECT_EQ(removed, 0);

    services.AddInitializationFinishedListener([&](const platform::InitializationResult&) { ++late; });
    EXPECT_EQ(late, 1);  // at once, inside the call
    services.Tick();
    // One call each: the late listener had its replay and must not be called again by a later
    // Tick.
    EXPECT_EQ(early + late, 2);
}

TEST_F(GameServicesTest, RewardedCompletionsRunExactlyOnceWithTheConfiguredOutcome) {
    struct Case {
        const char* name;
        AdvertOutcome outcome;
        bool available;
        long frame;  // the Tick after the request that completes it
        bool success;
    };
    // A wait of 0 is treated as 1, which keeps the answer out of the request. With no video loaded
    // the configured outcome is ignored: success after 5 frames turns into failure after 1.
    const Case cases[] = {
        {"success", {true, 1}, true, 1, true},
        {"failure", {false, 1}, true, 1, false},
        {"success after 5 frames", {true, 5}, true, 5, true},
        {"failure after 3 frames", {false, 3}, true, 3, false},
        {"zero frames still waits a frame", {true, 0}, true, 1, true},
        {"no video loaded", {true, 5}, false, 1, false},
    };
    for (const Case& c : cases) {
        settings->gameServices.rewardedOutcome = c.outcome;
        settings->gameServices.rewardedAvailable = c.available;
        DesktopGameServices services(settings);
        services.Tick();  // initialised, video loaded (or not)
        ASSERT_EQ(services.IsRewardedVideoAvailable(), c.available) << c.name;

        std::vector<Completion> seen;
        long frame = 0;
        // The callback reads the frame by reference, so it stores the loop counter at the time of
        // the answer, not of the request.
        services.ShowRewardedVideo("revive", [&](bool ok) { seen.push_back({frame, ok}); });
        // Ten Ticks outlast the longest wait of 5. The Shutdown after them would answer anything
        // still pending, so a request answered twice would show as a second entry.
        for (frame = 1; frame <= 10; ++frame) services.Tick();
        services.Shutdown();
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_EQ(seen[0].frame, c.frame) << c.name;
        EXPECT_EQ(seen[0].success, c.success) << c.name;
    }
}

TEST_F(GameServicesTest, PlacementOutcomesOverrideTheDefaultAndInterstitialsAlwaysComplete) {
    // Applies to this placement alone; "revive" below keeps the default, success after one frame.
    settings->gameServices.placementOutcomes["double_reward"] = AdvertOutcome{false, 2};
    settings->gameServices.interstitialOutcome = AdvertOutcome{true, 4};
    DesktopGameServices services(settings);
    services.Tick();

    std::vector<std::pair<std::string, long>> order;
    long frame = 0;
    services.ShowRewardedVideo("double_reward", [&](bool ok) {
        order.push_back({ok ? "double+" : "double-", frame});
    });
    services.ShowRewardedVideo("revive", [&](bool ok) {
        order.push_back({ok ? "revive+" : "revive-", frame});
    });
    services.ShowInterstitial("after_death", false, [&] { order.push_back({"after_death", frame}); });
    // Switched off between the two requests. The first was made while an advert was available and
    // takes its 4 frames; the second has none to show but still completes after one, so a game
    // waiting for it can go on.
    settings->gameServices.interstitialAvailable = false;
    services.ShowInterstitial("before_game_fs", false, [&] { order.push_back({"before_game_fs", frame}); });
    for (frame = 1; frame <= 6; ++frame) services.Tick();

    // Completions come in the order of their frames, not of their requests: "double_reward" was
    // asked first but is due on frame 2. Two that fall due together keep the order of the
    // requests.
    std::vector<std::pair<std::string, long>> expected = {
        {"revive+", 1}, {"before_game_fs", 1}, {"double-", 2}, {"after_death", 4}};
    EXPECT_EQ(order, expected);
}

TEST_F(GameServicesTest, ShutdownFailsPendingRequestsOnceAndLaterRequestsAtOnce) {
    // A wait of 100 frames is far longer than the single Tick below, so both adverts are still
    // pending at Shutdown.
    settings->gameServices.rewardedOutcome = AdvertOutcome{true, 100};
    settings->gameServices.interstitialOutcome = AdvertOutcome{true, 100};
    DesktopGameServices services(settings);
    services.Tick();
    std::vector<bool> rewarded;
    int interstitials = 0, privacy = 0;
    services.ShowRewardedVideo("revive", [&](bool ok) { rewarded.push_back(ok); });
    services.ShowInterstitial("after_death", false, [&] { ++interstitials; });
    // Only the number of answers is checked, not whether the rules apply.
    services.AskPrivacyRulesApply([&](bool) { ++privacy; });
    services.Tick();
    EXPECT_TRUE(rewarded.empty());

    services.Shutdown();
    EXPECT_EQ(rewarded, std::vector<bool>{false});
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(privacy, 1);
    // Neither another Tick nor a second Shutdown may answer the same request again.
    services.Tick();
    services.Shutdown();
    EXPECT_EQ(rewarded.size(), 1u);

    // After Shutdown a request is answered with failure inside the call, the one case where it
    // does not wait for a Tick.
    services.ShowRewardedVideo("revive", [&](bool ok) { rewarded.push_back(ok); });
    EXPECT_EQ(rewarded, (std::vector<bool>{false, false}));
}

TEST_F(GameServicesTest, DestroyingTheServicesStillCompletesWhatIsPending) {
    // Declared outside the block so that it outlives the services, whose destructor makes the last
    // call. No Shutdown is called here on purpose.
    std::vector<bool> seen;
    {
        settings->gameServices.rewardedOutcome = AdvertOutcome{true, 50};
        DesktopGameServices services(settings);
        services.Tick();
        services.ShowRewardedVideo("revive", [&](bool ok) { seen.push_back(ok); });
    }
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(GameServicesTest, RewardedLoadedListenersHearEveryChangeOfAvailability) {
    DesktopGameServices services(settings);
    std::vector<bool> heard;
    services.AddRewardedVideoLoadedListener([&](bool loaded) { heard.push_back(loaded); });
    EXPECT_FALSE(services.IsRewardedVideoAvailable());  // nothing has loaded before start-up
    services.Tick();
    services.Tick();
    // Two Ticks bring one announcement, because listeners hear changes and not the state of each
    // frame. Being unavailable before start-up is not announced.
    EXPECT_EQ(heard, std::vector<bool>{true});
    settings->gameServices.rewardedAvailable = false;
    EXPECT_TRUE(services.IsRewardedVideoAvailable());  // what was last announced, until the next frame
    services.Tick();
    EXPECT_FALSE(services.IsRewardedVideoAvailable());
    // Each switch of the setting is heard on the Tick that follows it, which gives true, false,
    // true in the end.
    settings->gameServices.rewardedAvailable = true;
    services.Tick();
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

TEST_F(GameServicesTest, ACompletionThatThrowsDoesNotStopTheOthers) {
    DesktopGameServices services(settings);
    services.Tick();
    int after = 0;
    // Both requests are due on the same Tick. The exception must be caught around each callback:
    // if it left Tick, the second would be lost and the test would end here. Its text goes to the
    // error log.
    services.ShowRewardedVideo("revive", [](bool) { throw std::runtime_error("boom"); });
    services.ShowRewardedVideo("revive", [&](bool) { ++after; });
    services.Tick();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "boom"));
}

TEST(AdvertOutcomeText, Parses) {
    struct Case {
        const char* text;
        std::optional<std::pair<bool, int>> expected;
    };
    // A bare word means one frame, and "after:30" is success after 30. A count of 0 is refused in
    // text, although an outcome built in code may hold 0 and then waits one frame.
    for (const Case& c :
         {Case{"success", std::pair{true, 1}}, Case{"failure", std::pair{false, 1}},
          Case{"after:30", std::pair{true, 30}}, Case{"failure:4", std::pair{false, 4}},
          Case{"success:0", std::nullopt}, Case{"after:", std::nullopt}, Case{"after:x", std::nullopt},
          Case{"maybe", std::nullopt}, Case{"", std::nullopt}}) {
        auto got = platform::ParseAdvertOutcome(c.text);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        // When the text is refused, both sides are empty and there is nothing more to compare.
        if (got) {
            EXPECT_EQ(got->success, c.expected->first) << c.text;
            EXPECT_EQ(got->frames, c.expected->second) << c.text;
        }
    }
}

}  // namespace
