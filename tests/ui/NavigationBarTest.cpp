// The navigation bar: start-up order with the first tab, switching tabs (slide, animations,
// highlight), hide and reopen, locks, dots and index errors.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/Transitions.hpp"

using namespace ui_test;
using Pelmar::UISystem::Builders::NavigationTabSpec;
using Pelmar::UISystem::Navigation::NavigationBar;
using Pelmar::UISystem::Navigation::NavigationTab;
namespace T = Pelmar::UISystem::Transitions;

namespace {

// Exercises a bar of four tabs, each tied to a screen of its own type, so that OpenTab and its
// relatives can pick a tab by screen type as well as by index. A switch goes from the tab's toggle
// or OpenTab to the manager, which changes its current screen at once, while slides, icon scales
// and the highlight follow over later frames. The tests therefore check some results right after
// the call and others after stepping time.
class ScreenD : public NotedView<Pelmar::UISystem::UIScreen, ScreenD> {};

class NavigationBarTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        slide = std::make_shared<T::UISlideTransition>();
        // The four screens share this transition. At 0.2 s it is over well within the half second
        // most tests wait after a switch.
        slide->Duration = 0.2f;
        // The order here is the tab index used throughout: Menu 0, Shop 1, Cards 2, Cups 3. The
        // specs are built in the same order, so Tab(i) and Visible(i) speak of the same pair.
        screens = {&MakeView<ScreenA>("Menu"), &MakeView<ScreenB>("Shop"), &MakeView<ScreenC>("Cards"),
                   &MakeView<ScreenD>("Cups")};
        std::vector<NavigationTabSpec> specs;
        for (auto* s : screens) {
            s->transition = slide;
            const std::string name = s->GetGameObject().Name();
            // The flag after the screen is true for Menu alone, the tab that is expected to be
            // active after start-up.
            specs.push_back({name, s, s == screens[0], name, {}, "tab_home"});
        }
        bar = &Pelmar::UISystem::Builders::BuildNavigationBar(E(), CanvasT(), specs);
        Frames(1);
    }
    // Takes an index from 0 to 3; the range is not checked here.
    NavigationTab& Tab(int i) { return *bar->navigationSets[static_cast<std::size_t>(i)].tab; }
    bool Visible(int i) { return screens[static_cast<std::size_t>(i)]->GetGameObject().ActiveInHierarchy(); }
    bool TitleShown(int i) { return Tab(i).title->GetGameObject().ActiveSelf(); }
    bool DotShown(int i) { return Tab(i).notification->GetGameObject().ActiveSelf(); }
    float IconScale(int i) { return Tab(i).image->GetTransform().LocalScale().x; }

    std::shared_ptr<T::UISlideTransition> slide;
    std::vector<Pelmar::UISystem::UIScreen*> screens;
    NavigationBar* bar = nullptr;
};

TEST_F(NavigationBarTest, StartUpEndsWithTheFirstTabsScreenVisible) {
    Seconds(0.5f);
    EXPECT_TRUE(Visible(0));
    EXPECT_FLOAT_EQ(screens[0]->GetCanvasGroup()->Alpha(), 1.0f);
    EXPECT_FALSE(Visible(1));
    EXPECT_EQ(bar->activeTab.Get(), &Tab(0));
    EXPECT_EQ(Manager().CurrentScreen(), screens[0]);
    EXPECT_TRUE(TitleShown(0));
    // The active tab's icon rests at 1.25 and falls back to 1 when another tab takes over.
    EXPECT_NEAR(IconScale(0), 1.25f, 1e-4f);
}

