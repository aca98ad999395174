/*
 * Tests the menu layer on a bare engine: main menu start-up, nickname and play buttons, the
 * currency fly-in and the rewarded video button. The fixture installs preferences and fake
 * platform services, then adds the feature manager, flow controller, wallet and UI root, and each
 * test builds just the widgets it needs under the root canvas. Building alone is not enough where
 * screens and pools start up over frames, so those tests step frames before looking. Wallet
 * changes drive both the fly-in and the video button, so the tests act through the wallet and read
 * the result on the widgets.
 */
#include <gtest/gtest.h>

#include "economy/CurrencyBarView.hpp"
#include "economy/CurrencyManager.hpp"
#include "economy/IAPShopScreen.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/FakeServices.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/base/FlowController.hpp"
#include "support/EngineFixture.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/UIManager.hpp"
#include "ui/UiBuilders.hpp"
#include "menu/CurrencyParticlesAnimator.hpp"
#include "menu/MainMenuLink.hpp"
#include "menu/MainMenuScreen.hpp"
#include "menu/MenuBuilders.hpp"
#include "menu/RVButton.hpp"

namespace {

using Pelmar::Common::Animation::CurrencyParticlesAnimator;
using Pelmar::Features::FTUE::FlowController;
using Pelmar::Features::FTUE::FlowLevel;
using Pelmar::Features::MainMenu::MainMenuScreen;
using Tracking::TransactionPlacement;
namespace Builders = Pelmar::UISystem::Builders;

class Services : public foundation_test::FakeServices {
public:
    // Read afresh on each query, so a test can make a video appear midway. Changing it notifies
    // nobody.
    bool videoAvailable = false;
    bool IsRewardedVideoAvailable() override { return videoAvailable; }
};

class MenuTest : public testing_support::EngineTest {
protected:
    // The order matters: preferences and services are in place before the components are added,
    // and SetSkipIts needs the FeatureManager added to the preload object.
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        services = foundation_test::Install<Services>(E(), &platform::Platform::gameServices);
        auto& preload = E().CreateObject("Preload");
        preload.AddComponent<Pelmar::Features::FeatureManager>();
        flow = &preload.AddComponent<FlowController>();
        SetSkipIts(false);
        wallet = &E().CreateObject("Wallet").AddComponent<CurrencyManager>();
        for (CurrencyType t : {CurrencyType::Coins, CurrencyType::Gems, CurrencyType::SkipIts})
            wallet->currencyViews.push_back({t, "icon"});
        root = Builders::BuildUiRoot(E());
    }
    // Can be called again after SetUp to replace the configuration, as the video button test does
    // to switch skip-its on. The level is fixed at 1 here.
    void SetSkipIts(bool enabled) {
        auto skipIts = std::make_shared<SkipItsRemoteConfiguration>();
        skipIts->IsEnabled = enabled;
        Pelmar::Features::FeatureManager::Initialize([] { return 1; }, {skipIts});
    }
    engine::Transform* Canvas() { return &root.canvas->GetTransform(); }

    Services* services = nullptr;
    FlowController* flow = nullptr;
    CurrencyManager* wallet = nullptr;
    Builders::UiRoot root;
};

TEST_F(MenuTest, AfterStartUpTheMainMenuShowsItsTabsAndBarAndAppliesTheFlow) {
    // Set before the menus are built and any frame runs, because the tab locks and hidden objects
    // checked below are the result of applying this flow.
    flow->flowConfiguration->FlowLevels = {FlowLevel{0, true, false, false, false, false}};
    Builders::BuildSkipIts(E(), Canvas());
    auto& bar = Builders::BuildMenus(E(), Canvas());
    Frames(3);
    auto* menu = Pelmar::UISystem::UIManager::Instance()->GetScreen<MainMenuScreen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsActive());
    ASSERT_EQ(bar.navigationSets.size(), 5u);
    EXPECT_TRUE(bar.navigationSets[0].tab->isUnlocked());  // the shop
    // Tab 2 is in neither check, so this test says nothing about its lock.
    for (std::size_t i : {1u, 3u, 4u}) EXPECT_FALSE(bar.navigationSets[i].tab->isUnlocked()) << i;
    for (const auto& item : menu->CurrencyBar->_currencyBarItems)
        EXPECT_TRUE(item->addButtonObject->ActiveSelf());
    EXPECT_FALSE(menu->BoostRVButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(menu->CupHUD->ActiveSelf());

    // The add button has to leave its request on the shop screen, which is found through the
    // UIManager and not through the menu.
    menu->CurrencyBar->_currencyBarItems[1]->OnAddButtonClicked();
    auto* shop = Pelmar::UISystem::UIManager::Instance()->GetScreen<IAPShopScreen>();
    EXPECT_TRUE(shop->focusOnCurrency);
}

