// The power-ups tab: its badge and lock in the navigation bar, and the scroll to the first power-up
// the player can pay for when the tab opens.
#include <cmath>

#include "EconomyFixture.hpp"
#include "economy/PowerUpWidget.hpp"
#include "economy/PowerUpsScreen.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/ScrollRectExtensions.hpp"

namespace {

using economy_test::EconomyTest;
using Pelmar::UISystem::Navigation::NavigationBar;
using Pelmar::UISystem::Navigation::NavigationTab;
namespace Builders = Pelmar::UISystem::Builders;

// A screen without content for the bar's first tab, so that the power-ups screen is not the open
// one until a test opens it.
class HomeScreen : public Pelmar::UISystem::UIScreen {
public:
    std::type_index Type() const override { return typeid(HomeScreen); }
};

struct WidgetSpec {
    PowerUpType type;
    std::vector<ElementLevelValues> levels;
    int savedLevel;
};

// A test sets the race number, calls Build once, then adds coins or opens the tab and reads the
// bar, the scroll position or the widgets. The pointers below are null until Build has run.
class PowerUpsScreenTest : public EconomyTest {
protected:
    // Changes the race number alone and writes the other settings back as they were. It sends no
    // event, so a tab that is already built keeps its lock until OnLevelNumberChanged is invoked.
    void SetRaceNum(int raceNum) {
        RaceSettings r = DataManager::GetRaceSettings();
        r.RaceNum = raceNum;
        DataManager::SetRaceSettings(r);
    }
    // The tab's screen with the given widgets, 300 units apart down a scroll view 600 high, and
    // the navigation bar with the home tab first; then the first frames.
    void Build(const std::vector<WidgetSpec>& specs) {
        engine::Transform* canvas = &root.canvas->GetTransform();
        auto& home = Builders::CreateViewObject(E(), "Home", canvas).AddComponent<HomeScreen>();
        engine::GameObject& obj = Builders::CreateViewObject(E(), "PowerUps", canvas);
        // Inactive until the scroll view and the rows are in place, so that the screen and its
        // widgets start with their data set.
        obj.SetActive(false);
        screen = &obj.AddComponent<PowerUpsScreen>();
        engine::GameObject& viewObj =
            Builders::CreateElement(E(), "Scroll", &obj.GetTransform(), {1000, 600});
        scroll = &viewObj.AddComponent<engine::ScrollRect>();
        engine::GameObject& contentObj = engine::CreateUiObject(E(), "Content", &viewObj.GetTransform());
        auto& content = static_cast<engine::RectTransform&>(contentObj.GetTransform());
        const float height = 300.0f * static_cast<float>(specs.size());
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        content.SetSizeDelta({0, height});
        scroll->SetContent(&content);
        scroll->SetVertical(true);
        scroll->SetHorizontal(false);
        screen->scrollView = scroll;
        // Row centres are measured from the middle of the content, upwards positive. Four rows
        // make it 1200 high and put them at 450, 150, -150 and -450; three make it 900, still
        // taller than the 600 view, while two just fill it and leave nothing to scroll.
        float y = (height - 300) / 2;
        for (const WidgetSpec& s : specs) {
            engine::GameObject& row = Builders::CreateElement(E(), "Row", &content, {900, 250}, {0, y});
            y -= 300;
            auto& w = row.AddComponent<PowerUpWidget>();
            w.powerUpType = s.type;
            w.powerUpData.PowerUpLevels = s.levels;
            w.SetCurrentLevel(s.savedLevel);
            widgets.push_back(&w);
        }
        obj.SetActive(true);
        bar = &Builders::BuildNavigationBar(
            E(), canvas, {{"Home", &home, true, "HOME", {}, "tab_home"}, {"PowerUps", screen, false, "POWER-UPS", {}, "tab_powerups"}});
        Frames(3);
    }
    // Index 1 follows from the order of the tabs passed in Build.
    NavigationTab& Tab() { return *bar->navigationSets[1].tab; }
    engine::RectTransform& RectOf(PowerUpWidget& w) {
        return static_cast<engine::RectTransform&>(w.GetTransform());
    }

