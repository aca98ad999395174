// The race's HUD pieces on their own: the progress bar's fill and markers, and the in-race
// notifications (their text, placement, icon and life).
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "screens/InGameScreen.hpp"
#include "screens/KillStreakPanel.hpp"
#include "screens/NotificationView.hpp"
#include "screens/RaceScreenBuilders.hpp"
#include "support/EngineFixture.hpp"
#include "ui/UiBuilders.hpp"

namespace {

// Builds the in-race screen and the notification view under one UI root for each test, then
// borrows the progress bar from the screen. The members are plain pointers to objects made through
// the engine, so the fixture deletes none of them. A frame runs after building and another after
// opening, before a test touches a widget.
class RaceWidgets : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = &Pelmar::UISystem::Builders::BuildUiRoot(E()).canvas->GetTransform();
        screen = &RaceScreenBuilders::BuildInGameScreen(E(), root);
        notes = &RaceScreenBuilders::BuildInGameNotifications(E(), root);
        Frames(1);
        screen->Open(false, nullptr);
        Frames(1);
        bar = screen->playerProgress.Get();
    }
    engine::Transform* root = nullptr;
    InGameScreen* screen = nullptr;
    NotificationView* notes = nullptr;
    ProgressBarView* bar = nullptr;
};

TEST_F(RaceWidgets, AnInstantProgressSetsTheFillAndPutsThePlayerAtItsShareOfTheBar) {
    int calls = 0;
    // After the callback come the start, the end and the seconds: 0 to 0.42 in no time. The fill
    // is read before a frame runs, so it must be set inside the call.
    bar->SetProgress([&] { ++calls; }, 0, 0.42f, 0, true);
    EXPECT_FLOAT_EQ(bar->Fill(), 0.42f);
    const float width = bar->progressBarGroup->Rect().width;
    // With a width of zero both sides of the next check would be zero and prove nothing.
    ASSERT_GT(width, 0);
    // The marker's x is measured from the middle of the bar. On a bar 100 wide, a share of 0.42 is
    // 42 from the left edge, so x is -8.
    EXPECT_NEAR(bar->playerIndicator->GetTransform().LocalPosition().x + width / 2, 0.42f * width, 0.01f);
    EXPECT_FALSE(bar->aiIndicator->GetGameObject().ActiveSelf()) << "no race: no leader to show";
    Frames(5);
    EXPECT_EQ(calls, 0) << "an instant setting never calls back";
}

TEST_F(RaceWidgets, ADrainCallsBackOnceAtItsEndAndARestartDropsTheFirstCallback) {
    int first = 0, second = 0;
    bar->SetProgress([&] { ++first; }, 1, 0, 5, true);
    // Half of the 5 seconds leaves half the fill. The tolerance of 0.02 is worth 0.1 s of this
    // drain, which leaves room for frame rounding.
    Seconds(2.5f);
    EXPECT_NEAR(bar->Fill(), 0.5f, 0.02f);
    bar->SetProgress([&] { ++second; }, 1, 0, 5, true);
    EXPECT_FLOAT_EQ(bar->Fill(), 1.0f);
    // This point is 7.4 s after the first drain began, past its end at 5 s, so a surviving first
    // callback would have fired by now. The next 0.2 s carries the second drain over its own end.
    Seconds(4.9f);
    EXPECT_EQ(second, 0);
    Seconds(0.2f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(bar->Fill(), 0.0f);
}

TEST_F(RaceWidgets, ACrownShowsAtItsPositionAndThePlayersTagEverywhereElse) {
    Indicator& marker = *bar->playerIndicator;
    marker.crownPositions = 0;
    for (int pos : {0, 1, 4}) {
        marker.CheckCrownVisibility(pos);
        EXPECT_EQ(marker.crown->ActiveSelf(), pos == 0) << pos;
        EXPECT_EQ(marker.youTag->ActiveSelf(), pos != 0) << pos;
    }
}

TEST_F(RaceWidgets, CoinNoticesShowTheirTextThenTheSignedAmount) {
    // A gain gets a plus sign, zero gets no sign and a loss keeps its minus. An empty text leaves
    // the amount alone.
    struct Case {
        int coins;
        const char* text;
        const char* shown;
    } cases[] = {{25, "NICE LANDING!", "NICE LANDING!+25"}, {0, "KNOCKOUT!", "KNOCKOUT!0"}, {-3, "", "-3"}};
    for (const Case& c : cases) {
        NotifInfoCoin info(c.coins);
        info.SetText(c.text);
        EXPECT_EQ(info.Text(), c.shown);
        Notification* note = notes->NewNotif(info);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->Label()->GetText(), c.shown) << "the label reads the coin form's text";
    }
}