TEST_F(MenuTest, AnEmptyNicknameStoresPlayerAndPlayStartsTheRace) {
    auto& menu = Builders::BuildMainMenu(E(), Canvas());
    Frames(2);
    menu.OnInputFieldEndEdit("Splash");
    EXPECT_EQ(DataManager::GetNickName(), "Splash");
    // An empty entry overwrites the earlier "Splash" with the default name, both in the saved data
    // and in the visible field, so the two cannot drift apart.
    menu.OnInputFieldEndEdit("");
    EXPECT_EQ(DataManager::GetNickName(), "Player");
    EXPECT_EQ(menu.InputField->GetText(), "Player");

    int starts = 0;
    std::vector<std::string> boosts;
    // The links are replaced by recorders that capture locals by reference, so they may only fire
    // while this test runs. One click on each button must give one start and one boost: a booster
    // click that also started a plain race would make starts 2.
    E().GetSystem<MainMenuLink>().GameStartBtn = [&starts] { ++starts; };
    E().GetSystem<MainMenuLink>().GameStartWithBoostBtn = [&boosts](std::string_view p) {
        boosts.emplace_back(p);
    };
    menu.Callback_OnPlayButtonClicked();
    menu.Callback_OnPlayWithBoosterButtonClicked();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(boosts, std::vector<std::string>{"start_boost"});
}

TEST_F(MenuTest, FlyInCountsAreCappedAndThePoolIsShared) {
    struct Case {
        int quantity, particles;
    };
    // Small quantities pass unchanged, as 7 does. From 10 up the expected counts fit a rounded
    // straight line from 10 at quantity 10 to 100 at 5000: 37 gives 10.49 and so 10, 38 gives
    // 10.505 and so 11. 4973 is the first quantity that rounds to 100, and a million stays capped
    // there.
    for (Case c : {Case{7, 7}, Case{25, 10}, Case{37, 10}, Case{38, 11}, Case{1000, 28}, Case{2500, 55},
                   Case{4973, 100}, Case{1000000, 100}})
        EXPECT_EQ(CurrencyParticlesAnimator::NormalizeCount(c.quantity), c.particles) << c.quantity;

    auto& animator = Builders::BuildCurrencyFlyIn(E(), Canvas());
    auto& bar = Builders::BuildCurrencyBar(E(), Canvas());
    engine::Transform& origin = E().CreateObject("Prize").GetTransform();
    Frames(1);  // listening, but the pool is still being made
    // The origin is valid, so the logged refusal can only come from the unfinished pool.
    wallet->AddBalance(CurrencyType::Gems, 10, TransactionPlacement::chestroom, &origin);
    EXPECT_TRUE(LogLines().Contains("CurrencyParticlesAnimator is not initialized or origin is null"));
    Frames(12);
    ASSERT_TRUE(animator.isInitialized);
    animator.SetActiveCurrencyBar(&bar);
    engine::Transform& target = *bar.GetIconTransform(CurrencyType::Coins);
    // Play returns how many icons it launched. The pool holds 100, so the first call empties it
    // and the second gets none until icons have landed.
    EXPECT_EQ(animator.Play("icon", 100, origin, target), 100);
    EXPECT_EQ(animator.Play("icon", 100, origin, target), 0);  // every icon is in flight
    Frames(100);
    EXPECT_EQ(animator.Play("icon", 3, origin, target), 3);  // landed icons go back to the pool
}

TEST_F(MenuTest, TheVideoButtonFollowsSkipItsAndVideos) {
    SetSkipIts(true);
    Builders::BuildSkipIts(E(), Canvas());
    wallet->AddBalance(CurrencyType::SkipIts, 1, TransactionPlacement::shop);
    engine::GameObject& obj = engine::CreateUiObject(E(), "RV", Canvas());
    // Kept inactive while the component is added and its fields are filled, so that its enabling
    // code first runs with the image and icon names in place.
    obj.SetActive(false);
    obj.AddComponent<engine::Image>();
    auto& button = obj.AddComponent<engine::Button>();
    auto& rv = obj.AddComponent<Pelmar::Common::Utils::RVButton>();
    rv._placementId = "double_reward";
    rv._rvImage = &engine::CreateUiObject(E(), "Icon", &obj.GetTransform()).AddComponent<engine::Image>();
    rv._rvIcon = "video";
    rv._skipItIcon = "skipit";
    rv._loadingIcon = "loading";
    obj.SetActive(true);
    EXPECT_TRUE(button.Interactable());
    EXPECT_EQ(rv._rvImage->SpriteName(), "skipit");
    EXPECT_EQ(services->calls.back(), "rv_shown:double_reward");

    // The last skip-it spent with no video loaded: loading, and the icon spins.
    wallet->RemoveBalance(CurrencyType::SkipIts, 1, TransactionPlacement::skipit);
    EXPECT_FALSE(button.Interactable());
    EXPECT_EQ(rv._rvImage->SpriteName(), "loading");
    Frames(30);
    EXPECT_NE(rv._rvImage->GetTransform().LocalEulerAngles(), engine::Vec3(0, 0, 0));
    // With a video there the button's own check has the last word.
    services->videoAvailable = true;
    // Flipping videoAvailable raises no event, so one skip-it is added and spent to make the
    // button look again. The balance ends at 0, which leaves the video as the only reason to be
    // usable, and the icon's rotation must be back at zero.
    wallet->AddBalance(CurrencyType::SkipIts, 1, TransactionPlacement::shop);
    wallet->RemoveBalance(CurrencyType::SkipIts, 1, TransactionPlacement::skipit);
    EXPECT_TRUE(button.Interactable());
    EXPECT_EQ(rv._rvImage->SpriteName(), "video");
    EXPECT_EQ(rv._rvImage->GetTransform().LocalEulerAngles(), engine::Vec3(0, 0, 0));
}

}  // namespace
