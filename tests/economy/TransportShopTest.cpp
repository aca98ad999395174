// The transport shop in the game, served on: opened from the main menu with the mouse, its
// roulettes unlock floaties and gliders (the first of each kind free, later ones for the price,
// none when the coins are short), a chosen item goes on the preview and is saved, and the racer
// rides it in the race. Switched off, the menu has no way in and the shop does nothing.
#include <algorithm>
#include <string>

#include "ShopGame.hpp"
#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/PlayerTransportView.hpp"
#include "characters/TransportBuoy.hpp"
#include "characters/TransportGlider.hpp"
#include "economy/TransportShop.hpp"
#include "economy/TransportShopPanel.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/Toggle.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "race/rules/RaceFlags.hpp"
#include "flow/GameManager.hpp"

namespace {

using ItemType = TransportShopItem::ItemType;

class TransportShop : public economy_test::ShopGame {
protected:
    void ServeOn() { settings.gameServices.remoteConfig["OptimizationS3Config"] = {{"TransportShop", {{"Enabled", true}}}}; }
    TransportShopManager& Shop() { return *TransportShopManager::Instance(); }
    // Boots on the save and opens the shop from the menu's button.
    void BootAndOpen() {
        Boot();
        Frames(30);
        ASSERT_TRUE(Click("TransportShopButton"));
        Frames(2);
        ASSERT_TRUE(E().FindObjectOfType<TransportShopPanel>()->IsOpen());
    }
    std::vector<TransportShopItem*> Locked(ItemType type) {
        std::vector<TransportShopItem*> out;
        for (const auto& item : type == ItemType::Buoy ? Shop().buoys : Shop().gliders)
            if (!item->IsUnlocked()) out.push_back(item.Get());
        return out;
    }
    TransportShopItem* Highlighted(ItemType type) {
        for (const auto& item : type == ItemType::Buoy ? Shop().buoys : Shop().gliders)
            if (item->outline->ActiveSelf() && !item->IsUnlocked()) return item.Get();
        return nullptr;
    }
    // Spins a tab's roulette with a press on its button and lets it stop.
    bool Spin(ItemType type) {
        const bool pressed = Click(type == ItemType::Buoy ? "BuyBuoys" : "BuyGliders");
        Seconds(TransportShopManager::RouletteSteps * TransportShopManager::RouletteStepSeconds + 0.5f);
        return pressed;
    }
    static int Coins() { return static_cast<int>(DataManager::GetCoins()); }
    static int Saved(const char* key) { return foundation::PrefsStore().GetInt(key, 0); }
};

TEST_F(TransportShop, SwitchedOffTheMenuHasNoWayInAndNothingRuns) {
    Boot();
    Frames(30);
    auto* panel = E().FindObjectOfType<TransportShopPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->openButton->ActiveInHierarchy());
    EXPECT_FALSE(Click("TransportShopButton"));
    panel->Open();
    EXPECT_FALSE(panel->IsOpen()) << "nothing opens while it is off";
    EXPECT_TRUE(foundation::PrefsStore().GetString(TransportShopKeys::CurrentBuoys, "").empty());
    EXPECT_EQ(DataManager::GetCoins(), -1);
}