TEST_F(RaceWidgets, ANotificationSitsWhereItsInfoSaysAndLeavesTheListWhenItsLifeEnds) {
    // The push is added to each height: 0.3 becomes 0.35, while 0.99 would become 1.04 and is held
    // at 1.
    notes->pushPosition = 0.05f;
    Notification* left = notes->NewNotif(NotifInfo().SetSide(NotifSide::LEFT).SetHeight(0.3f).SetIconID(9));
    Notification* high = notes->NewNotif(NotifInfo().SetHeight(0.99f).SetIconID(NotifInfo::kCoinIcon));
    ASSERT_TRUE(left && high);
    auto* rect = engine::RectTransform::Of(&left->GetTransform());
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.35f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 0.35f);
    EXPECT_FALSE(left->Icon()->GetGameObject().ActiveSelf()) << "an icon id outside the list hides the icon";
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(&high->GetTransform())->AnchorMin().y, 1.0f) << "clamped";
    EXPECT_TRUE(high->Icon()->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(&high->GetTransform())->AnchorMin().x, 1.0f) << "right stays";
    EXPECT_EQ(notes->Notifications().size(), 2u);

    Notification* lasting = notes->NewNotif(NotifInfo().SetIsLong(true));
    // The two short notices were made with no frame between them, so one wait outlasts both. The
    // long notice must live more than 0.1 s longer than they do.
    Seconds(left->lifeSeconds + 0.1f);
    EXPECT_EQ(notes->Notifications().size(), 1u) << "only the long one is left";
    Seconds(lasting->lifeSeconds + 0.1f);
    EXPECT_TRUE(notes->Notifications().empty());
}

TEST_F(RaceWidgets, ReusedRowsShowEachMessageAfreshAndTheOldestGivesWayWhenAllShow) {
    // A message on the left edge, then many on the right: the rows are reused, and each shows
    // where its own info says (the left one's mirroring does not stay with its row).
    Notification* left = notes->NewNotif(NotifInfo().SetSide(NotifSide::LEFT).SetText("LEFT"));
    ASSERT_NE(left, nullptr);
    // Copied before the row can be reused, since a later message may move the same object.
    const engine::Vec2 leftAt = engine::RectTransform::Of(&left->GetTransform())->AnchoredPosition();
    Seconds(left->lifeSeconds + 0.1f);
    ASSERT_TRUE(notes->Notifications().empty());
    std::vector<Notification*> shown;
    // The bound is inclusive, so one more notice is made than there are rows. No frame runs in the
    // loop, so none of them can leave by age.
    for (int i = 0; i <= NotificationView::kRows; ++i) {
        NotifInfoCoin info(i);
        info.SetText("RIGHT");
        shown.push_back(notes->NewNotif(info));
        ASSERT_NE(shown.back(), nullptr);
        auto* rect = engine::RectTransform::Of(&shown.back()->GetTransform());
        EXPECT_FLOAT_EQ(rect->AnchorMin().x, 1.0f) << i;
        // The same distance from the edge with the opposite sign: a right-hand message must mirror
        // the left-hand one.
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, -leftAt.x) << i;
        EXPECT_EQ(shown.back()->Label()->GetText(), info.Text()) << i;
    }
    // One more than there are rows: the first of them made way for the last.
    EXPECT_EQ(shown.front(), shown.back());
    ASSERT_EQ(notes->Notifications().size(), static_cast<std::size_t>(NotificationView::kRows));
    // The reused row has to move to the end of the list, as the newest message, and not keep its
    // old slot at the front.
    EXPECT_EQ(notes->Notifications().back().Get(), shown.back());
    Seconds(shown.back()->lifeSeconds + 0.1f);
    EXPECT_TRUE(notes->Notifications().empty());
}

TEST_F(RaceWidgets, TheStreakGaugeEmptiesAndCalmsOnReset) {
    engine::GameObject& obj = E().CreateObject("KillStreak");
    auto& panel = obj.AddComponent<KillStreakPanel>();
    panel.anim = &obj.AddComponent<engine::Animator>();
    panel._fillImage = &obj.AddComponent<engine::Image>();
    // Activation comes first so that Reset has a full gauge and a raised flag to undo; on an
    // untouched panel the last two checks would show little.
    panel.ActivateSharkMode();
    EXPECT_FLOAT_EQ(panel._fillImage->FillAmount(), 1.0f);
    EXPECT_TRUE(panel.anim->GetBool("Frenzy"));
    panel.Reset();
    EXPECT_FLOAT_EQ(panel._fillImage->FillAmount(), 0.0f);
    EXPECT_FALSE(panel.anim->GetBool("Frenzy"));
}

}  // namespace
