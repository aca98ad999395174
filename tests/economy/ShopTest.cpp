// The shop as the game builds it, used through its screen: the tiles and what they show, purchases
// with gems, in the store and for a video, the deals' cooldowns, the currency bar's way in, and a
// store purchase that is owed across a restart.
#include <cmath>
#include <fstream>
#include <iterator>
#include <locale>

#include "ShopGame.hpp"
#include "economy/LocalClock.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/UiDump.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/NavigationTab.hpp"
#include "ui/ScrollRectExtensions.hpp"

namespace {

using economy_test::ShopGame;
using Pelmar::UISystem::Navigation::NavigationBar;

std::int64_t At(const char* date) {
    return *LocalClock::ParseDate(date);
}

platform::Platform& Platform(engine::Engine& e) {
    return platform::PlatformSystem::Of(e);
}

bool ShopBadge() {
    for (const auto& set : NavigationBar::Instance()->navigationSets)
        if (dynamic_cast<IAPShopScreen*>(set.screen.Get())) return set.tab->isNotificationActive;
    return false;
}

// The player scrolls the list to a section (nothing in the game scrolls to the deals by itself).
void ScrollToDeals() {
    IAPShopScreen* shop =
        dynamic_cast<IAPShopScreen*>(Pelmar::UISystem::UIManager::Instance()->CurrentScreen());
    ASSERT_NE(shop, nullptr);
    ScrollRectExtensions::FocusOnItem(*shop->scrollRect, *shop->dealsContainer);
}
void ScrollToCardPacks() {
    IAPShopScreen* shop =
        dynamic_cast<IAPShopScreen*>(Pelmar::UISystem::UIManager::Instance()->CurrentScreen());
    ASSERT_NE(shop, nullptr);
    ScrollRectExtensions::FocusOnItem(*shop->scrollRect, *shop->cardsContainer);
}

// A minute of the menu passes quickly: the game's clock runs 30 times as fast meanwhile (the deal
// checks and countdowns count game time).
void FastForward(engine::Engine& e, float seconds) {
    e.GetTime().SetTimeScale(30);
    e.RunFrames(static_cast<long>(std::ceil(seconds * 60 / 30)) + 1);
    e.GetTime().SetTimeScale(1);
}

std::string Shown(IAPShopItemWidget* tile) {
    const engine::Text* text = tile->priceText ? tile->priceText.Get() : tile->dealText.Get();
    return text ? text->GetText() : "";
}

TEST_F(ShopGame, TheShopTabShowsEveryTileWithItsNumberAndPrice) {
    settings.gameServices.remoteConfig = {{"SkipItsRemoteConfiguration", {{"IsEnabled", true}}}};
    Boot();
    IAPShopScreen* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"smallcardpacks", {"6", "30"}},     {"mediumcardpacks", {"10", "60"}},
        {"largecardpacks", {"15", "100"}},   {"dealgems", {"3", "Claim!"}},
        {"smallgems", {"50", "$0.99"}},      {"mediumgems", {"550", "$4.99"}},
        {"largegems", {"1200", "$9.99"}},    {"extralargegems", {"3200", "$19.99"}},
        {"smallskipits", {"10", "$0.99"}},   {"mediumskipits", {"30", "$2.99"}},
        {"largeskipits", {"100", "$7.99"}},  {"extralargeskipits", {"250", "$14.99"}},
        {"dealcoins", {"250", "Claim!"}},    {"smallcoins", {"500", "20"}},
        {"mediumcoins", {"1500", "50"}},     {"largecoins", {"3500", "100"}},
        {"extralargecoins", {"8000", "200"}}};
    ASSERT_EQ(shop->iAPShopItemWidget.size(), expected.size());
    for (const auto& [id, texts] : expected) {
        IAPShopItemWidget* tile = Tile(id);
        ASSERT_NE(tile, nullptr) << id;
        EXPECT_EQ(tile->quantityText->GetText(), texts.first) << id;
        EXPECT_EQ(Shown(tile), texts.second) << id;
        EXPECT_TRUE(tile->button->Interactable()) << id;
    }
    const std::string ui = engine::DumpUi(E());
    for (const char* shown : {"Tile_largegems", "Tile_smallskipits", "Tile_extralargecoins", "CARD PACKS"})
        EXPECT_NE(ui.find(shown), std::string::npos) << shown;
    // The default focus: the card packs, at the top of the list.
    EXPECT_NEAR(shop->scrollRect->VerticalNormalizedPosition(), 1.0f, 1e-3f);
}