    PowerUpsScreen* screen = nullptr;
    engine::ScrollRect* scroll = nullptr;
    NavigationBar* bar = nullptr;
    // In the order of the specs, so widgets[2] is the third row from the top.
    std::vector<PowerUpWidget*> widgets;
};

// Two levels, both paid (a level 0 that costs nothing would be passed at once): level 1 costs 50.
const std::vector<ElementLevelValues> kTwoLevels = {{10, 1}, {50, 1}};

struct BadgeCase {
    const char* what;
    std::vector<WidgetSpec> widgets;
    bool badge;
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PowerUpsBadgeTest : public PowerUpsScreenTest, public ::testing::WithParamInterface<BadgeCase> {};

// Coins play no part: a widget with a level left turns the badge on even with an empty wallet. In
// kTwoLevels level 1 is the last entry, so a widget saved there is maxed out.
TEST_P(PowerUpsBadgeTest, TheBadgeIsOnWhileSomePowerUpCanStillBeUpgraded) {
    Build(GetParam().widgets);
    EXPECT_EQ(Tab().isNotificationActive, GetParam().badge) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, PowerUpsBadgeTest,
    ::testing::Values(BadgeCase{"no widgets", {}, false},
                      BadgeCase{"every one maxed out",
                                {{PowerUpType::Freezer, kTwoLevels, 1}, {PowerUpType::Giant, kTwoLevels, 1}},
                                false},
                      BadgeCase{"one left, coins short",
                                {{PowerUpType::Freezer, kTwoLevels, 1}, {PowerUpType::Giant, kTwoLevels, 0}},
                                true}));

TEST_F(PowerUpsScreenTest, BuyingTheLastUpgradeTurnsTheBadgeOff) {
    Build({{PowerUpType::Freezer, kTwoLevels, 1}, {PowerUpType::Giant, kTwoLevels, 0}});
    ASSERT_TRUE(Tab().isNotificationActive);
    wallet->AddBalance(CurrencyType::Coins, 50, Tracking::TransactionPlacement::cheat);
    E().Step();
    EXPECT_TRUE(Tab().isNotificationActive);  // affordable now: still on
    // The 50 coins are exactly the price of level 1. No frame runs between this purchase and the
    // badge check, so the purchase itself has to update the badge.
    widgets[1]->TryUpgrade();
    EXPECT_TRUE(widgets[1]->IsMaxedOut());
    EXPECT_FALSE(Tab().isNotificationActive);
}

TEST_F(PowerUpsScreenTest, TheTabUnlocksFromTheServedRaceAndIsCheckedAgainWhenTheRaceNumberChanges) {
    SetRaceNum(2);  // the next race is the 3rd; upgrades open at the 4th
    Build({{PowerUpType::Giant, kTwoLevels, 0}});
    EXPECT_FALSE(Tab().isUnlocked());
    SetRaceNum(3);
    EXPECT_FALSE(Tab().isUnlocked());  // nothing asks until the race number changes
    // The lock is checked again inside this call, as no frame runs before the tab is read.
    EventBus::OnLevelNumberChanged().Invoke(3);
    EXPECT_TRUE(Tab().isUnlocked());
}

TEST_F(PowerUpsScreenTest, OpeningScrollsAFrameLaterToTheFirstPowerUpTheCoinsPayFor) {
    SetRaceNum(3);
    // From level 0 the next price is entry 1: 500 for dear and 40 for cheap. With 45 coins the
    // first row is too expensive and the second has nothing left to buy, so the third is chosen;
    // the fourth is just as affordable and shows that the topmost one wins.
    const std::vector<ElementLevelValues> dear = {{10, 1}, {500, 1}}, cheap = {{10, 1}, {40, 1}};
    Build({{PowerUpType::Freezer, dear, 0},
           {PowerUpType::RubberDuck, kTwoLevels, 1},  // maxed out
           {PowerUpType::Electric, cheap, 0},
           {PowerUpType::Giant, cheap, 0}});
    wallet->AddBalance(CurrencyType::Coins, 45, Tracking::TransactionPlacement::cheat);
    E().Step();
    EXPECT_EQ(screen->GetFirstUpgradablePowerUpWidget(), &RectOf(*widgets[2]));
    const engine::Vec2 start = scroll->NormalizedPosition();
    const engine::Vec2 third =
        ScrollRectExtensions::CalculateFocusedScrollPosition(*scroll, RectOf(*widgets[2]));
    // If the third row's position were close to the start, the last check would pass without any
    // scrolling.
    ASSERT_GT(std::fabs(third.y - start.y), 0.1f) << "the fixture must need a scroll";

    bar->OpenTab<PowerUpsScreen>();
    EXPECT_EQ(scroll->NormalizedPosition().y, start.y);  // not before the next frame
    Frames(2);
    EXPECT_NEAR(scroll->NormalizedPosition().y, third.y, 1e-4f);
}

TEST_F(PowerUpsScreenTest, WithNothingAffordableOpeningLeavesTheViewWhereItIs) {
    SetRaceNum(3);
    Build({{PowerUpType::Freezer, kTwoLevels, 0},
           {PowerUpType::Electric, kTwoLevels, 0},
           {PowerUpType::Giant, kTwoLevels, 0}});
    // A position away from both ends, so that a jump to the top or the bottom would show. The
    // wallet is empty and each next level costs 50, so there is no row to scroll to.
    scroll->SetVerticalNormalizedPosition(0.3f);
    ASSERT_NEAR(scroll->VerticalNormalizedPosition(), 0.3f, 1e-4f) << "the fixture must scroll";
    EXPECT_EQ(screen->GetFirstUpgradablePowerUpWidget(), nullptr);
    bar->OpenTab<PowerUpsScreen>();
    // One frame more than the scrolling test waits, so that a late scroll would be caught too.
    Frames(3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.3f, 1e-4f);
}

}  // namespace
