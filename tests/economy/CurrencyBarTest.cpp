/*
 * Checks how the currency counters follow the wallet: counting up after a fly-in, jumping on a
 * fall, and showing the balance at once while hidden. The fixture builds a small screen with one
 * bar and three counters, wires them while the screen is inactive and then activates and opens it.
 * The tests change the wallet, let time run and read the counters' texts back. Counters are
 * addressed by their place in items: 0 is coins, 1 gems, 2 skip-its.
 */
#include "EconomyFixture.hpp"
#include "economy/CurrencyBarView.hpp"
#include "economy/IAPShopScreen.hpp"
#include "engine/canvas/RectTransform.hpp"

namespace {

using economy_test::EconomyTest;
using Pelmar::Features::ShopCurrency::CurrencyBarView;
using Tracking::TransactionPlacement;

// The least a screen needs in order to be opened here: it reports its own type and adds nothing
// else.
class MenuScreen : public Pelmar::UISystem::UIScreen {
public:
    std::type_index Type() const override { return typeid(MenuScreen); }
};

class CurrencyBarTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Paid in before the bar exists, so the coin counter begins at 100 and no count-up from 0
        // disturbs the tests.
        wallet->AddBalance(CurrencyType::Coins, 100, TransactionPlacement::cheat);
        engine::GameObject& screenObj =
            Pelmar::UISystem::Builders::CreateViewObject(E(), "Menu", &root.canvas->GetTransform());
        // The screen stays inactive while its parts are made, so the counters and the bar do not
        // wake before their fields are set and the bar's list is filled. Activating it earlier
        // would wake them half wired.
        screenObj.SetActive(false);
        screen = &screenObj.AddComponent<MenuScreen>();
        engine::GameObject& barObj = engine::CreateUiObject(E(), "Bar", &screenObj.GetTransform());
        // This order fixes the indices that Coins(), Shown() and the tests use.
        for (CurrencyType type : {CurrencyType::Coins, CurrencyType::Gems, CurrencyType::SkipIts}) {
            engine::GameObject& itemObj =
                engine::CreateUiObject(E(), std::string(CurrencyTypeName(type)), &barObj.GetTransform());
            auto& item = itemObj.AddComponent<CurrencyBarItem>();
            item.currencyType = type;
            item.currencyImage =
                &engine::CreateUiObject(E(), "Icon", &itemObj.GetTransform()).AddComponent<engine::Image>();
            item.quantityText =
                &engine::CreateUiObject(E(), "Text", &itemObj.GetTransform()).AddComponent<engine::Text>();
            item.addButtonObject = &engine::CreateUiObject(E(), "Add", &itemObj.GetTransform());
            items.push_back(&item);
        }
        bar = &barObj.AddComponent<CurrencyBarView>();
        for (CurrencyBarItem* item : items) bar->_currencyBarItems.push_back(item);
        // Activation wakes the wired components; opening comes after it, and the bar decides on
        // opening whether the skip-its counter is shown.
        screenObj.SetActive(true);
        screen->Open(false, nullptr);
        Frames(2);
    }
    CurrencyBarItem& Coins() { return *items[0]; }
    std::string Shown(int i) { return items[static_cast<std::size_t>(i)]->quantityText->GetText(); }

    MenuScreen* screen = nullptr;
    CurrencyBarView* bar = nullptr;
    std::vector<CurrencyBarItem*> items;
};

TEST_F(CurrencyBarTest, CountsUpAfterTheFlyInAndJumpsOnAFall) {
    EXPECT_EQ(Shown(0), "100");
    engine::Transform& origin = E().CreateObject("Prize").GetTransform();
    // The origin makes this a rise with a fly-in: the wallet holds 400 from here on, while the
    // counter stays at 100 until the icons have landed.
    wallet->AddBalance(CurrencyType::Coins, 300, TransactionPlacement::chestroom, &origin);
    Seconds(1.1f);
    EXPECT_EQ(Shown(0), "100");  // the icons are still flying
    Seconds(0.5f);
    // Read 1.6 seconds after the rise, in the middle of the count. The number may be any value
    // strictly between the old and the new balance, so the test does not depend on the exact
    // speed.
    const int midway = Coins().currentBalance;
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 400);
    Seconds(1.0f);
    EXPECT_EQ(Shown(0), "400");

    wallet->RemoveBalance(CurrencyType::Coins, 150, TransactionPlacement::card_upgrade);
    EXPECT_EQ(Shown(0), "250");  // at once, no count-down
}

TEST_F(CurrencyBarTest, OverlappingRisesEndOnTheWalletsBalance) {
    // The first rise waits for its fly-in, the second counts at once and ends first; the counter
    // must still end on the wallet's balance, not on the first rise's older target.
    engine::Transform& origin = E().CreateObject("Prize").GetTransform();
    // From 100 this rise aims at 150. The next one has no origin, so it counts at once towards
    // 1150 while the first is still waiting.
    wallet->AddBalance(CurrencyType::Coins, 50, TransactionPlacement::chestroom, &origin);
    Frames(1);
    wallet->AddBalance(CurrencyType::Coins, 1000, TransactionPlacement::cheat);
    Seconds(3.0f);
    EXPECT_EQ(Shown(0), "1150");
    EXPECT_FALSE(Coins().IsCounting());
}

TEST_F(CurrencyBarTest, AHiddenCounterShowsTheNewBalanceAtOnce) {
    // No frame is run between the change and the check: a hidden counter cannot count over time,
    // so it must take the new value straight away.
    screen->GetGameObject().SetActive(false);
    wallet->AddBalance(CurrencyType::Gems, 40, TransactionPlacement::cheat);
    EXPECT_EQ(Shown(1), "40");
}

TEST_F(CurrencyBarTest, TheSkipItsCounterFollowsTheFeatureWhenTheScreenOpens) {
    // The fixture starts with the feature off. Switching it on does not touch a screen that is
    // already open; the counter appears when the screen is opened again, which also makes this bar
    // the wallet's last shown one.
    EXPECT_FALSE(items[2]->GetGameObject().ActiveSelf());
    SetSkipIts(true);
    EXPECT_FALSE(items[2]->GetGameObject().ActiveSelf());
    screen->Open(false, nullptr);
    EXPECT_TRUE(items[2]->GetGameObject().ActiveSelf());
    EXPECT_EQ(wallet->LastShownCurrencyBar(), bar);
}

TEST_F(CurrencyBarTest, AddButtonsAndIconsAreFoundByCurrency) {
    bar->SetAddButtonActive(false);
    for (CurrencyBarItem* item : items) EXPECT_FALSE(item->addButtonObject->ActiveSelf());
    EXPECT_EQ(bar->GetIconTransform(CurrencyType::Gems), &items[1]->currencyImage->GetTransform());
    // A currency without a counter gives null and a log line, so callers of GetIconTransform must
    // be ready for null.
    EXPECT_EQ(bar->GetIconTransform(CurrencyType::IAP), nullptr);
    EXPECT_TRUE(LogLines().Contains("CurrencyBarView: No currency bar item found for currency type IAP"));
}

}  // namespace
