/*
 * Checks the card rules, from price tables to saved selections, remote rosters and the cards a
 * player wears. The formula test calls CardData and CardStats directly, while the others share a
 * fixture with preferences, fake services, a remote configuration loader and a wallet. Saved keys
 * and remote JSON are put in place before Make, because the card manager takes them in as it
 * starts. The tests then read the outcome from cards, wallet, preferences, log or events.
 */
#include <gtest/gtest.h>

#include "economy/CurrencyManager.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/FakeServices.hpp"
#include "foundation/profiles/PlayerProfile.hpp"
#include "meta/CardManager.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace Pelmar::Features::Cards;
using Tracking::TransactionPlacement;

class CardsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        services =
            foundation_test::Install<foundation_test::FakeServices>(E(), &platform::Platform::gameServices);
        loader = &E().CreateObject("Preload").AddComponent<ABTestLoader>();
        wallet = &E().CreateObject("Wallet").AddComponent<CurrencyManager>();
    }
    // The object stays inactive while the component is added and given its configurations, so the
    // manager starts at SetActive(true) with both in place. Startup is done when this returns:
    // tests read the selection without running a frame.
    CardManager& Make() {
        engine::GameObject& obj = E().CreateObject("Cards");
        obj.SetActive(false);
        auto& cards = obj.AddComponent<CardManager>();
        cards._cardConfiguration = std::make_shared<CardConfiguration>(CardConfiguration::Defaults());
        cards._viewConfiguration = std::make_shared<ViewConfiguration>();
        obj.SetActive(true);
        return cards;
    }
    engine::Preferences& Prefs() { return *E().FindSystem<engine::Preferences>(); }
    foundation_test::FakeServices* services = nullptr;
    ABTestLoader* loader = nullptr;
    CurrencyManager* wallet = nullptr;
};

TEST(CardFormulas, NeedsCostsAndStatsFollowTheDefaultTable) {
    engine::Engine engine;  // no loader: the built-in remote defaults
    struct Row {
        int level, needed, cost;
    };
    // Each row holds a card's present level, the total copies needed to leave it and the coins for
    // that step. At level 4, 8 copies and 1200 coins lead to level 5.
    for (Row r : {Row{1, 1, 300}, Row{2, 3, 600}, Row{4, 8, 1200}, Row{5, 11, 1600}, Row{10, 32, 3300},
                  Row{12, 42, 4000}, Row{15, 58, 5100}}) {
        EXPECT_EQ(CardData::CalculateCardCountForLevelUp(r.level), r.needed) << r.level;
        EXPECT_EQ(CardData::CalculateUpgradeCost(r.level), r.cost) << r.level;
    }
    // Halves go to the even integer.
    EXPECT_EQ(CardStats({5, 3, 10}, 6).Speed(), 8);
    // The expected stats fit a tenth of the base added per level above 1. Level 6 gives a factor
    // of 1.5, so speed 5 becomes 7.5 and goes up to 8, while strength 3 becomes 4.5 and goes down
    // to 4.
    EXPECT_EQ(CardStats({5, 3, 10}, 6).Strength(), 4);
    EXPECT_EQ(CardStats({5, 3, 10}, 15).Airtime(), 24);
}

TEST_F(CardsTest, FirstStartSelectsAndSavesTheFirstUnlockedCardOfEachType) {
    CardManager& cards = Make();
    ASSERT_EQ(cards.Cards().size(), 13u);
    EXPECT_EQ(cards.Cards().front()->Settings._id, "character_1");
    for (CardType type : kCardTypes) {
        CardData* selected = cards.GetSelectedCard(type);
        ASSERT_NE(selected, nullptr);
        EXPECT_TRUE(selected->IsSelected);
        EXPECT_EQ(Prefs().GetString("Card_" + std::string(CardTypeName(type)) + "_Selected"),
                  selected->Settings._id);
    }
    EXPECT_EQ(cards.GetSelectedCard(CardType::Floatie)->Settings._id, "floatie_1");
    EXPECT_EQ(cards.GetCardData("glider_2")->Level.Value(), 1);
    EXPECT_FALSE(Prefs().HasKey("CardData_glider_2_Level"));  // defaults are never written by a read
}

TEST_F(CardsTest, AStaleSavedSelectionFallsBackToTheFirstUnlockedCard) {
    // Written before Make, since the saved id is looked up during startup. The unknown id is
    // logged and then overwritten, so the next start finds a valid one.
    Prefs().SetString("Card_Glider_Selected", "glider_99");
    Make();
    EXPECT_TRUE(LogLines().Contains("Card data with ID glider_99 not found."));
    EXPECT_EQ(Prefs().GetString("Card_Glider_Selected"), "glider_1");
}

