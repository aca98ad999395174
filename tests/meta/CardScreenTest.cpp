// The card tab in the game's own scenes: the sort of its tiles, selecting a card (which dresses
// the player's racer), upgrades for coins or a video, the dots, the counting stats and the tiles'
// looks, including on the pack screen; and tiles that follow only the card they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerController.hpp"
#include "economy/CurrencyManager.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "meta/CardManager.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "meta/CardScreen.hpp"
#include "meta/CardView.hpp"
#include "meta/GridManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/NavigationTab.hpp"
#include "ui/TabView.hpp"
#include "ui/UIManager.hpp"

namespace {

using namespace Pelmar::Features::Cards;

class CardTab : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A player a few races in: the cards tab is open.
        auto prefs = std::make_unique<engine::Preferences>();
        prefs->SetString("RaceSettings", R"({"RaceNum":4,"EnvironmentProgress":4})");
        E().SetSystem(std::move(prefs));
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        cards = CardManager::Instance();
        screen = Pelmar::UISystem::UIManager::Instance()->GetScreen<CardScreen>();
        ASSERT_NE(screen, nullptr);
    }
    CardData& Card(const char* id) { return *cards->GetCardData(id); }
    // Gives a card copies and levels (each level up as an upgrade would, the copies kept).
    void Own(const char* id, int copies, int level) {
        CardData& c = Card(id);
        c.AddCardCount(copies - c.CardCount.Value());
        while (c.Level.Value() < level) c.Upgrade();
    }
    // Opens the tab and waits for it to settle: the start-up's curtain up, the tab's slide and
    // its page's pop over (the sort comes a frame after the opening, the scroll a frame later).
    void OpenTab() {
        Pelmar::UISystem::Navigation::NavigationBar::Instance()->OpenTab<CardScreen>();
        Frames(60);
    }
    CardView* TileOf(const char* id) {
        for (CardType type : kCardTypes)
            for (const auto& tile : *screen->GetCardViews(type))
                if (tile->Card()->Settings._id == id) return tile.Get();
        return nullptr;
    }
    bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveInHierarchy(); }
    bool Shown(const engine::Ref<engine::Button>& b) { return b && b->GetGameObject().ActiveInHierarchy(); }
    std::string PlayerSkin() {
        CharController* racer = PlayerController::Instance()->characterController.Get();
        HumanoidController* skin = racer->charVisualController->humanoidController.Get();
        return skin ? skin->GetGameObject().Name() : "";
    }
    void Tap(CardView& tile) {
        E().GetSystem<engine::EventSystem>().Click(tile.RectTransform()->ScreenRect().Center());
    }
    int Coins() { return CurrencyManager::Instance()->GetBalance(CurrencyType::Coins); }

    CardManager* cards = nullptr;
    CardScreen* screen = nullptr;
};

TEST_F(CardTab, TilesSortOwnedFirstUpgradableFirstThenHigherLevels) {
    Own("character_1", 1, 2);  // level 2, 1 of 3 copies
    Own("character_2", 1, 5);  // level 5, not enough copies
    Own("character_3", 5, 3);  // level 3 with the 5 it needs: upgradable
    OpenTab();
    engine::Transform* content = screen->GetScrollRect(CardType::Character)->Content();
    std::vector<std::string> order;
    for (engine::Transform* child : content->Children())
        order.push_back(child->GetGameObject().GetComponent<CardView>()->Card()->Settings._id);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"character_3", "character_2", "character_1"}));
    EXPECT_FALSE(TileOf(order[3].c_str())->Card()->IsUnlocked());
    EXPECT_FALSE(TileOf(order[4].c_str())->Card()->IsUnlocked());
    // The dots: the characters' tab and the bar's cards tab say a card can be upgraded.
    EXPECT_TRUE(screen->tabBarView->GetTab(0)->isNotificationActive);
    EXPECT_TRUE(screen->IsAnyCardUpgradable(CardType::Character));
}