// The first spin of a kind is free even with no coins; later ones need the price and pay it when
// the roulette stops; short of it, a press does nothing. With two items left the highlight
// alternates, so the 25th pick (the winner) is the item the roulette showed first.
TEST_F(TransportShop, TheFirstSpinIsFreeLaterOnesCostThePriceAndShortCoinsBuyNothing) {
    ServeOn();
    BootAndOpen();
    ASSERT_EQ(Shop().buoys.size(), 5u);
    EXPECT_EQ(Shop().buoys[0]->itemName, "Buoys_None");
    EXPECT_TRUE(Shop().buoys[0]->IsUnlocked()) << "riding without one is owned from the start";
    EXPECT_EQ(Locked(ItemType::Buoy).size(), 4u);
    EXPECT_EQ(Shop().buoyBuyLabel->GetText(), "Free");
    EXPECT_TRUE(Shop().buoyBuyBadge->ActiveInHierarchy());
    EXPECT_TRUE(Shop().buttonBuoys->Interactable()) << "the first spin needs no coins";
    EXPECT_EQ(Coins(), 0);

    ASSERT_TRUE(Click("BuyBuoys"));
    EXPECT_TRUE(Shop().screenBlocker->ActiveSelf()) << "touches wait while it spins";
    EXPECT_FALSE(Shop().buttonBuoys->GetGameObject().ActiveSelf());
    Seconds(TransportShopManager::RouletteSteps * TransportShopManager::RouletteStepSeconds + 0.5f);
    EXPECT_FALSE(Shop().screenBlocker->ActiveSelf());
    EXPECT_EQ(Locked(ItemType::Buoy).size(), 3u);
    EXPECT_EQ(Coins(), 0) << "free";
    EXPECT_EQ(Saved(TransportShopKeys::FirstBuoyBuy), 1);
    EXPECT_EQ(Shop().buoyBuyLabel->GetText(), "1500");
    EXPECT_FALSE(Shop().buttonBuoys->Interactable()) << "no coins for the next";
    EXPECT_FALSE(Shop().buoyBuyBadge->ActiveInHierarchy());

    // Short of the price: a press unlocks nothing and spends nothing.
    DataManager::AddCoins(1499);
    Frames(2);
    Shop().Roulette_Bouys();
    Seconds(2.3f);
    EXPECT_EQ(Locked(ItemType::Buoy).size(), 3u);
    EXPECT_EQ(Coins(), 1499);

    DataManager::AddCoins(1501);  // 3000: two more spins
    Frames(2);
    EXPECT_TRUE(Shop().buoyBuyBadge->ActiveInHierarchy()) << "coins for a spin";
    ASSERT_TRUE(Spin(ItemType::Buoy));
    EXPECT_EQ(Locked(ItemType::Buoy).size(), 2u);
    EXPECT_EQ(Coins(), 1500) << "paid when it stopped";

    ASSERT_TRUE(Click("BuyBuoys"));
    TransportShopItem* first = Highlighted(ItemType::Buoy);
    ASSERT_NE(first, nullptr);
    Seconds(TransportShopManager::RouletteStepSeconds + 0.01f);
    TransportShopItem* second = Highlighted(ItemType::Buoy);
    EXPECT_NE(second, first) << "two picks in a row never show the same item";
    Seconds(TransportShopManager::RouletteSteps * TransportShopManager::RouletteStepSeconds + 0.5f);
    ASSERT_EQ(Locked(ItemType::Buoy).size(), 1u);
    EXPECT_TRUE(first->IsUnlocked()) << "the 25th of alternating picks is the first";
    EXPECT_EQ(Coins(), 0);
}

// The last locked item needs no roulette: it unlocks at once, the price is paid and the button goes.
TEST_F(TransportShop, TheLastLockedItemUnlocksAtOnceAndTheButtonGoes) {
    Save(TransportShopKeys::FirstGliderBuy, 1);
    Save("Glider_Kite", 1);
    Save("Glider_Umbrella", 1);
    Save("Glider_Wings", 1);
    Save("LegacyCoins", 1600);
    ServeOn();
    BootAndOpen();
    ASSERT_TRUE(Click("GlidersTab"));
    Frames(2);
    EXPECT_TRUE(Shop().gliderPanel->ActiveInHierarchy());
    ASSERT_EQ(Locked(ItemType::Glider).size(), 1u);
    TransportShopItem* last = Locked(ItemType::Glider).front();
    EXPECT_EQ(last->itemName, "Glider_Dragon");
    ASSERT_TRUE(Click("BuyGliders"));
    EXPECT_TRUE(last->IsUnlocked()) << "at once";
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(Shop().buttonGliders->GetGameObject().ActiveSelf()) << "nothing left to spin for";
    EXPECT_EQ(foundation::PrefsStore().GetString(TransportShopKeys::CurrentGlider, ""), "Glider_Dragon")
        << "the new glider is the choice";
}

// Below level 3 the gliders tab is locked with its notice; from level 3 it opens.
TEST_F(TransportShop, TheGlidersTabOpensAtLevelThree) {
    struct Case {
        int raceNum;
        bool open;
    } cases[] = {{1, false}, {2, true}};
    ServeOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raceNum);
        Save("RaceSettings", "{\"RaceNum\":" + std::to_string(c.raceNum) + "}");
        Start();
        Frames(30);
        auto* panel = E().FindObjectOfType<TransportShopPanel>(true);
        EXPECT_EQ(panel->openButton->ActiveInHierarchy(), c.open) << "the floaties tab opens at level 3 too";
        EXPECT_EQ(Shop().GlidersTabAvailable(), c.open);
        if (!c.open) continue;
        ASSERT_TRUE(Click("TransportShopButton"));
        ASSERT_TRUE(Click("GlidersTab"));
        Frames(2);
        EXPECT_FALSE(Shop().gliderLockNotice->ActiveInHierarchy());
        EXPECT_TRUE(Shop().buttonGliders->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(Shop().gliderTabLabel->GetText(), "GLIDERS");
    }
}

