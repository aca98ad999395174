/*
 * Tests the one-time skip-its gift from the race-ready event to the closed popup. Start configures
 * the feature, builds the popup and adds the intro manager, in that order; RaceReadyAt then moves
 * the player to a race and fires the event the manager reacts to. The outcome is read from the
 * current popup, the wallet, the recorded transactions and the preference keys that keep the gift
 * from coming back.
 */
#include <gtest/gtest.h>

#include "economy/CurrencyManager.hpp"
#include "economy/SkipItsIntroManager.hpp"
#include "economy/SkipItsIntroPopup.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/FakeServices.hpp"
#include "foundation/remote/Features.hpp"
#include "support/EngineFixture.hpp"
#include "ui/UIManager.hpp"
#include "ui/UiBuilders.hpp"
#include "menu/MenuBuilders.hpp"

namespace {

namespace Builders = Pelmar::UISystem::Builders;

class SkipItsIntroTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        services =
            foundation_test::Install<foundation_test::FakeServices>(E(), &platform::Platform::gameServices);
        E().CreateObject("Preload").AddComponent<Pelmar::Features::FeatureManager>();
        wallet = &E().CreateObject("Wallet").AddComponent<CurrencyManager>();
        root = Builders::BuildUiRoot(E());
    }
    void Start(bool featureOn) {
        auto config = std::make_shared<SkipItsRemoteConfiguration>();
        config->IsEnabled = featureOn;
        config->IntroFreeQuantity = 2;
        Pelmar::Features::FeatureManager::Initialize(
            [] { return DataManager::GetRaceSettings().RaceNum + 1; }, {config});
        // As in the game, the served items are in place before the screens are built.
        Builders::BuildSkipItsIntroPopup(E(), &root.canvas->GetTransform());
        E().CreateObject("Intro").AddComponent<SkipItsIntroManager>();
        Frames(2);
    }
    void RaceReadyAt(int raceNum) {
        // Stored before the event fires, since listeners work out the level from it.
        DataManager::GetRaceSettings().RaceNum = raceNum;
        EventBus::OnReadyToRace().Invoke();
    }
    SkipItsIntroPopup* Open() {
        auto* popup = Pelmar::UISystem::UIManager::Instance()->CurrentPopup();
        // Gives null for no popup, for one that is no longer active and for a popup of another
        // type, so null means the intro is not showing.
        return popup && popup->IsActive() ? dynamic_cast<SkipItsIntroPopup*>(popup) : nullptr;
    }
    engine::Preferences& Prefs() { return *E().FindSystem<engine::Preferences>(); }

    foundation_test::FakeServices* services = nullptr;
    CurrencyManager* wallet = nullptr;
    Builders::UiRoot root;
};

TEST_F(SkipItsIntroTest, WithTheFeatureOffNothingHappensAndNothingIsWritten) {
    Start(false);
    RaceReadyAt(10);
    // Gaining a skip-it would normally mark the bought-once key, as the claim below does; with the
    // feature off it must leave no trace.
    wallet->AddBalance(CurrencyType::SkipIts, 1, Tracking::TransactionPlacement::shop);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_FALSE(Prefs().HasKey("HAS_SKIP_ITS_BOUGHT_ONCE"));
    EXPECT_FALSE(Prefs().HasKey("WAS_SKIP_ITS_INTRO_SHOWN"));
}

TEST_F(SkipItsIntroTest, TheGiftOpensFromItsLevelAndIsClaimedOnce) {
    Start(true);
    RaceReadyAt(4);  // level 5
    EXPECT_EQ(Open(), nullptr);
    RaceReadyAt(5);  // level 6
    Frames(30);
    SkipItsIntroPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The 2 comes from IntroFreeQuantity in Start, as does the balance after the claim.
    EXPECT_EQ(popup->getFreeSkipItText->GetText(), "Get 2 Free");

    popup->getFreeSkipItButton->Press();
    EXPECT_EQ(wallet->GetBalance(CurrencyType::SkipIts), 2);
    ASSERT_FALSE(services->transactions.empty());
    EXPECT_EQ(services->transactions.back().placement,
              static_cast<int>(Tracking::TransactionPlacement::skipit_introduction));
    EXPECT_TRUE(Prefs().HasKey("WAS_SKIP_ITS_INTRO_SHOWN"));
    EXPECT_TRUE(Prefs().HasKey("HAS_SKIP_ITS_BOUGHT_ONCE"));
    // Brackets the closing delay: still open at 1.3 s, gone by 2.3 s.
    Seconds(1.3f);
    EXPECT_NE(Open(), nullptr);
    Seconds(1.0f);
    EXPECT_EQ(Open(), nullptr);  // closed 1.5 s after the claim

    // The level is still high enough, so only the stored record of the first showing keeps the
    // popup shut.
    RaceReadyAt(6);
    Frames(30);
    EXPECT_EQ(Open(), nullptr);
}

}  // namespace
