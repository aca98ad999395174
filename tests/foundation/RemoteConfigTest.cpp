/*
 * Checks how remotely served settings reach the game's configuration and what happens to values it
 * cannot accept. The fixture installs fake services that record every request and hand out
 * whatever a test puts in served, then adds the feature registry and the loader to one object.
 * LoadRemoteConfigs fills the loader's own items, InitializeFeatures fills the feature items, and
 * in both an item lands whole or its defaults stand. Feature gates are then compared with the race
 * number kept by DataManager. The flow tests build on the same fixture, with a table of level rows
 * that remote JSON may replace.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FakeServices.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/base/FlowController.hpp"
#include "support/EngineFixture.hpp"

namespace {

using foundation_test::FakeServices;
using Pelmar::Features::FeatureManager;
using Pelmar::Features::FTUE::FlowController;
using Pelmar::Features::FTUE::FlowLevel;

class RemoteConfigTest : public testing_support::EngineTest {
protected:
    // The preferences have to be in place before a test touches DataManager, which keeps the race
    // record in them, and the fake services before the loader makes its first request.
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        services = foundation_test::Install<FakeServices>(E(), &platform::Platform::gameServices);
        auto& preload = E().CreateObject("Preload");
        features = &preload.AddComponent<FeatureManager>();
        loader = &preload.AddComponent<ABTestLoader>();
    }
    // Works on a copy of the whole record and writes it back, so members other than RaceNum keep
    // their values.
    void SetRaceNum(int raceNum) {
        RaceSettings r = DataManager::GetRaceSettings();
        r.RaceNum = raceNum;
        DataManager::SetRaceSettings(r);
    }
    FakeServices* services = nullptr;
    FeatureManager* features = nullptr;
    ABTestLoader* loader = nullptr;
};

TEST_F(RemoteConfigTest, ItemsHoldTheirDefaultsBeforeTheFetch) {
    // Nothing has been fetched at this point, so these are the values the game runs with when no
    // item is served.
    EXPECT_FLOAT_EQ(loader->generalConfig.KillHelper, 1.0f);
    EXPECT_FLOAT_EQ(loader->generalConfig.SharkModeDuration, 5.0f);
    EXPECT_TRUE(loader->generalConfig.FSBeforeLeaderboard);
    EXPECT_EQ(loader->S2Config.FirstTimeAppearanceChestRoom, 8);
    EXPECT_EQ(loader->IAPShopRemoteConfig.ExtraLargeCoinsPrice, 200);
    // Whole numbers are exact as floats, so the lists can be compared directly. The four chances
    // add up to 100.
    EXPECT_EQ(loader->CardRemoteConfiguration.RarytyDropChances, (std::vector<float>{67, 27, 5, 1}));
    // This setting is text, not a number, so a served number would be of the wrong type.
    EXPECT_EQ(loader->miscImprovementsConfig.NbRevives, "1");
}

TEST_F(RemoteConfigTest, FetchOrderPlacesTheAudioAdvertBetweenBotsAndShop) {
    // Both calls write to the same list of requests, so their order here is part of what is
    // checked.
    loader->LoadRemoteConfigs();
    loader->InitializeFeatures();
    const std::vector<std::string> expected{"StartBoostRVConfig",
                                            "MiscImprovementsConfig",
                                            "GeneralConfig",
                                            "FeatureConfig",
                                            "OptimizationS2Config",
                                            "PowerupsV1",
                                            "PowerUpV2",
                                            "BotV2Feature",
                                            "audio_advert(0,-200)",
                                            "IAPShopRemoteConfig",
                                            "CupRemoteConfiguration",
                                            "PowerUpsRemoteConfiguration",
                                            "CardRemoteConfiguration",
                                            "ChestRoomRemoteConfig",
                                            "FlowRemoteConfiguration",
                                            "OptimizationS1Config",
                                            "OptimizationS3Config",
                                            "HybridMetaRemoteConfiguration",
                                            "SpecialOffer",
                                            "RewardBubbleConfig",
                                            "LocalNotificationConfig",
                                            "RemoveLevelGliderConfig",
                                            "SkipItsRemoteConfiguration",
                                            "FeatureConfiguration"};
    // The whole list is compared, so a request that is added, dropped, repeated or moved fails the
    // test, and so does the advert placed at another position.
    EXPECT_EQ(services->calls, expected);
}

TEST_F(RemoteConfigTest, ServedItemsOverwriteNamedMembersAndBadOnesKeepDefaults) {
    // Three kinds of answer at once: an item that fits, an item with one member of the wrong type
    // beside a good one, and an item that is not an object at all. Each is judged on its own, so
    // the bad ones do not stop the good one.
    services->served = {
        {"GeneralConfig", {{"UseSoundFX", true}, {"KillHelper", 2.5}}},
        {"MiscImprovementsConfig", {{"RVCoinsMultiplier", "three"}, {"ActivateBigNotifications", true}}},
        {"CardRemoteConfiguration", "not an object"},
    };
    loader->LoadRemoteConfigs();
    EXPECT_TRUE(loader->generalConfig.UseSoundFX);
    EXPECT_FLOAT_EQ(loader->generalConfig.KillHelper, 2.5f);
    // A member the item does not mention keeps its default; serving an item does not reset the
    // rest of it.
    EXPECT_FLOAT_EQ(loader->generalConfig.SharkModeDuration, 5.0f);
    // Never half applied: the well-typed member of an ill-typed item does not land either.
    EXPECT_FALSE(loader->miscImprovementsConfig.ActivateBigNotifications);
    EXPECT_FLOAT_EQ(loader->miscImprovementsConfig.RVCoinsMultiplier, 2.0f);
    // Text in place of an object gives no members to read, so every default of that item stands.
    EXPECT_EQ(loader->CardRemoteConfiguration.CardMaxLevel, 15);
    EXPECT_TRUE(LogLines().Contains("RVCoinsMultiplier"));
}

// A served item that fits in kind but not in range is refused whole, in one line naming the item
// and the member; its siblings do not land either.
TEST_F(RemoteConfigTest, AServedItemOutOfRangeIsRefusedWhole) {
    struct Case {
        nlohmann::json item;
        // Text the log line must contain; one case also asks for the reason, not just the member's
        // name.
        const char* member;
    };
    // The first number is too large for an int but fits in 64 bits, 1e20 does not fit even there,
    // and the last is one below the smallest int. The good sibling stands before the bad member in
    // one case and after it in the others, so neither order may let it through.
    const Case cases[] = {
        {{{"ActivateFromMinRaceNum", 99999999999}, {"Shark_Enabled", false}}, "ActivateFromMinRaceNum"},
        {{{"ActivateFromMinRaceNum", 1e20}, {"Shark_Enabled", false}},
         "ActivateFromMinRaceNum is out of range"},
        {{{"Shark_Enabled", false}, {"MaxRank_TopRankingStart", -2147483649LL}}, "MaxRank_TopRankingStart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.dump());
        // The count of one line below is per case, so lines from the case before have to go first.
        LogLines().Clear();
        // Puts the item back to its defaults, so that a value landing in one case cannot be
        // mistaken for the result of the next.
        loader->startBoostRVConfig = {};
        services->served = {{"StartBoostRVConfig", c.item}};
        loader->LoadRemoteConfigs();
        // The item serves false and the default is true, so true here proves that the good sibling
        // was not applied.
        EXPECT_TRUE(loader->startBoostRVConfig.Shark_Enabled);
        EXPECT_EQ(loader->startBoostRVConfig.ActivateFromMinRaceNum, 0);
        // With exactly one line in the log, the item's name and the member's name must both be in
        // that line.
        EXPECT_EQ(LogLines().Lines().size(), 1u);
        EXPECT_TRUE(LogLines().Contains("StartBoostRVConfig"));
        EXPECT_TRUE(LogLines().Contains(c.member));
    }
    // The same two members with a value in range both land, which shows that the refusals above
    // came from the number and not from the member names.
    services->served = {{"StartBoostRVConfig", {{"ActivateFromMinRaceNum", 12}, {"Shark_Enabled", false}}}};
    loader->LoadRemoteConfigs();
    EXPECT_EQ(loader->startBoostRVConfig.ActivateFromMinRaceNum, 12);
    EXPECT_FALSE(loader->startBoostRVConfig.Shark_Enabled);
}

// A served item of the right types whose value the game cannot use (a negative price, quantity,
// duration or count; a discount beyond 100 %) is refused whole in one line naming the member, and
// its defaults stand; a value at the edge of its range is taken.
TEST_F(RemoteConfigTest, AServedValueTheGameCannotUseRefusesItsItem) {
    struct Case {
        const char* item;
        nlohmann::json served;
        // What the log line must say: at least the member, and in some cases the value and the
        // allowed range too.
        const char* said;
    };
    // Every value here has a type its member accepts, so only the range check can refuse it. In a
    // list the index of the bad entry is named, counted from zero: in 67, -1, 5 that is entry 1.
    const Case cases[] = {
        {"IAPShopRemoteConfig", {{"SmallCoinsPrice", -1}, {"LargeGemsQuantity", 5}}, "SmallCoinsPrice is out of range: -1"},
        {"IAPShopRemoteConfig", {{"DealCoinsQuantity", INT_MIN}}, "DealCoinsQuantity"},
        {"GeneralConfig", {{"SharkModeDuration", -2.5}, {"UseSoundFX", true}}, "SharkModeDuration"},
        {"MiscImprovementsConfig", {{"RVCoinsMultiplier", -2}}, "RVCoinsMultiplier"},
        {"CardRemoteConfiguration", {{"CardMaxLevel", 0}}, "CardMaxLevel is out of range: 0 (it must be at least 1)"},
        {"CardRemoteConfiguration", {{"RarytyDropChances", {67, -1, 5}}}, "RarytyDropChances[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.served.dump());
        LogLines().Clear();
        // The items are not reset between cases, so the checks after the loop would catch a value
        // that any of the cases had let through.
        services->served = {{c.item, c.served}};
        loader->LoadRemoteConfigs();
        EXPECT_EQ(LogLines().Lines().size(), 1u);
        EXPECT_TRUE(LogLines().Contains(c.item));
        EXPECT_TRUE(LogLines().Contains(c.said));
    }
    // The item served 5 for this member, which is acceptable alone, but the negative price beside
    // it kept the whole item out.
    EXPECT_EQ(loader->IAPShopRemoteConfig.LargeGemsQuantity, 1200) << "refused whole";
    EXPECT_FALSE(loader->generalConfig.UseSoundFX);
    EXPECT_FLOAT_EQ(loader->generalConfig.SharkModeDuration, 5.0f);
    EXPECT_EQ(loader->CardRemoteConfiguration.CardMaxLevel, 15);

    // Feature items go through the same check.
    services->served = {{"SpecialOffer", {{"DiscountPercent", 150}}},
                        {"SkipItsRemoteConfiguration", {{"IntroFreeQuantity", -3}}}};
    LogLines().Clear();
    // SpecialOffer and SkipItsRemoteConfiguration are fetched by this call, so their messages can
    // only appear after it.
    loader->InitializeFeatures();
    EXPECT_TRUE(LogLines().Contains("DiscountPercent is out of range: 150 (it must be from 0 to 100)"));
    EXPECT_TRUE(LogLines().Contains("IntroFreeQuantity"));
    // The refused item still leaves a readable configuration, holding its default of one.
    EXPECT_EQ(FeatureManager::Configuration()->SkipIts.Config()->IntroFreeQuantity, 1);

    // Both values sit exactly on their lower limit: a price may be 0, while a card's top level
    // must be at least 1.
    services->served = {{"IAPShopRemoteConfig", {{"SmallCoinsPrice", 0}}}, {"CardRemoteConfiguration", {{"CardMaxLevel", 1}}}};
    loader->LoadRemoteConfigs();
    EXPECT_EQ(loader->IAPShopRemoteConfig.SmallCoinsPrice, 0);
    EXPECT_EQ(loader->CardRemoteConfiguration.CardMaxLevel, 1);
}

// Rows of a designer list that starts empty are checked against the row type itself.
TEST_F(RemoteConfigTest, RowsOfAnEmptyDesignerListAreChecked) {
    Pelmar::Features::FTUE::FlowConfiguration asset;
    ASSERT_TRUE(asset.FlowLevels.empty());
    // The first row is good and the second is not. Rows are checked before the list is changed, so
    // the good row is not added either, and the message counts rows from zero.
    EXPECT_FALSE(asset.ImportFromJson(R"({"FlowLevels":[{"Level":1},{"Level":"two"}]})"));
    EXPECT_TRUE(asset.FlowLevels.empty());
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "FlowLevels[1].Level"));
    // A refused import does not spoil the object: the same asset takes a correct text afterwards.
    EXPECT_TRUE(asset.ImportFromJson(R"({"FlowLevels":[{"Level":1},{"Level":2}]})"));
    EXPECT_EQ(asset.FlowLevels.size(), 2u);
}

TEST_F(RemoteConfigTest, InterstitialBeforeARaceFollowsTheCounters) {
    struct Case {
        int minGames, minSessions, games, launches;
        bool expected;
    };
    // A minimum of -1 switches that counter off, so with both at -1 the advert may show at 0
    // games. Otherwise the counter must be above the minimum, not equal to it: with a minimum of 3
    // games, 3 is refused and 4 is accepted, and with 2 sessions, 2 is refused and 3 is accepted.
    for (Case c : {Case{-1, -1, 0, 1, true}, Case{3, -1, 3, 1, false}, Case{3, -1, 4, 1, true},
                   Case{-1, 2, 5, 2, false}, Case{-1, 2, 5, 3, true}}) {
        GeneralConfig g;
        g.FSBeforeGameMinGames = c.minGames;
        g.FSBeforeGameMinSessions = c.minSessions;
        // CanTriggerFSBeforeGame takes no arguments and reads both counters from the services, so
        // they have to be set before the call.
        services->gamesPlayed = c.games;
        services->launches = c.launches;
        EXPECT_EQ(g.CanTriggerFSBeforeGame(), c.expected)
            << c.minGames << " " << c.minSessions << " " << c.games;
    }
}

TEST_F(RemoteConfigTest, FeatureGatesCompareTheNextRaceNumber) {
    // The level function is supplied by InitializeFeatures; until then the level reads as 0
    // instead of failing.
    EXPECT_EQ(FeatureManager::CurrentLevel(), 0);  // no level function yet
    services->served = {
        {"HybridMetaRemoteConfiguration", {{"IsEnabled", false}, {"FirstTimeAppearance", 50}}},
        {"SkipItsRemoteConfiguration", {{"IsEnabled", true}, {"FirstTimeAppearance", 3}}}};
    loader->InitializeFeatures();
    auto& config = *FeatureManager::Configuration();

    struct Case {
        int raceNum;
        bool bubble;
        bool skipIts;
    };
    // The level is the race number plus one, and a gate opens once it reaches FirstTimeAppearance.
    // SkipIts is served 3, so race 2 gives level 3 and opens it. RewardBubble is not served and
    // keeps its default: race 6 gives level 7 and is closed, race 7 gives level 8 and is open.
    // These pairs pin the edge of each gate.
    for (Case c : {Case{0, false, false}, Case{2, false, true}, Case{6, false, true}, Case{7, true, true}}) {
        SetRaceNum(c.raceNum);
        EXPECT_EQ(FeatureManager::CurrentLevel(), c.raceNum + 1);
        EXPECT_EQ(static_cast<bool>(config.RewardBubble), c.bubble) << c.raceNum;
        EXPECT_EQ(static_cast<bool>(config.SkipIts), c.skipIts) << c.raceNum;
        EXPECT_TRUE(static_cast<bool>(config.HybridMeta));  // whatever is served
        EXPECT_FALSE(config.TransportShop());
    }
    // The gate ignores the served IsEnabled, but the configuration still carries it for code that
    // reads the item directly.
    EXPECT_FALSE(config.HybridMeta.Config()->IsEnabled);  // the served item is still readable
}

TEST_F(RemoteConfigTest, AMissingItemReadsAsOffAndASecondRegistryRemovesItself) {
    auto& config = *FeatureManager::Configuration();
    // A null configuration has to read as a closed gate, since the conversion to bool is made with
    // no check by the caller.
    config.SpecialOffer.Initialize(std::shared_ptr<Pelmar::Features::FeatureConfig>());
    EXPECT_FALSE(static_cast<bool>(config.SpecialOffer));

    auto& later = E().CreateObject("LaterScene");
    later.AddComponent<FeatureManager>();
    // The first registry stays the shared one, and the newcomer takes its whole object down with
    // it, not just its own component.
    EXPECT_EQ(FeatureManager::Instance(), features);
    EXPECT_FALSE(later.IsAlive());
}

TEST_F(RemoteConfigTest, ReflectiveWiringTakesItemsOfTheExactClass) {
    // Level 1 meets an appearance of 1, so the gate can open only if this item was matched to
    // RewardBubble. The list has nothing of the class SkipIts needs, and that gap is logged with
    // the class name.
    auto bubble = std::make_shared<Pelmar::RandomRewardBubble::RewardBubbleConfig>();
    bubble->FirstTimeAppearance = 1;
    FeatureManager::Initialize([] { return 1; }, {bubble});
    EXPECT_TRUE(static_cast<bool>(FeatureManager::Configuration()->RewardBubble));
    EXPECT_TRUE(LogLines().Contains("No configuration loaded for feature type SkipItsRemoteConfiguration"));
}

class FlowTest : public RemoteConfigTest {
protected:
    // Builds a controller with three designer rows and optional remote JSON. The JSON is set on
    // the loader before the controller exists, because the controller takes it from there; an
    // empty text leaves the designer rows in use.
    FlowController& MakeFlow(std::string served = {}) {
        loader->FlowConfiguration.Json = std::move(served);
        auto& obj = E().CreateObject("Flow");
        // The batch holds back the controller's start until its rows are filled in. Without it the
        // rows would be assigned after the JSON had been applied and would overwrite it.
        E().BeginBatch();
        auto& flow = obj.AddComponent<FlowController>();
        flow.flowConfiguration->FlowLevels = {{1, true, false, false, false, false},
                                              {3, true, true, false, false, false},
                                              {6, true, true, true, true, true}};
        E().EndBatch();
        return flow;
    }
};

TEST_F(FlowTest, RowsAreTheGreatestLevelNotAbove) {
    auto& flow = MakeFlow();
    // Rows exist for levels 1, 3 and 6. Level 2 falls back to row 1, 6 matches its own row, and 40
    // uses the last one. Nothing lies at or below 0, so the answer is null and callers have to
    // check for it.
    EXPECT_EQ(flow.GetFlowLevel(2)->Level, 1);
    EXPECT_EQ(flow.GetFlowLevel(6)->Level, 6);
    EXPECT_EQ(flow.GetFlowLevel(40)->Level, 6);
    EXPECT_EQ(flow.GetFlowLevel(0), nullptr);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "Flow level not found for level 0"));

    // With no row for level 0 the shop reads as disabled, so the missing row is handled inside the
    // query.
    FeatureManager::Initialize([] { return 0; });
    EXPECT_FALSE(flow.IsShopEnabled());
    // Level 4 uses the row for level 3, which turns cards on and leaves cups off.
    FeatureManager::Initialize([] { return 4; });
    EXPECT_TRUE(flow.IsCardsEnabled());
    EXPECT_FALSE(flow.IsCupsEnabled());
}

TEST_F(FlowTest, RemoteJsonReplacesTheRowsOrLeavesThemWhenBroken) {
    auto& flow = MakeFlow(R"({"FlowLevels":[{"Level":1,"Cups":true}]})");
    // One row instead of three shows that the remote list replaces the designer's rows and is not
    // merged with them.
    ASSERT_EQ(flow.flowConfiguration->FlowLevels.size(), 1u);
    EXPECT_TRUE(flow.flowConfiguration->FlowLevels[0].Cups);
    EXPECT_FALSE(flow.flowConfiguration->FlowLevels[0].Shop);  // a new row starts from defaults
    EXPECT_EQ(
        flow.flowConfiguration->ExportToJson(),
        R"({"FlowLevels":[{"Level":1,"Shop":false,"Cards":false,"Powerups":false,"Cups":true,"StartBoost":false}]})");

    // Three ways to fail: a member of the wrong type, text that breaks off, and valid JSON that is
    // not an object.
    for (const char* broken : {R"({"FlowLevels":[{"Level":"one"}]})", R"({"FlowLevels":)", "[1,2]"}) {
        Pelmar::Features::FTUE::FlowConfiguration asset;
        // A row unlike any in the broken texts, so that finding it afterwards shows the old list
        // survived whole.
        asset.FlowLevels = {{2, true, true, true, true, true}};
        EXPECT_FALSE(asset.ImportFromJson(broken)) << broken;
        ASSERT_EQ(asset.FlowLevels.size(), 1u);
        EXPECT_EQ(asset.FlowLevels[0].Level, 2);
    }
}

}  // namespace