// A chosen floatie and glider go on the preview, are saved, and the player rides them: mounted on
// the racer's skin at the countdown, the floatie shown.
TEST_F(TransportShop, TheChosenFloatieAndGliderAreSavedAndRiddenInTheRace) {
    Save("Buoys_Duck", 1);
    Save("Glider_Wings", 1);
    ServeOn();
    BootAndOpen();
    ASSERT_TRUE(Click("Buoys_Duck"));
    Frames(2);
    EXPECT_EQ(foundation::PrefsStore().GetString(TransportShopKeys::CurrentBuoys, ""), "Buoys_Duck");
    ASSERT_TRUE(Shop().currentSkin) << "the player's skin is on the preview";
    ASSERT_TRUE(Shop().currentBouy);
    EXPECT_TRUE(Shop().currentBouy->GetTransform().IsChildOf(*Shop().currentSkin));
    EXPECT_EQ(Shop().currentBouy->Layer(), TransportShopManager::PreviewLayer) << "only the preview's camera sees it";
    ASSERT_TRUE(Click("Buoys_Duck"));
    EXPECT_TRUE(Shop().buoys[2]->_toggle->IsOn()) << "a tap on the chosen item keeps it";
    ASSERT_TRUE(Click("GlidersTab"));
    ASSERT_TRUE(Click("Glider_Wings"));
    Frames(2);
    EXPECT_FALSE(Shop().buoys[2]->GetActiveTransport()->ActiveSelf()) << "the floatie leaves the gliders' preview";
    ASSERT_TRUE(Click("Close"));

    Restart();  // the choice is kept
    Frames(30);
    ASSERT_TRUE(Click("PlayButton"));
    bool counted = false;
    for (int i = 0; i < 900 && !counted; ++i) {
        Frames(1);
        counted = GameManager::Instance()->State() == RaceFlowState::Racing;
    }
    ASSERT_TRUE(counted);
    CharController* racer = PlayerController::Instance()->characterController.Get();
    auto* view = racer->charVisualController->humanoidController->GetComponent<PlayerTransportView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->currentBuoy);
    ASSERT_TRUE(view->currentGlider);
    EXPECT_NE(view->currentBuoy->GetGameObject().Name().find("floatie_duck"), std::string::npos)
        << view->currentBuoy->GetGameObject().Name();
    EXPECT_NE(view->currentGlider->GetGameObject().Name().find("glider_wings"), std::string::npos)
        << view->currentGlider->GetGameObject().Name();
    EXPECT_TRUE(view->currentBuoy->IsShown()) << "the floatie shows on the tube";
    EXPECT_EQ(view->currentBuoy->GetGameObject().Layer(), 0) << "the race camera sees it";
}

// The video button pays 200 coins once per watched video; a failed video pays nothing.
TEST_F(TransportShop, TheVideoPaysTwoHundredCoins) {
    ServeOn();
    BootAndOpen();
    ASSERT_TRUE(Click("BuoyRV"));
    Frames(5);
    EXPECT_EQ(Coins(), 200);
    platform::PlatformSystem::Of(E()).settings->gameServices.rewardedOutcome.success = false;
    ASSERT_TRUE(Click("BuoyRV"));
    Frames(5);
    EXPECT_EQ(Coins(), 200) << "a video not watched pays nothing";
}

}  // namespace

namespace {

// The shop's manager gone: the menu's button logs and opens nothing, and the menu keeps running.
TEST_F(TransportShop, AManagerThatIsGoneIsLoggedAndNothingBreaks) {
    ServeOn();
    Boot();
    Frames(30);
    E().Destroy(TransportShopManager::Instance()->GetGameObject());
    Frames(1);
    EXPECT_TRUE(Click("TransportShopButton"));
    auto* panel = E().FindObjectOfType<TransportShopPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(LogLines().Contains("no transport shop is running; the window stays shut"));
    Frames(150);  // the panels' checks of every second
    EXPECT_EQ(DataManager::GetCoins(), 0);
}

}  // namespace