TEST_F(CardsTest, UpgradesCountCopiesCumulativelyAndPayOnlyWhenAffordable) {
    CardManager& cards = Make();
    CardData& card = *cards.GetCardData("character_2");
    card.AddCardCount(5);
    card.Level.SetValue(3);
    // The level was set directly instead of through UpgradeCard, so the copies and price belonging
    // to level 3 are set by hand to match it.
    card.CardCountForLevelUp = CardData::CalculateCardCountForLevelUp(3);
    card.UpgradeCost = CardData::CalculateUpgradeCost(3);
    ASSERT_TRUE(card.CanUpgrade());

    EXPECT_FALSE(cards.UpgradeCard("character_2", true));  // 900 coins needed, none held
    EXPECT_EQ(card.Level.Value(), 3);
    EXPECT_TRUE(services->customEvents.empty());

    wallet->AddBalance(CurrencyType::Coins, 1000, TransactionPlacement::cheat);
    EXPECT_TRUE(cards.UpgradeCard("character_2", true));
    EXPECT_EQ(card.Level.Value(), 4);
    EXPECT_EQ(card.CardCount.Value(), 5);  // copies are not consumed
    EXPECT_EQ(wallet->GetBalance(CurrencyType::Coins), 100);
    EXPECT_FALSE(card.CanUpgrade());  // level 4 needs 8 in total
    EXPECT_FALSE(cards.UpgradeCard("character_2", false));
    card.AddCardCount(3);
    // The second argument decides whether coins are charged. Level 4 costs 1200 and the wallet
    // holds 100, so this passes because false skips the payment; the 5 + 3 = 8 copies are still
    // required.
    EXPECT_TRUE(cards.UpgradeCard("character_2", false));  // after a video: free
    EXPECT_EQ(wallet->GetBalance(CurrencyType::Coins), 100);
}

TEST_F(CardsTest, SelectionChangesRaiseOldThenNewThenSelected) {
    CardManager& cards = Make();
    std::vector<std::string> order;
    for (const auto& card : cards.Cards())
        card->Updated.Add([&order](CardData& c) { order.push_back("updated:" + c.Settings._id); });
    cards.OnCardSelected.Add([&order](CardData* c) { order.push_back("selected:" + c->Settings._id); });

    cards.SelectCard("character_1");  // already selected: only a warning
    EXPECT_TRUE(order.empty());
    cards.UnlockCard("character_3");
    // The first update comes from the unlock itself. The card is then selected, which updates the
    // old card, then the new one, and raises OnCardSelected last.
    EXPECT_EQ(order, (std::vector<std::string>{"updated:character_3", "updated:character_1",
                                               "updated:character_3", "selected:character_3"}));
    order.clear();
    cards.UnlockCard("character_3");  // has copies: nothing
    EXPECT_TRUE(order.empty());
}

TEST_F(CardsTest, RemoteJsonReplacesAListOrIsRefusedWhole) {
    loader->CardRemoteConfiguration.Json =
        R"({"_floaties":[{"_name":"Raft","_id":"floatie_raft","_viewId":"v","_type":1,"_defaultCardCount":1}]})";
    {
        CardManager& cards = Make();
        EXPECT_EQ(cards.Configuration()->Floaties().size(), 1u);
        EXPECT_EQ(cards.GetSelectedCard(CardType::Floatie)->Settings._id, "floatie_raft");
        EXPECT_EQ(cards.Configuration()->Characters().size(), 5u);
        E().Destroy(cards.GetGameObject());
        Frames(1);
    }
    struct Case {
        const char* name;
        const char* json;
    };
    // The cases fail in different ways: text cut off mid-array, a number where a list belongs, a
    // glider list with no card owned from the start, and a card with no _id. The whole override is
    // dropped, so all 13 default cards are back.
    for (Case c :
         {Case{"not JSON", "{\"_floaties\": ["}, Case{"wrong shape", R"({"_gliders": 4})"},
          Case{"no unlocked glider", R"({"_gliders":[{"_name":"G","_id":"g1","_defaultCardCount":0}]})"},
          Case{"card without id", R"({"_characters":[{"_name":"C","_defaultCardCount":1}]})"}}) {
        loader->CardRemoteConfiguration.Json = c.json;
        LogLines().Clear();
        CardManager& cards = Make();
        EXPECT_EQ(cards.Cards().size(), 13u) << c.name;
        // Other lines may be logged too: floatie_raft is still the saved floatie when the first
        // case starts, and the default roster lacks it. Hence the count looks at the override
        // message alone.
        EXPECT_EQ(CountLines("JSON override"), 1u) << c.name << ": one line says why the served roster is not used";
        EXPECT_NE(cards.GetSelectedCard(CardType::Glider), nullptr) << c.name;
        E().Destroy(cards.GetGameObject());
        Frames(1);
    }
}

TEST_F(CardsTest, AProfileWearsOneCardPerTypeAndSaysWhenATypeIsMissing) {
    CardManager& cards = Make();
    Assets::PlayerProfiles::Source::PlayerProfile profile;
    CardData* first = nullptr;
    CardData* second = nullptr;
    // The first floatie goes into first and any later one overwrites second, so second ends as the
    // last floatie in the roster.
    for (const auto& c : cards.Cards())
        if (c->Settings.Type() == CardType::Floatie) (first ? second : first) = c.get();
    ASSERT_NE(second, nullptr) << "the defaults need two floaties";
    profile.SetCard(*first);
    profile.SetCard(*second);
    EXPECT_EQ(profile.GetCard(CardType::Floatie), second) << "a later card of a type replaces the earlier";
    EXPECT_EQ(profile._cards.size(), 1u);
    EXPECT_EQ(profile.GetCard(CardType::Glider), nullptr);
    bool logged = false;
    for (const auto& l : LogLines().Lines())
        logged = logged || l.text.find("Player profile: Card type Glider not found") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
