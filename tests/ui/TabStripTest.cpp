// The tab strip: its first frame, switching pages with the fade and the late pop, the order in
// which tabs and strip hear a change, dots, ignored indices, and a strip destroyed mid-switch.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/TabBarView.hpp"

using namespace ui_test;
using Pelmar::Common::View::TabBarView;
using Pelmar::Common::View::TabView;

namespace {

class TabStripTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        strip = &Pelmar::UISystem::Builders::BuildTabStrip(E(), CanvasT(), {"Characters", "Floaties", "Gliders"});
        strip->OnTabActivated.Add([this](int i) { activated.push_back(i); });
    }
    TabView& Tab(int i) { return *strip->GetTab(i); }
    engine::CanvasGroup& Page(int i) { return *strip->GetTabTarget(i); }
    float PageScale(int i) { return Page(i).GetTransform().LocalScale().x; }
    float ViewScale(int i) { return Tab(i).view->GetTransform().LocalScale().x; }
    bool DotShown(int i) { return Tab(i).notification->ActiveSelf(); }

    TabBarView* strip = nullptr;
    std::vector<int> activated;
};

TEST_F(TabStripTest, FirstFrameActivatesTheFirstTabEvenThoughTheGroupWouldPickItItself) {
    EXPECT_EQ(strip->GetActiveTabIndex(), -1);
    Frames(1);
    EXPECT_EQ(strip->GetActiveTabIndex(), 0);
    EXPECT_EQ(activated, (std::vector<int>{0}));
    EXPECT_TRUE(Page(0).Interactable());
    EXPECT_TRUE(Page(0).BlocksRaycasts());
    for (int i : {1, 2}) {
        EXPECT_FLOAT_EQ(Page(i).Alpha(), 0.0f);
        EXPECT_FALSE(Page(i).Interactable());
        EXPECT_FALSE(Tab(i).Toggle()->IsOn());
    }
    EXPECT_FALSE(strip->toggleGroup->AllowSwitchOff()) << "the group's own setting is back";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Page(0).Alpha(), 1.0f);
    EXPECT_TRUE(Tab(0).selection->ActiveSelf());
    EXPECT_NEAR(ViewScale(0), 1.1f, 1e-4f);

    // Once up, the group keeps one tab on: tapping the active tab again changes nothing.
    Tab(0).Toggle()->SetIsOn(false);
    EXPECT_TRUE(Tab(0).Toggle()->IsOn());
    EXPECT_EQ(activated.size(), 1u);
}

TEST_F(TabStripTest, SwitchingHidesTheOldPageAtOnceFadesTheNewOneAndPopsItAFrameLater) {
    Seconds(0.5f);
    activated.clear();
    bool sawNewTabOnFirst = false;
    strip->OnTabActivated.Add([&](int) {
        // Each tab hears its own toggle before the strip does, and the old tab's off notice
        // comes before the new tab's on notice.
        sawNewTabOnFirst = Tab(2).isActive && !Tab(0).isActive && PageScale(2) == 1.0f;
    });

    Tab(2).Toggle()->SetIsOn(true);  // a tap on the third tab
    EXPECT_EQ(activated, (std::vector<int>{2}));
    EXPECT_TRUE(sawNewTabOnFirst) << "event raised before the pop starts";
    EXPECT_EQ(strip->GetActiveTabIndex(), 2);
    EXPECT_FLOAT_EQ(Page(0).Alpha(), 0.0f);
    EXPECT_FALSE(Page(0).Interactable());
    EXPECT_FALSE(Page(0).BlocksRaycasts());
    EXPECT_FLOAT_EQ(Page(2).Alpha(), 0.0f);
    EXPECT_TRUE(Page(2).Interactable()) << "input at once, before the fade ends";
    EXPECT_FLOAT_EQ(PageScale(2), 1.0f) << "the pop waits a frame";
    EXPECT_FALSE(Tab(0).selection->ActiveSelf());

    Frames(1);
    EXPECT_LT(PageScale(2), 0.85f);
    EXPECT_GE(PageScale(2), 0.8f);
    Frames(4);  // about half of the 0.15 s fade: InSine is still below the straight line
    const float alpha = Page(2).Alpha();
    EXPECT_GT(alpha, 0.05f);
    EXPECT_LT(alpha, 0.45f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Page(2).Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(PageScale(2), 1.0f);
    EXPECT_NEAR(ViewScale(0), 1.0f, 1e-4f);
    EXPECT_NEAR(ViewScale(2), 1.1f, 1e-4f);
}

TEST_F(TabStripTest, IndicesOutOfRangeAndTheActiveTabChangeNothing) {
    Seconds(0.5f);
    activated.clear();
    for (int index : {0, 3, 5, -1}) {
        strip->SetActiveTab(index);
        strip->SetNotificationActive(index, true);
        EXPECT_EQ(strip->GetTab(index) == nullptr, index != 0) << index;
        EXPECT_EQ(strip->GetTabTarget(index) == nullptr, index != 0) << index;
    }
    EXPECT_TRUE(activated.empty());
    EXPECT_FLOAT_EQ(Page(0).Alpha(), 1.0f) << "no second fade";
    EXPECT_EQ(strip->GetActiveTabIndex(), 0);
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Error), 0u);

    strip->SetActiveTab(1);
    EXPECT_EQ(activated, (std::vector<int>{1}));
}

TEST_F(TabStripTest, DotShowsOnlyOnInactiveTabs) {
    Frames(1);
    strip->SetActiveTab(1);
    strip->SetNotificationActive(1, true);
    strip->SetNotificationActive(2, true);
    EXPECT_FALSE(DotShown(1));
    EXPECT_TRUE(DotShown(2));
    strip->SetActiveTab(2);
    EXPECT_TRUE(DotShown(1));
    EXPECT_FALSE(DotShown(2));
    strip->SetNotificationActive(1, false);
    EXPECT_FALSE(DotShown(1));
}

TEST_F(TabStripTest, EmptyStripHasNoActiveTab) {
    auto& empty = Pelmar::UISystem::Builders::BuildTabStrip(E(), CanvasT(), {});
    Frames(2);
    EXPECT_EQ(empty.GetActiveTabIndex(), -1);
    EXPECT_EQ(empty.GetTab(0), nullptr);
}

TEST_F(TabStripTest, AStripDestroyedBeforeThePopLeavesNothingRunning) {
    Frames(1);
    strip->SetActiveTab(1);
    E().Destroy(strip->GetTransform().Parent()->GetGameObject());  // the whole strip, pages included
    Seconds(0.5f);
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