// With the gems deal free to take and the coins deal waiting for a video, the shop tab's badge is
// on until the shop opens, and off once it has (it then follows the coins deal).
TEST_F(ShopGame, TheShopBadgeFollowsTheDeals) {
    settings.gameServices.rewardedAvailable = false;
    Boot();
    EXPECT_TRUE(ShopBadge());
    IAPShopScreen* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(ShopBadge());
    // Skip-its are off: their section is hidden and the rest closes up.
    EXPECT_FALSE(shop->skipitsContainer->GetGameObject().ActiveSelf());
    EXPECT_EQ(engine::DumpUi(E()).find("Tile_smallskipits"), std::string::npos);
    EXPECT_FALSE(Tile("dealcoins")->button->Interactable());
}

TEST_F(ShopGame, GemPurchasesPayExactlyWhatTheTileSaysOrFlyNotEnoughGems) {
    Save("Currency_Balance_Gems", 100);
    Boot();
    ASSERT_NE(OpenShop(), nullptr);
    calls->Clear();
    IAPShopItemWidget* coins = Tile("largecoins");
    ASSERT_TRUE(Click("IAPShopScreen/CurrencyBar/CoinsCounter/AddButton"));
    ASSERT_TRUE(Buy("largecoins"));
    EXPECT_EQ(Balance(CurrencyType::Gems), 0);
    EXPECT_EQ(Balance(CurrencyType::Coins), 3500);
    const auto transactions = calls->CallsOf("ReportItemTransaction");
    ASSERT_EQ(transactions.size(), 2u);
    // Gems out, then coins in, both in the shop.
    const auto out = nlohmann::json::parse(transactions[0].args[0]),
               in = nlohmann::json::parse(transactions[1].args[0]);
    EXPECT_EQ(out["direction"], "Out");
    EXPECT_EQ(out["units"], 100);
    EXPECT_EQ(in["direction"], "In");
    EXPECT_EQ(in["units"], 3500);
    for (const auto* t : {&out, &in})
        EXPECT_EQ((*t)["placement"], static_cast<int>(Tracking::TransactionPlacement::shop));
    Frames(1);
    EXPECT_TRUE(coins->button->Interactable()) << "the button comes back at the end of the frame";

    // 99 gems are not 100: nothing changes and "Not enough gems" flies up, then the button is back.
    CurrencyManager::Instance()->AddBalance(CurrencyType::Gems, 99, Tracking::TransactionPlacement::cheat);
    ASSERT_TRUE(Click("IAPShopScreen/CurrencyBar/CoinsCounter/AddButton"));
    ASSERT_TRUE(Buy("largecoins"));
    EXPECT_EQ(Balance(CurrencyType::Gems), 99);
    EXPECT_EQ(Balance(CurrencyType::Coins), 3500);
    ASSERT_TRUE(coins->cantBuyRectTransform->GetGameObject().ActiveSelf());
    EXPECT_EQ(coins->cantBuyText->GetText(), "Not enough gems");
    EXPECT_FALSE(coins->button->Interactable());
    Seconds(1.0f);
    EXPECT_GT(coins->cantBuyRectTransform->AnchoredPosition().y, 100);
    Seconds(1.1f);
    EXPECT_FALSE(coins->cantBuyRectTransform->GetGameObject().ActiveSelf());
    EXPECT_TRUE(coins->button->Interactable());

    // A card pack: opened on the card-pack screen for its gems, or, where the game has no such
    // screen, not sold at all.
    Frames(1);
    ScrollToCardPacks();
    ASSERT_TRUE(Buy("smallcardpacks"));
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    if (dynamic_cast<CardPackOpeningScreen*>(ui->CurrentScreen())) {
        EXPECT_EQ(Balance(CurrencyType::Gems), 69);
    } else {
        EXPECT_EQ(Balance(CurrencyType::Gems), 99);
        EXPECT_EQ(CountLines("no card pack screen"), 1u);
    }
    EXPECT_FALSE(Busy());
}