TEST_F(CardTab, TappingAnOwnedCardDressesThePlayerAndTheTotalsCountToTheNewSum) {
    Own("character_2", 1, 1);
    OpenTab();
    const std::string before = PlayerSkin();
    EXPECT_NE(before.find("char_rookie"), std::string::npos) << before;
    CardView* rookie = TileOf("character_1");
    CardView* surfer = TileOf("character_2");
    EXPECT_TRUE(Shown(rookie->_selectedState));
    Tap(*surfer);
    EXPECT_EQ(cards->GetSelectedCard(CardType::Character), surfer->Card());
    EXPECT_FALSE(Shown(rookie->_selectedState));
    EXPECT_TRUE(Shown(surfer->_selectedState));
    Frames(1);
    EXPECT_NE(PlayerSkin().find("char_surfer"), std::string::npos) << PlayerSkin();
    const int speed = surfer->Card()->Stats.Speed() + cards->GetSelectedCard(CardType::Floatie)->Stats.Speed() +
                      cards->GetSelectedCard(CardType::Glider)->Stats.Speed();
    Seconds(1);
    EXPECT_EQ(screen->cumulativeStatsView->_speed.Value->GetText(), std::to_string(speed));
    // A locked card takes no tap.
    CardView* diver = TileOf("character_4");
    EXPECT_TRUE(Shown(diver->_lockedState));
    EXPECT_FALSE(diver->_cardButton->IsInteractable());
    // Greyed in its own picture (the tiles are copies of one: each greys itself, not the others).
    EXPECT_NE(diver->_previewImage->GetMaterial(), nullptr);
    EXPECT_EQ(surfer->_previewImage->GetMaterial(), nullptr);
    Tap(*diver);
    EXPECT_EQ(cards->GetSelectedCard(CardType::Character), surfer->Card());
}

TEST_F(CardTab, AnUpgradeIsPaidWithCoinsWhenTheyCoverItElseWithAVideo) {
    OpenTab();
    CardView* rookie = TileOf("character_1");  // one copy of the one it needs: upgradable
    ASSERT_TRUE(rookie->Card()->CanUpgrade());
    EXPECT_TRUE(Shown(rookie->_upgradableState));
    EXPECT_FALSE(Shown(rookie->_cardCountParent));
    EXPECT_FALSE(Shown(rookie->_upgradeButton));
    EXPECT_TRUE(Shown(rookie->_rvUpgradeButton));
    CurrencyManager::Instance()->AddBalance(CurrencyType::Coins, 300, Tracking::TransactionPlacement::cheat);
    Frames(1);
    EXPECT_TRUE(Shown(rookie->_upgradeButton)) << "the coins now cover it";
    EXPECT_FALSE(Shown(rookie->_rvUpgradeButton));
    E().GetSystem<engine::EventSystem>().Click(
        engine::RectTransform::Of(&rookie->_upgradeButton->GetTransform())->ScreenRect().Center());
    EXPECT_EQ(rookie->Card()->Level.Value(), 2);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(rookie->_levelText->GetText(), "<size=50%>Lvl<size=100%> 2");
    EXPECT_TRUE(Shown(rookie->_cardCountParent)) << "3 copies are needed now";
    EXPECT_EQ(rookie->_cardCount->GetText(), "1/3");

    // The video's upgrade is free.
    screen->tabBarView->SetActiveTab(1);
    Frames(30);
    CardView* ring = TileOf("floatie_1");
    ASSERT_TRUE(Shown(ring->_rvUpgradeButton));
    E().GetSystem<engine::EventSystem>().Click(
        engine::RectTransform::Of(&ring->_rvUpgradeButton->GetTransform())->ScreenRect().Center());
    Frames(2);  // the video ends
    EXPECT_EQ(ring->Card()->Level.Value(), 2);
    EXPECT_EQ(Coins(), 0);

    // At the top level the tile shows its copies and no upgrade.
    CardData& kite = Card("glider_1");
    kite.AddCardCount(100);
    while (!kite.IsMaxLevel()) kite.Upgrade();
    CardView* kiteTile = TileOf("glider_1");
    EXPECT_FALSE(Shown(kiteTile->_upgradableState));
}

TEST_F(CardTab, StatsShowTheFirstValuesAtOnceAndCountLaterChangesFromWhatIsShown) {
    CardStatsView& stats = *screen->cumulativeStatsView;
    stats._speedValue = stats._strengthValue = stats._airtimeValue = -1;
    stats.SetStats(10, 10, 10);
    EXPECT_EQ(stats._speed.Value->GetText(), "10");
    stats.SetStats(20, 10, 4);
    Seconds(0.1f);
    const int midway = std::stoi(stats._speed.Value->GetText());
    EXPECT_GT(midway, 10);
    EXPECT_LT(midway, 20);
    EXPECT_GT(stats._speed.Value->GetColor().g, stats._speed.Value->GetColor().r) << "green going up";
    EXPECT_GT(stats._airtime.Value->GetColor().r, stats._airtime.Value->GetColor().g) << "red going down";
    // A new change kills the running count and starts from the value shown.
    stats.SetStats(30, 10, 4);
    EXPECT_EQ(stats._sequences.size(), 1u);
    Seconds(2.2f);
    EXPECT_EQ(stats._speed.Value->GetText(), "30");
    EXPECT_EQ(stats._airtime.Value->GetText(), "4");
    EXPECT_EQ(stats._speed.Value->GetColor().r, 1.0f);
    EXPECT_EQ(stats._speed.Value->GetColor().b, 1.0f);
}

