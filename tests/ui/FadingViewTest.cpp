// The older fading view: real-time fades with their callbacks, a hide that cuts a show short,
// zero fade lengths, and the marketing panel following the phases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/MarketingView.hpp"

namespace {

// Drives a MarketingView through Show, Hide and phase changes, and reads the result from its
// canvas group and from the object's active flag. SetUp lets one frame pass, so each test begins
// with a view that has started and is hidden. Callbacks add a line to `calls`, which shows which
// of them ran, how often and in what order.
class FadingViewTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject& obj = engine::CreateUiObject(E(), "Marketing");
        obj.AddComponent<engine::CanvasGroup>();
        view = &obj.AddComponent<MarketingView>();
        Frames(1);
    }
    float Alpha() { return view->Group()->Alpha(); }
    // Both flags are needed for the view to take input, so one of them being off is enough to make
    // this false.
    bool Live() { return view->Group()->Interactable() && view->Group()->BlocksRaycasts(); }
    bool ObjectActive() { return view->GetGameObject().ActiveSelf(); }

    MarketingView* view = nullptr;
    std::vector<std::string> calls;
};

TEST_F(FadingViewTest, ShowFadesInOnRealTimeEvenWhenTheGameIsPaused) {
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(Live());
    // With the time scale at 0, a fade that ran on game time would stay at alpha 0.
    E().GetTime().SetTimeScale(0);
    view->Show([&] { calls.push_back("shown"); });
    view->Show([&] { calls.push_back("second show"); });  // already showing: nothing
    EXPECT_FALSE(Live()) << "no input while fading";
    Seconds(0.15f);
    // Half way after 0.15 s fits an even fade of about 0.3 s. One frame at 60 per second moves
    // such a fade by about 0.056, which the tolerance covers.
    EXPECT_NEAR(Alpha(), 0.5f, 0.06f);
    EXPECT_TRUE(calls.empty());
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(Live());
    EXPECT_EQ(calls, (std::vector<std::string>{"shown"}));
    Seconds(0.5f);
    EXPECT_EQ(calls.size(), 1u) << "called once";
}

TEST_F(FadingViewTest, HideDuringAShowDropsItsCallbackAndDeactivatesAfterItsOwn) {
    view->Show([&] { calls.push_back("shown"); });
    Seconds(0.1f);
    // The text is chosen when the callback runs, so the journal records whether the object was
    // still active at that moment.
    view->Hide([&] { calls.push_back(ObjectActive() ? "hidden while active" : "hidden after deactivation"); });
    Frames(1);
    // After 0.1 s the show had only reached about a third. An alpha above 0.9 one frame into the
    // hide means the fade-out set it to 1 first and did not continue from where the show stopped.
    EXPECT_GT(Alpha(), 0.9f) << "the fade-out starts from full";
    Seconds(0.4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden while active"}));
    EXPECT_FALSE(ObjectActive());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    view->Hide([&] { calls.push_back("second hide"); });  // already hidden: nothing
    EXPECT_EQ(calls.size(), 1u);

    // Shown again from inactive: the object comes back and fades in.
    view->Show(nullptr);
    EXPECT_TRUE(ObjectActive());
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(FadingViewTest, ZeroFadeLengthsEndTheFadeAtOnce) {
    view->m_FadeInDuration = 0;
    view->m_FadeOutDuration = 0;
    // No frames are stepped until the end of the test: with zero lengths the alpha, the input
    // flags and the callback are all settled before Show and Hide return.
    view->Show([&] { calls.push_back("shown"); });
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(Live());
    EXPECT_FALSE(view->InTransition());
    view->Hide([&] { calls.push_back("hidden"); });
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(ObjectActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"shown", "hidden"}));
    // Later frames must not deliver either callback a second time.
    Frames(2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(FadingViewTest, HideCallbackThatShowsAgainKeepsTheViewUp) {
    view->m_FadeOutDuration = 0;
    view->Show(nullptr);
    Seconds(0.4f);
    // With a zero fade-out the callback runs inside Hide, while the object is still active. Hide
    // therefore must not deactivate the object after a callback that showed the view again, or the
    // new show would be lost.
    view->Hide([&] { view->Show(nullptr); });
    EXPECT_TRUE(ObjectActive());
    EXPECT_TRUE(view->IsVisible());
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(FadingViewTest, MarketingPanelShowsOnlyInItsPhase) {
    view->OnGamePhaseChanged(GamePhase::MARKETING_OPTIONS);
    EXPECT_TRUE(view->IsVisible());
    view->OnGamePhaseChanged(GamePhase::GAME);
    // IsVisible turns false as soon as the hide begins, while the object stays active until the
    // fade has ended.
    EXPECT_FALSE(view->IsVisible());
    Seconds(0.4f);
    EXPECT_FALSE(ObjectActive());
    view->OnGamePhaseChanged(GamePhase::MARKETING_OPTIONS);
    EXPECT_TRUE(ObjectActive());
}

}  // namespace