TEST_F(ShopGame, AStorePurchaseIsCreditedOnceAndTheShopWaitsForItsAnswer) {
    settings.store.purchaseFrames = 3;
    Boot();
    IAPShopScreen* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(Click("IAPShopScreen/CurrencyBar/GemsCounter/AddButton"));
    ASSERT_TRUE(Buy("smallgems"));
    // While the store's sheet is up, every touch is taken.
    EXPECT_TRUE(Busy());
    EXPECT_TRUE(shop->inputsBlocker->ActiveSelf());
    EXPECT_FALSE(Click("Tile_largecoins/BuyButton"));
    const int gemsBefore = Balance(CurrencyType::Gems);
    EXPECT_FALSE(
        IAPShopManager::Instance()->Buy("largegems", [](bool) { FAIL() << "no answer while busy"; }));
    Frames(3);
    EXPECT_FALSE(Busy());
    EXPECT_FALSE(shop->inputsBlocker->ActiveSelf());
    EXPECT_EQ(Balance(CurrencyType::Gems), gemsBefore + 50);
    EXPECT_EQ(calls->Count("FinishTransaction"), 1u);
    EXPECT_TRUE(IAPShopManager::IsCredited("desktop-000001"));

    // A store that reports one purchase twice pays it once.
    Platform(E()).settings->store.reportsPerPurchase = 2;
    ASSERT_TRUE(Buy("mediumgems"));
    Frames(4);
    EXPECT_EQ(Balance(CurrencyType::Gems), gemsBefore + 50 + 550);
    EXPECT_EQ(calls->Count("FinishTransaction"), 3u);

    // A declined purchase gives nothing and ends the transaction.
    Platform(E()).settings->store.purchasesSucceed = false;
    ASSERT_TRUE(Buy("largegems"));
    Frames(4);
    EXPECT_FALSE(Busy());
    EXPECT_EQ(Balance(CurrencyType::Gems), gemsBefore + 600);
    Frames(1);
    EXPECT_TRUE(Tile("largegems")->button->Interactable());

    // A store left hanging keeps the shop busy: nothing else can be bought meanwhile.
    Platform(E()).settings->store.purchasesAnswered = false;
    ASSERT_TRUE(Buy("extralargegems"));
    Frames(30);
    EXPECT_TRUE(Busy());
    EXPECT_EQ(Balance(CurrencyType::Gems), gemsBefore + 600);
}

// A purchase the store still owes at start (paid in a session that ended before it was credited)
// is credited at the next start, once; one the saved progress already credited is only finished.
TEST_F(ShopGame, APurchaseOwedAtStartIsCreditedOnceAcrossRestarts) {
    struct Case {
        const char* name;
        bool creditedBefore;
        int skipIts;
    } cases[] = {{"paid, never credited", false, 100}, {"credited, never finished", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "store.json");
        std::ofstream(dir / "store.json")
            << R"({"next": 5, "unfinished": [{"transaction": "desktop-000004", "product": "largeskipits"}]})";
        Save("Currency_Balance_SkipIts", 0);
        Save("IAP_SHOP_CREDITED_TRANSACTIONS",
             std::string(c.creditedBefore ? R"(["desktop-000004"])" : "[]"));
        Start();
        EXPECT_EQ(Balance(CurrencyType::SkipIts), c.skipIts);
        EXPECT_FALSE(Busy());
        Restart();
        EXPECT_EQ(Balance(CurrencyType::SkipIts), c.skipIts) << "never twice";
        std::ifstream owed(dir / "store.json");
        std::string text((std::istreambuf_iterator<char>(owed)), {});
        EXPECT_EQ(text.find("desktop-000004"), std::string::npos) << "finished in the store";
    }
}

