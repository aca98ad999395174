/*
 * Checks which reports reach the game services when game code calls the static methods of
 * AnalyticsController. The fixture puts a recording double into the platform, adds the feature and
 * AB-test components, and fills the AnalyticsContext callbacks that supply balances and selected
 * cards. Each test then makes a few calls and reads the double's vectors, where reports stand in
 * the order they were made. The context has to be filled before a call, because the reports take
 * their values from it.
 */
#include <gtest/gtest.h>

#include "FakeServices.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/remote/Features.hpp"
#include "support/EngineFixture.hpp"

namespace {

using foundation_test::FakeServices;
using Tracking::TransactionPlacement;
using Tracking::TransactionSubPlacement;

class AnalyticsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        services = foundation_test::Install<FakeServices>(E(), &platform::Platform::gameServices);
        auto& preload = E().CreateObject("Preload");
        preload.AddComponent<Pelmar::Features::FeatureManager>();
        preload.AddComponent<ABTestLoader>();
        auto& ctx = E().GetSystem<AnalyticsContext>();
        // Skip-its have a balance of their own, so the 4 expected in a spent report shows that the
        // balance was asked for the right item; other items would give 100.
        ctx.balance = [](TransactionItem item) { return item == TransactionItem::skipits ? 4 : 100; };
        ctx.selectedCardId = [](std::string_view type) -> std::optional<std::string> {
            if (type == "Character") return "shark";
            return std::nullopt;  // no floatie or glider selected
        };
    }
    // Not owned here: the platform holds the double, so the pointer is good only while that slot
    // is left alone.
    FakeServices* services = nullptr;
};

// Returns the first property with the name. The marker text keeps a property that was not sent
// apart from one sent empty, and std::get throws if the value is not a string, which fails the
// test.
std::string Text(const platform::Properties& p, std::string_view name) {
    for (const auto& prop : p)
        if (prop.name == name) return std::get<std::string>(prop.value);
    return "<absent>";
}

TEST_F(AnalyticsTest, TransactionsFilterCheatsAndClearNullPlacements) {
    // A cheat is dropped as a whole, so the two real transactions below land at indexes 0 and 1.
    AnalyticsController::TrackCurrencyReceived(TransactionItem::coins, 50, TransactionPlacement::cheat,
                                               TransactionSubPlacement::NULL_);
    EXPECT_TRUE(services->transactions.empty());

    AnalyticsController::TrackCurrencySpent(TransactionItem::skipits, 1, TransactionPlacement::skipit,
                                            TransactionSubPlacement::NULL_);
    AnalyticsController::TrackCurrencyReceived(TransactionItem::gems, 5, TransactionPlacement::NULL_,
                                               TransactionSubPlacement::glider_shop);
    // An assertion rather than an expectation, because the lines below index into the vector.
    ASSERT_EQ(services->transactions.size(), 2u);
    const auto& spent = services->transactions[0];
    EXPECT_EQ(spent.direction, platform::TransactionDirection::Out);
    EXPECT_EQ(spent.category, platform::ItemCategory::Other);
    EXPECT_EQ(spent.balance, 4);
    EXPECT_EQ(spent.placement, static_cast<int>(TransactionPlacement::skipit));
    // NULL_ must arrive as no value at all, not as the number or name of the enumerator.
    EXPECT_FALSE(spent.subPlacement.has_value());
    EXPECT_EQ(spent.level, "0");  // the race number itself
    const auto& received = services->transactions[1];
    EXPECT_FALSE(received.placement.has_value());
    EXPECT_EQ(received.subPlacement, "glider_shop");
    EXPECT_EQ(received.category, platform::ItemCategory::HardCurrency);
}

TEST_F(AnalyticsTest, GameStartSaysRacePlusOneAndMissingCardsReportEmpty) {
    AnalyticsController::GameStart();
    ASSERT_EQ(services->started.size(), 1u);
    // With the race number at 0 a start reports 0 + 1 = 1, whereas a transaction reports the bare
    // 0.
    EXPECT_EQ(services->started[0].level, "1");
    const auto& p = services->started[0].properties;
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].name, "character");
    EXPECT_EQ(Text(p, "character"), "shark");
    // The context had no card of this type, yet the property is still sent, with an empty text.
    EXPECT_EQ(Text(p, "glider"), "");
    EXPECT_EQ(Text(p, "floatie"), "");
}

TEST_F(AnalyticsTest, GameEndReportsPositionOnlyForAWin) {
    // Both ends read the same values, so the win flag alone accounts for the difference in
    // position.
    E().GetSystem<AnalyticsContext>().raceEnd = [] {
        RaceEndReading r;
        r.leaderboardPosition = 1;
        r.bonusCoins = 120;
        return r;
    };
    AnalyticsController::GameEnd(true);
    AnalyticsController::GameEnd(false);
    ASSERT_EQ(services->finished.size(), 2u);
    // The -1 marks a missing property, so the 0 expected for the loss proves it is sent and zeroed
    // rather than left out.
    auto position = [](const platform::Properties& p) {
        for (const auto& prop : p)
            if (prop.name == "leaderboard_position") return std::get<int>(prop.value);
        return -1;
    };
    EXPECT_EQ(position(services->finished[0].properties), 1);
    EXPECT_EQ(position(services->finished[1].properties), 0);
    EXPECT_EQ(services->finished[0].properties.size(), 23u);
    // The score comes out equal to the bonus coins of the reading.
    EXPECT_FLOAT_EQ(services->finished[0].score, 120.0f);
}

TEST_F(AnalyticsTest, CustomEventsCarryTypeAndProvidersExceptPowerUps) {
    AnalyticsController::TrackSkipItUsed("skipit_revive");
    AnalyticsController::PowerUpUpgradeBought("Freezer", 3);
    ABTestLoader::Instance()->startBoostRVConfig.Shark_Enabled = false;
    AnalyticsController::mainview();
    ASSERT_EQ(services->customEvents.size(), 3u);
    const auto& skip = services->customEvents[0];
    EXPECT_EQ(skip.name, "skipit_used");
    EXPECT_EQ(Text(*skip.properties, "placement"), "skipit_revive");  // prefixed once, by the caller
    EXPECT_EQ(skip.type, "custom");
    // An empty optional never equals a plain value, so this checks presence as well as content,
    // and the order of the list too.
    EXPECT_EQ(skip.providers, (std::vector<int>{1, 2, 0}));
    EXPECT_FALSE(services->customEvents[1].type.has_value());
    EXPECT_FALSE(services->customEvents[1].providers.has_value());
    const auto& main = *services->customEvents[2].properties;
    EXPECT_EQ(Text(main, "screen_type"), "normal");
    // Read by index, which fixes this property as the second one; std::get also demands that it is
    // a double.
    EXPECT_DOUBLE_EQ(std::get<double>(main[1].value), -1.0);
}

}  // namespace
