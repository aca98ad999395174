// The cups shown: the dot rule, the cup screen's rows and shares, and the widget's end-of-race dot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Preferences.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/FakeServices.hpp"
#include "meta/CupHUD.hpp"
#include "meta/CupManager.hpp"
#include "meta/CupScreen.hpp"
#include "support/EngineFixture.hpp"
#include "ui/UIManager.hpp"
#include "ui/UiBuilders.hpp"
#include "menu/MenuBuilders.hpp"

namespace {

namespace Builders = Pelmar::UISystem::Builders;

// Progress counts from 1 while dots are indexed from 0, so in an unlocked cup dot i is active when
// i + 1 equals the progress. Progress 3 completes dots 0 and 1 and makes dot 2 active; progress 5,
// one past the last race, completes all four.
TEST(CupDots, CompletedBeforeTheProgressActiveAtItInactiveAfter) {
    using Look = CupProgressView::DotLook;
    struct Case {
        bool unlocked;
        int progress;
        std::vector<Look> dots;  // four races
    };
    const std::vector<Case> cases = {
        {false, 0, {Look::Inactive, Look::Inactive, Look::Inactive, Look::Inactive}},
        {true, 1, {Look::Active, Look::Inactive, Look::Inactive, Look::Inactive}},
        {true, 3, {Look::Completed, Look::Completed, Look::Active, Look::Inactive}},
        {true, 5, {Look::Completed, Look::Completed, Look::Completed, Look::Completed}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(CupProgressView::Rule(c.unlocked, c.progress, i), c.dots[i])
                << c.progress << " dot " << i;
}

// Shares fall in equal steps from 70 to 1 and are rounded: 70 - 69 * i / (count - 1). With five
// cups, index 1 gives 52.75, so 53, and index 3 gives 18.25, so 18. A single cup would make that
// divisor zero, and 70 is expected for it.
TEST(CupShares, SeventyForTheFirstCupDownToOneForTheLast) {
    std::vector<int> five, eight;
    for (int i = 0; i < 5; ++i) five.push_back(CupScreen::PlayersPercent(i, 5));
    for (int i = 0; i < 8; ++i) eight.push_back(CupScreen::PlayersPercent(i, 8));
    EXPECT_EQ(five, (std::vector<int>{70, 53, 36, 18, 1}));
    EXPECT_EQ(eight, (std::vector<int>{70, 60, 50, 40, 31, 21, 11, 1}));
    EXPECT_EQ(CupScreen::PlayersPercent(0, 1), 70);
}

class CupViews : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        foundation_test::Install<foundation_test::FakeServices>(E(), &platform::Platform::gameServices);
        E().CreateObject("Preload").AddComponent<ABTestLoader>();
        CupConfiguration config;
        config._cupSettings = {{"A", "beach", 2}, {"B", "jungle", 2}, {"C", "lagoon", 2}, {"D", "reef", 2}};
        engine::GameObject& obj = E().CreateObject("Cups");
        // Kept inactive until the configuration is set, so that CupManager starts with these four
        // two-race cups.
        obj.SetActive(false);
        cups = &obj.AddComponent<CupManager>();
        cups->cupConfiguration = std::make_shared<CupConfiguration>(config);
        obj.SetActive(true);
        root = Builders::BuildUiRoot(E());
    }
    CupManager* cups = nullptr;
    Builders::UiRoot root;
};

TEST_F(CupViews, TheScreenListsTheLastCupOnTopWithTheCurrentOneSelected) {
    cups->CompleteCurrentCup();     // A done, B current
    cups->AddCurrentCupProgress();  // one win in B
    CupScreen& screen = Builders::BuildCupScreen(E(), &root.canvas->GetTransform());
    int plays = 0;
    screen.onPlay = [&plays] { ++plays; };
    Frames(2);
    ASSERT_EQ(screen._cupViews.size(), 4u);
    // Top to bottom: the content's children in order.
    engine::Transform* content = screen._scrollRect->Content();
    std::vector<std::string> looks, titles, details;
    // The children run in the reverse of _cupViews, which is in cup order: cup B is the third
    // child here but _cupViews[1] below.
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        const CupView* row = content->GetChild(i)->GetGameObject().GetComponent<CupView>();
        looks.push_back(row->DumpState());
        titles.push_back(row->_cupTitle->texts[0]->GetText());
        details.push_back(row->_details->GetText());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"D", "C", "B", "A"}));
    EXPECT_EQ(looks, (std::vector<std::string>{"locked", "locked", "active current", "completed"}));
    EXPECT_EQ(details, (std::vector<std::string>{"top 1% of players", "top 24% of players",
                                                 "top 47% of players", "top 70% of players"}));
    const CupView& current = *screen._cupViews[1];
    // An x is a completed race and an o the one to run next: B has two races, one of them won.
    EXPECT_EQ(current._progressView->DumpState(), "dots=xo");
    // The profile view hangs under the current cup's row, so it marks where the player stands.
    EXPECT_EQ(screen._playerProfileView->GetTransform().Parent(), current._playerProfileAnchor.Get());
    EXPECT_TRUE(screen._cupViews[3]->_grayscale->IsApplied());

    screen._cupViews[1]->_cupButton->onClick.Invoke();
    EXPECT_EQ(plays, 1);

    // Progress only restyles: the rows stay, the current cup's dots move on.
    cups->AddCurrentCupProgress();  // B completed, C current
    // Read without running a frame, so the rows must have been restyled within
    // AddCurrentCupProgress itself.
    EXPECT_EQ(screen._cupViews.size(), 4u);
    EXPECT_EQ(screen._cupViews[1]->DumpState(), "completed");
    EXPECT_EQ(screen._cupViews[2]->DumpState(), "active current");
    EXPECT_FALSE(screen._cupViews[1]->_cupButton->IsInteractable());
}

TEST_F(CupViews, TheWidgetAnimatesTheDotOfTheRaceJustRun) {
    CupHUD& hud = Builders::BuildCupHud(E(), &root.canvas->GetTransform(), {0, 0});
    Frames(2);
    EXPECT_EQ(hud._cupName->GetText(), "A");
    EXPECT_EQ(hud._progressView->DumpState(), "dots=o.");
    // The forced dot is display only: the manager's progress does not move, and the later
    // AddCurrentCupProgress still leads to the second race.
    hud.ForceSetCurrentDotToCompleted();
    EXPECT_EQ(hud._progressView->DumpState(), "dots=x.");
    // Puts the manager's state back on the dots, so the first race is current again and the failed
    // mark lands on its dot.
    hud.UpdateCup(cups->CurrentCup());
    hud.ForceSetCurrentDotToFailed();
    EXPECT_EQ(hud._progressView->DumpState(), "dots=-.");
    cups->AddCurrentCupProgress();  // followed while enabled
    // The widget takes the new progress without an UpdateCup call, and the failed mark gives way
    // to a completed dot.
    EXPECT_EQ(hud._progressView->DumpState(), "dots=xo");
    // Cup A still has a race to run, so this switches the widget to its completed state regardless
    // of the manager's progress.
    hud.ForceSetCompletedState();
    EXPECT_TRUE(hud._completedState->ActiveSelf());
    EXPECT_FALSE(hud._activeState->ActiveSelf());
}

}  // namespace