TEST_F(ShopGame, TheGemsDealComesBackOnlyAfterMoreThanItsCooldown) {
    beforeScenes = [this] { E().GetSystem<LocalClock>().fixedSeconds = At("2024-03-07T10:00:00"); };
    Boot();
    ASSERT_NE(OpenShop(), nullptr);
    IAPShopItemWidget* deal = Tile("dealgems");
    ScrollToDeals();
    const int gems = Balance(CurrencyType::Gems);
    ASSERT_TRUE(IAPShopManager::Instance()->CanUseGemsDeal());
    ASSERT_TRUE(Buy("dealgems"));
    EXPECT_EQ(Balance(CurrencyType::Gems), gems + 3);
    EXPECT_EQ(foundation::PrefsStore().GetString("GEMS_DEAL_LAST_USE_DATE"), "2024-03-07T10:00:00");
    Frames(1);
    EXPECT_FALSE(deal->button->Interactable());
    EXPECT_EQ(deal->dealText->GetText(), "3h00m");

    auto& clock = E().GetSystem<LocalClock>();
    clock.fixedSeconds = At("2024-03-07T12:54:59");
    FastForward(E(), 61);
    EXPECT_EQ(deal->dealText->GetText(), "0h05m");
    clock.fixedSeconds = At("2024-03-07T13:00:00");  // exactly three hours: not yet
    FastForward(E(), 61);
    EXPECT_FALSE(IAPShopManager::Instance()->CanUseGemsDeal());
    EXPECT_FALSE(deal->button->Interactable());
    clock.fixedSeconds = At("2024-03-07T13:00:01");
    FastForward(E(), 61);
    EXPECT_TRUE(ShopBadge());
    EXPECT_EQ(deal->dealText->GetText(), "Claim!");
    EXPECT_TRUE(deal->button->Interactable());
}

// Dates are read in one form, whatever the device's number and date formats; a date the game
// cannot read makes the deal available at once, with one log line.
TEST_F(ShopGame, DealDatesReadTheSameInAnyLocaleAndUnreadableOnesMeanAvailable) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    Save("GEMS_DEAL_LAST_USE_DATE", std::string("07.03.2024 10:00:00"));
    Save("COINS_DEAL_LAST_USE_DATE", std::string("2024-02-30T10:00:00"));
    beforeScenes = [this] { E().GetSystem<LocalClock>().fixedSeconds = At("2024-03-07T11:00:00"); };
    Boot();
    IAPShopManager* shop = IAPShopManager::Instance();
    EXPECT_TRUE(shop->CanUseGemsDeal());
    EXPECT_TRUE(shop->CanUseCoinsDeal());
    EXPECT_GE(CountLines("is not readable; the deal is available"), 2u);
    ASSERT_NE(OpenShop(), nullptr);
    ScrollToDeals();
    ASSERT_TRUE(Buy("dealgems"));
    EXPECT_EQ(foundation::PrefsStore().GetString("GEMS_DEAL_LAST_USE_DATE"), "2024-03-07T11:00:00");
    EXPECT_FALSE(shop->CanUseGemsDeal());
    std::locale::global(previous);
    for (const char* text : {"2024-03-07T11:00:00", "0001-01-01T00:00:00", "9999-12-31T23:59:59"})
        EXPECT_EQ(LocalClock::FormatDate(At(text)), text);
    for (const char* bad : {"", "2024-3-7T11:00:00", "2024-03-07 11:00:00", "2024-13-01T00:00:00",
                            "2023-02-29T00:00:00", "2024-03-07T24:00:00", "+024-03-07T11:00:00"})
        EXPECT_FALSE(LocalClock::ParseDate(bad).has_value()) << bad;
    EXPECT_EQ(IAPShopManager::FormatCooldown(25 * 3600), "1h00m");  // the day is not shown
    EXPECT_EQ(IAPShopManager::FormatCooldown(2 * 3600 + 5 * 60 + 59), "2h05m");
}