TEST_F(NavigationBarTest, TappingATabSlidesItsScreenInAndMovesTheHighlightAFrameLater) {
    Seconds(0.5f);
    auto& selection = *bar->selection;
    journal.clear();

    Tab(2).toggle()->SetIsOn(true);  // a tap on the third tab
    EXPECT_EQ(journal, (Journal{}));
    // The manager names the new screen before any frame has run, although the slide has only just
    // been set up.
    EXPECT_EQ(Manager().CurrentScreen(), screens[2]);
    // Going from index 0 to 2, the new screen starts one screen width to the right, at 1080, and
    // the old one leaves to the left, ending at -1080.
    EXPECT_FLOAT_EQ(screens[2]->GetTransform().Position().x, 1080.0f) << "comes in from the right";
    EXPECT_FALSE(Tab(0).isActive());
    EXPECT_FALSE(TitleShown(0));
    EXPECT_TRUE(TitleShown(2));
    // Taken before the next frame, so the check after it can tell a highlight that waits from one
    // that starts moving at once.
    const float before = selection.GetTransform().Position().x;
    Frames(1);
    EXPECT_FLOAT_EQ(selection.GetTransform().Position().x, before) << "waits one frame";
    Seconds(0.5f);
    EXPECT_NEAR(selection.GetTransform().Position().x, Tab(2).GetTransform().Position().x, 1e-3f);
    EXPECT_TRUE(selection.LeftArrow->ActiveSelf());
    EXPECT_TRUE(selection.RightArrow->ActiveSelf());
    EXPECT_FLOAT_EQ(screens[0]->GetTransform().Position().x, -1080.0f);
    EXPECT_FALSE(Visible(0));
    EXPECT_NEAR(IconScale(0), 1.0f, 1e-4f);

    // The last tab: no right arrow. Tapping the active tab again changes nothing.
    Tab(3).toggle()->SetIsOn(true);
    Seconds(0.3f);
    EXPECT_FALSE(selection.RightArrow->ActiveSelf());
    journal.clear();
    // Cups is already open, so neither its screen nor another may add anything to the journal that
    // was just cleared.
    bar->OpenTab<ScreenD>();
    Seconds(0.3f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(NavigationBarTest, AfterACleanHideTheMenuOpensAtTheCentreAndItsToggleWorksAgain) {
    Seconds(0.5f);
    bar->OpenTab<ScreenC>();  // as the cup button does, by code
    Seconds(0.5f);
    // The canvas is off and the alpha 0 without a frame in between, so this hide is not animated.
    // Clean then clears the manager's screens, which leaves the next OpenTab with nothing to slide
    // away from.
    bar->Hide(true, false);
    Manager().Clean();
    EXPECT_FALSE(bar->canvas->IsEnabled());
    EXPECT_FLOAT_EQ(bar->canvasGroup->Alpha(), 0.0f);

    bar->OpenTab<ScreenA>();
    EXPECT_TRUE(bar->canvas->IsEnabled());
    EXPECT_FLOAT_EQ(screens[0]->GetTransform().Position().x, 0.0f) << "previous index -1: no slide";
    EXPECT_TRUE(Tab(0).isActive());
    EXPECT_FALSE(Tab(2).isActive()) << "the tab that still looked active is put back";
    Seconds(0.5f);
    EXPECT_TRUE(Visible(0));

    // The toggles follow OpenTab, so tapping the cards tab from here opens it.
    bar->OpenTab<ScreenC>();
    Seconds(0.5f);
    // OpenTab must have switched this toggle off when Cards opened. If it were still on, setting
    // it on would be no change and Cards would stay the current screen.
    Tab(0).toggle()->SetIsOn(true);
    Seconds(0.5f);
    EXPECT_EQ(Manager().CurrentScreen(), screens[0]);
}

TEST_F(NavigationBarTest, LocksAndDots) {
    Seconds(0.5f);
    bar->SetUnlockedState<ScreenB>(false);
    EXPECT_FALSE(Tab(1).toggle()->Interactable());
    EXPECT_TRUE(Tab(1).lockedState->ActiveSelf());
    EXPECT_FALSE(Tab(1).unlockedState->ActiveSelf());
    // Switching the whole bar off and on again must respect each tab's own lock and not simply
    // make every toggle interactable.
    bar->SetInteractable(false);
    bar->SetInteractable(true);
    EXPECT_FALSE(Tab(1).toggle()->Interactable()) << "a locked tab stays locked";
    EXPECT_TRUE(Tab(2).toggle()->Interactable());

    // Locking the active tab leaves it active and its screen open.
    bar->SetUnlockedState<ScreenA>(false);
    EXPECT_TRUE(Tab(0).isActive());
    EXPECT_EQ(Manager().CurrentScreen(), screens[0]);

    bar->SetNotificationActive<ScreenA>(true);
    bar->SetNotificationActive<ScreenC>(true);
    EXPECT_FALSE(DotShown(0)) << "no dot on the active tab";
    EXPECT_TRUE(DotShown(2));
    // The dot asked for on Menu was remembered while it could not be shown, so it appears once
    // Menu is no longer active. The one on Cards disappears as that tab opens.
    bar->OpenTab<ScreenC>();
    EXPECT_TRUE(DotShown(0));
    EXPECT_FALSE(DotShown(2));
}

TEST_F(NavigationBarTest, IndexFormsCheckTheirRange) {
    // The nearest values on either side of the valid range 0 to 3. The log is cleared for each, so
    // the count of 3 is one error from each of the three calls.
    for (int bad : {-1, 4}) {
        LogLines().Clear();
        bar->OpenTab(bad);
        bar->SetNotificationActive(bad, true);
        bar->SetUnlockedState(bad, false);
        EXPECT_EQ(LogLines().Count(engine::LogLevel::Error), 3u);
        EXPECT_TRUE(LogLines().Contains(fmt::format("Tab index {} is out of range", bad)));
    }
    // The rejected calls must leave the bar usable, so a valid index still opens its screen.
    bar->OpenTab(1);
    EXPECT_EQ(Manager().CurrentScreen(), screens[1]);
}

}  // namespace