TEST_F(CardTab, OnThePackScreenATileFillsItsBarFromTheLastCount) {
    auto* pack = Pelmar::UISystem::UIManager::Instance()->GetScreen<CardPackOpeningScreen>();
    CardView& tile = *pack->card;
    tile.GetGameObject().SetActive(true);
    tile.SetCard(Card("character_4"));
    struct Case {
        int count, needed;
        float from, to;
        bool full;
    };
    for (Case c : {Case{1, 1, 0, 1, true}, Case{4, 5, 0.6f, 0.8f, false}, Case{3, 0, 1, 1, true}}) {
        tile.SetPackRevealState(true, c.count == 1, c.count, c.needed, 1);
        EXPECT_FLOAT_EQ(tile._progress->FillAmount(), c.from) << c.count << "/" << c.needed;
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(tile._progress->FillAmount(), c.to) << c.count << "/" << c.needed;
        EXPECT_EQ(tile._progressFull->ActiveSelf(), c.full);
        EXPECT_EQ(tile._cardCount->GetText(), std::to_string(c.count) + "/" + std::to_string(c.needed));
        EXPECT_EQ(tile._newTag->ActiveSelf(), c.count == 1);
    }
    EXPECT_FALSE(tile._cardRevealedCount->GetGameObject().ActiveSelf());
    tile.SetPackRevealState(true, false, 2, 3, 2);
    EXPECT_TRUE(tile._cardRevealedCount->GetGameObject().ActiveSelf());
    EXPECT_EQ(tile._cardRevealedCount->GetText(), "+2");
    EXPECT_FALSE(tile._cardButton->IsInteractable());
}

TEST_F(CardTab, ATileFollowsOnlyTheCardItShowsAndItsCopiesFollowNone) {
    // A live tile on the interface, as the screens make them.
    engine::Transform* canvas = Pelmar::UISystem::Navigation::NavigationBar::Instance()->GetTransform().Parent();
    engine::GameObject& made = E().Instantiate(screen->cardViewTemplate->GetGameObject(), canvas);
    made.SetActive(true);
    CardView& tile = *made.GetComponent<CardView>();
    CardData& diver = Card("character_4");
    CardData& duck = Card("floatie_2");
    auto count = [](CardData& c) { return std::to_string(c.CardCount.Value()) + "/" + std::to_string(c.CardCountForLevelUp); };
    tile.SetCard(diver);
    tile.SetCard(duck);
    diver.AddCardCount(3);
    EXPECT_EQ(tile._cardCount->GetText(), count(duck)) << "the card it showed before moves it no more";
    // A copy shows what the tile showed, and its going takes nothing of the tile's with it.
    engine::GameObject& copy = E().Instantiate(made, canvas);
    EXPECT_EQ(copy.GetComponent<CardView>()->_nameText->GetText(), "Duck");
    E().Destroy(copy);
    Frames(1);
    duck.AddCardCount(2);
    EXPECT_EQ(tile._cardCount->GetText(), count(duck));
}

TEST_F(CardTab, AServedRequirementOfNoCopiesReadsAsAFullBar) {
    ABTestLoader::Instance()->CardRemoteConfiguration.BaseCardCountRequirement = 0;
    CardData& lifeguard = Card("character_3");
    lifeguard.AddCardCount(1);
    lifeguard.Upgrade();  // the requirement is taken again at the level reached
    ASSERT_EQ(lifeguard.CardCountForLevelUp, 0);
    CardView* tile = nullptr;
    OpenTab();
    tile = TileOf("character_3");
    EXPECT_EQ(CardView::Fill(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(tile->_progress->FillAmount(), 1.0f);
}

TEST_F(CardTab, StepsThatResumeAfterTheirScreenIsGoneEndQuietly) {
    // The tab's sort waits a frame on the UI manager; the pack's reveal waits for the frame's end.
    OpenTab();
    screen->tabBarView->SetActiveTab(2);
    E().Destroy(screen->GetGameObject());
    auto* pack = Pelmar::UISystem::UIManager::Instance()->OpenScreen<CardPackOpeningScreen>();
    pack->StartCardPackSequence(CardPack("smallcardpacks", 6), ScreenPlacement::shop, nullptr);
    for (int i = 0; i < 600 && !pack->cardClone; ++i) Frames(1);
    ASSERT_TRUE(pack->cardClone);
    const engine::Ref<CardPackOpeningScreen> gone(pack);
    E().Destroy(pack->GetGameObject());
    Frames(600);
    EXPECT_FALSE(gone);
}

}  // namespace