TEST_F(ShopGame, TheCoinsDealPaysAfterTheVideoOrASkipIt) {
    settings.gameServices.rewardedOutcome = {true, 5};
    Boot();
    ASSERT_NE(OpenShop(), nullptr);
    IAPShopItemWidget* deal = Tile("dealcoins");
    ASSERT_EQ(deal->dealText->GetText(), "Claim!");
    Platform(E()).settings->gameServices.rewardedOutcome = {false, 2};
    ScrollToDeals();
    ASSERT_TRUE(Buy("dealcoins"));
    EXPECT_TRUE(Busy());
    Frames(3);
    EXPECT_FALSE(Busy());
    EXPECT_EQ(Balance(CurrencyType::Coins), 0);
    EXPECT_FALSE(foundation::PrefsStore().HasKey("COINS_DEAL_LAST_USE_DATE"));

    Platform(E()).settings->gameServices.rewardedOutcome = {true, 5};
    Frames(1);
    ASSERT_TRUE(Buy("dealcoins"));
    Frames(6);
    EXPECT_EQ(Balance(CurrencyType::Coins), 250);
    EXPECT_TRUE(foundation::PrefsStore().HasKey("COINS_DEAL_LAST_USE_DATE"));
    EXPECT_TRUE(calls->Contains("ShowRewardedVideo(\"dealcoins\""));
    Frames(1);
    EXPECT_EQ(deal->dealText->GetText(), "1h00m");
    EXPECT_FALSE(deal->button->Interactable());
}

TEST_F(ShopGame, ACurrencyPlusOpensTheShopAtItsSectionAndStaysThere) {
    Boot();
    // From the main menu's bar.
    ASSERT_TRUE(Click("MainMenuScreen/Content/CurrencyBar/GemsCounter/AddButton"));
    IAPShopScreen* shop = Shop();
    ASSERT_NE(shop, nullptr);
    Frames(5);
    EXPECT_TRUE(shop->focusOnCurrency);
    const float gems = shop->scrollRect->VerticalNormalizedPosition();
    EXPECT_LT(gems, 0.99f) << "scrolled down to the gems, not left at the card packs";
    // The coins lie further down.
    ASSERT_TRUE(Click("IAPShopScreen/CurrencyBar/CoinsCounter/AddButton"));
    EXPECT_LT(shop->scrollRect->VerticalNormalizedPosition(), gems);
}

TEST_F(ShopGame, AServedCatalogueIsTakenWholeOrNotAtAll) {
    struct Case {
        const char* name;
        nlohmann::json served;
        const char* smallGems;
        std::size_t refusals;
    } cases[] = {{"a quantity", {{"SmallGemsQuantity", 60}}, "60", 0},
                 {"a negative price", {{"SmallCoinsPrice", -20}, {"SmallGemsQuantity", 60}}, "50", 1},
                 {"not an object", nlohmann::json::array({1, 2}), "50", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.gameServices.remoteConfig = {{"IAPShopRemoteConfig", c.served}};
        Start();
        ASSERT_NE(OpenShop(), nullptr);
        EXPECT_EQ(Tile("smallgems")->quantityText->GetText(), c.smallGems);
        // Refused as it is served, in one line naming the member.
        EXPECT_EQ(CountLines("SmallCoinsPrice is out of range: -20"), c.refusals);
        LogLines().Clear();
    }
}

}  // namespace
