// The power-up upgrade widgets: what a level is worth to the race, buying the next one with coins
// or a video, and the level lists that served JSON may replace.
#include <cmath>

#include "EconomyFixture.hpp"
#include "economy/PowerUpWidget.hpp"
#include "engine/canvas/Button.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/remote/RemoteConfigItems.hpp"

namespace {

using economy_test::EconomyTest;
using Tracking::TransactionPlacement;

// Checks what a power-up widget is worth, what it sells and which level list it uses. SetUp puts
// the remote configuration and its loader in place; a test may then write served JSON into the
// loader before calling Make, which builds the widget and runs one frame, enough for a free first
// level or a served list to take effect. Coins go through the wallet, and the services record
// videos and events.
class PowerUpWidgetTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Pelmar::Features::FeatureManager::Initialize([] { return 1; },
                                                     {std::make_shared<HybridMetaRemoteConfiguration>()});
        loader = &E().CreateObject("Loader").AddComponent<ABTestLoader>();
    }
    // A widget of `type` with the given levels, saved at `level`, with its two buttons.
    PowerUpWidget& Make(PowerUpType type, std::vector<ElementLevelValues> levels, int level) {
        engine::GameObject& go = E().CreateObject("Widget");
        // Kept inactive while it is put together, so that the widget does not start before its
        // type, levels and buttons are set.
        go.SetActive(false);
        auto& w = go.AddComponent<PowerUpWidget>();
        w.powerUpType = type;
        w.powerUpData.PowerUpLevels = std::move(levels);
        w.SetCurrentLevel(level);
        w.upgradeButton = &E().CreateObject("Buy", &go.GetTransform()).AddComponent<engine::Button>();
        w.rvUpgradeButton = &E().CreateObject("Video", &go.GetTransform()).AddComponent<engine::Button>();
        go.SetActive(true);
        E().Step();
        return w;
    }
    ABTestLoader* loader = nullptr;
};

// The value adds the amounts from level 0 up to and including the saved one: 2 + 1 + 1.5 = 4.5 in
// the first case. A widget is maxed out when no entry follows its level, so level 5 over three
// entries counts all three and gives 3, and an empty list gives 0.
TEST_F(PowerUpWidgetTest, TheRaceReadsTheSumOfTheOwnedLevels) {
    struct Case {
        std::vector<ElementLevelValues> levels;
        int level;
        float value;
        bool maxed;
    };
    const std::vector<ElementLevelValues> four = {{5, 2}, {10, 1}, {20, 1.5f}, {40, 1}};
    for (const Case& c :
         {Case{four, 2, 4.5f, false}, Case{four, 3, 5.5f, true},
          Case{{{5, 1}, {10, 1}, {20, 1}}, 5, 3, true},  // a list shortened under a saved level
          Case{{}, 0, 0, true}}) {                       // nothing to buy at all
        SCOPED_TRACE(c.level);
        PowerUpWidget& w = Make(PowerUpType::Giant, c.levels, c.level);
        EXPECT_FLOAT_EQ(w.GetCurrentPowerUpValue(), c.value);
        EXPECT_EQ(w.IsMaxedOut(), c.maxed);
        if (c.maxed) {
            EXPECT_FALSE(w.upgradeButton->GetGameObject().ActiveSelf() ||
                         w.rvUpgradeButton->GetGameObject().ActiveSelf());
        }
        // The first case has a next level at 40 coins but no coins to pay for it; the others have
        // no next level. A saved 5 is not cut down to the list's length either.
        w.TryUpgrade();
        EXPECT_EQ(w.currentLevel(), c.level);
    }
}

TEST_F(PowerUpWidgetTest, ALevelIsBoughtWithCoinsOrAVideoWhenCoinsAreShort) {
    const std::vector<ElementLevelValues> five = {{5, 1}, {10, 1}, {20, 1}, {40, 1}, {80, 1}};
    wallet->AddBalance(CurrencyType::Coins, 60, TransactionPlacement::cheat);
    PowerUpWidget& w = Make(PowerUpType::Freezer, five, 2);
    EXPECT_TRUE(w.upgradeButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(w.rvUpgradeButton->GetGameObject().ActiveSelf());
    // The price is that of the level being reached: going from 2 to 3 costs the 40 of entry 3,
    // leaving 60 - 40 = 20.
    w.TryUpgrade();
    EXPECT_EQ(w.currentLevel(), 3);
    EXPECT_EQ(wallet->GetBalance(CurrencyType::Coins), 20);

    // 20 coins for an 80-coin level: only the video is offered, and it costs no coins.
    EXPECT_FALSE(w.upgradeButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(w.rvUpgradeButton->GetGameObject().ActiveSelf());
    w.TryUpgrade();
    EXPECT_EQ(w.currentLevel(), 3);
    w.TryRVUpgrade();
    ASSERT_EQ(services->videosAsked, std::vector<std::string>{"powerup_upgrade"});
    // The video's answer is a held callback, and calling it with true reports a watched video. The
    // ASSERT above ends the test first if none was asked for.
    services->pending.front()(true);
    EXPECT_EQ(w.currentLevel(), 4);
    EXPECT_EQ(wallet->GetBalance(CurrencyType::Coins), 20);
    EXPECT_FALSE(w.IsFirstUpgrade());
    EXPECT_TRUE(w.IsMaxedOut());
}

TEST_F(PowerUpWidgetTest, AFreeFirstLevelIsTakenOnTheFirstFrame) {
    // Entry 0 costs nothing, so a widget saved at 0 moves to 1 although entry 1 is priced at 100
    // and no coins were added.
    PowerUpWidget& w = Make(PowerUpType::RubberDuck, {{0, 1}, {100, 1}}, 0);
    EXPECT_EQ(w.currentLevel(), 1);
    ASSERT_FALSE(services->customEvents.empty());
    EXPECT_EQ(services->customEvents.back().name, "power_up_upgrade_bought");
}

TEST_F(PowerUpWidgetTest, ServedLevelListsReplaceTheEditorsOnlyWhenTheyFit) {
    // At level 1 this list is worth 2 + 1 = 3 and the served single entry 4, so the value shows
    // which list is in use.
    const std::vector<ElementLevelValues> editor = {{5, 2}, {10, 1}};
    struct Case {
        const char* json;
        bool applied;
    };
    for (Case c : {Case{R"({"PowerUpLevels":[{"price":0,"upgradeAmount":4}]})", true},
                   Case{R"({"PowerUpLevels":[{"price":0,"upgradeAmount":4})", false},  // cut short
                   Case{R"({"PowerUpLevels":"three"})", false},
                   Case{R"({"PowerUpLevels":[{"price":"free","upgradeAmount":4}]})", false},
                   Case{R"({"PowerUpLevels":[{"price":0,"upgradeAmount":1e999}]})", false}}) {
        SCOPED_TRACE(c.json);
        loader->PowerUpsRemoteConfiguration.ShockConfigurationJson = c.json;
        PowerUpWidget& w = Make(PowerUpType::Electric, editor, 1);
        const auto& levels = w.powerUpData.PowerUpLevels;
        if (c.applied) {
            ASSERT_EQ(levels.size(), 1u);
            EXPECT_FLOAT_EQ(w.GetCurrentPowerUpValue(), 4);
        } else {
            ASSERT_EQ(levels.size(), 2u);
            EXPECT_FLOAT_EQ(w.GetCurrentPowerUpValue(), 3);
        }
        // 1e999 is too large for a float or a double, and an infinity let in from it would carry
        // into the sum.
        EXPECT_TRUE(std::isfinite(w.GetCurrentPowerUpValue()));
    }
}

}  // namespace
