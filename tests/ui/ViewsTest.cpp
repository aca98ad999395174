// Screens, popups and the UI manager: registration, switching, events, Clean, and the
// first-frame order of views.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/Transitions.hpp"

using namespace ui_test;
using Pelmar::UISystem::UIPopup;
using Pelmar::UISystem::UIScreen;
namespace T = Pelmar::UISystem::Transitions;

namespace {

class ViewsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        a = &MakeView<ScreenA>("A");
        b = &MakeView<ScreenB>("B");
        p1 = &MakeView<PopupA>("P1");
        p2 = &MakeView<PopupB>("P2");
        auto fade = std::make_shared<T::UIFadeTransition>();
        fade->Duration = 0.2f;
        for (Pelmar::UISystem::UIView* v : std::initializer_list<Pelmar::UISystem::UIView*>{a, b, p1, p2})
            v->transition = fade;
        Manager().OnScreenOpened.Add([this](UIScreen* s) { journal.push_back("screenOpened:" + s->Name()); });
        Manager().OnScreenClosed.Add([this](UIScreen* s) { journal.push_back("screenClosed:" + s->Name()); });
        Manager().OnPopupOpened.Add([this](UIPopup* p) { journal.push_back("popupOpened:" + p->Name()); });
        Manager().OnPopupClosed.Add([this](UIPopup* p) { journal.push_back("popupClosed:" + p->Name()); });
        Frames(1);  // first frames: views hide themselves, the manager is up
    }
    ScreenA* a;
    ScreenB* b;
    PopupA* p1;
    PopupB* p2;
};

TEST_F(ViewsTest, ViewsHideOnTheirFirstFrameAndTheManagerReportsReady) {
    EXPECT_TRUE(Pelmar::UISystem::UIManager::IsInitialized());
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_FALSE(p1->GetGameObject().ActiveSelf());
    EXPECT_EQ(Manager().GetScreen<ScreenA>(), a);
    EXPECT_EQ(Manager().GetPopup<PopupB>(), p2);
}

TEST_F(ViewsTest, SwitchingScreensClosesTheOldOneFirstAndKeepsOneOnTheStack) {
    Manager().OpenScreen<ScreenA>();
    Seconds(0.3f);
    journal.clear();

    EXPECT_EQ(Manager().OpenScreen<ScreenB>(), b);
    EXPECT_EQ((Journal{"screenClosed:A", "screenOpened:B"}), journal);
    ASSERT_EQ(Manager().screenStack.size(), 1u);
    EXPECT_EQ(Manager().CurrentScreen(), b);
    // Alpha is 0 while the in-fade runs; the view events come when the fades end.
    EXPECT_FLOAT_EQ(b->GetCanvasGroup()->Alpha(), 0.0f);
    Seconds(0.3f);
    EXPECT_EQ((Journal{"screenClosed:A", "screenOpened:B", "A:Closed", "B:Opened"}), journal);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(b->GetCanvasGroup()->Alpha(), 1.0f);

    // The screen on top again: nothing at all.
    journal.clear();
    EXPECT_EQ(Manager().OpenScreen<ScreenB>(), b);
    Seconds(0.3f);
    EXPECT_TRUE(journal.empty());

    Manager().Back();  // one screen: no effect
    EXPECT_EQ(Manager().CurrentScreen(), b);
}

TEST_F(ViewsTest, CleanClosesThePopupWithItsTransitionAndScreensAtOnce) {
    Manager().OpenScreen<ScreenA>();
    Manager().OpenPopup<PopupA>();
    Seconds(0.3f);
    journal.clear();

    Manager().Clean();
    EXPECT_EQ((Journal{"popupClosed:P1", "A:Closed", "screenClosed:A"}), journal);
    EXPECT_TRUE(p1->GetGameObject().ActiveSelf()) << "the popup fades out";
    EXPECT_EQ(Manager().CurrentPopup(), nullptr);
    EXPECT_TRUE(Manager().screenStack.empty());
    Seconds(0.3f);
    EXPECT_FALSE(p1->GetGameObject().ActiveSelf());
    Manager().Clean();  // safe when empty
}

TEST_F(ViewsTest, OpeningAPopupClosesTheCurrentOneAndCloseOnlyActsOnTheCurrent) {
    Manager().OpenPopup<PopupA>();
    Manager().OpenPopup<PopupB>();
    EXPECT_EQ((Journal{"popupOpened:P1", "popupClosed:P1", "popupOpened:P2"}), journal);
    EXPECT_EQ(Manager().CurrentPopup(), p2);

    journal.clear();
    p1->Close();  // not the current one
    EXPECT_TRUE(journal.empty());
    p2->Close();
    EXPECT_EQ((Journal{"popupClosed:P2"}), journal);
}

TEST_F(ViewsTest, AMissingTypeIsLoggedAndLeavesTheStackAndPopupAlone) {
    Manager().OpenScreen<ScreenA>();
    Manager().OpenPopup<PopupA>();
    journal.clear();

    EXPECT_EQ(Manager().OpenScreen<ScreenC>(), nullptr);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "Screen of type ScreenC not found in scene."));
    EXPECT_EQ(Manager().CurrentScreen(), a);

    struct PopupC : NotedView<UIPopup, PopupC> {};
    EXPECT_EQ(Manager().OpenPopup<PopupC>(), nullptr);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "Popup of type PopupC not found in scene."));
    EXPECT_EQ(Manager().CurrentPopup(), p1);
    EXPECT_TRUE(journal.empty());

    EXPECT_EQ(Manager().OpenScreen(nullptr), nullptr);
    EXPECT_EQ(Manager().CurrentScreen(), a);
}

TEST_F(ViewsTest, AnInactiveUnregisteredScreenIsNotFound) {
    // A second screen of a type never registered, placed inactive: the lookup cannot see it.
    engine::GameObject& obj = Pelmar::UISystem::Builders::CreateViewObject(E(), "C", CanvasT());
    obj.SetActive(false);
    obj.AddComponent<ScreenC>();
    EXPECT_EQ(Manager().GetScreen<ScreenC>(), nullptr);
    EXPECT_TRUE(LogLines().Contains("Screen of type ScreenC not found in scene."));
}

TEST_F(ViewsTest, ClosingDuringTheInFadeKillsItSoOpenedNeverComes) {
    Manager().OpenScreen<ScreenA>();
    Seconds(0.1f);
    a->Close(true, nullptr);
    Seconds(0.5f);
    EXPECT_EQ((Journal{"screenOpened:A", "A:Closed"}), journal);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
}

TEST_F(ViewsTest, ATransitionWithoutASequenceOpensAndClosesAtOnce) {
    // A slide needs its tab indices; without them it warns and the view does not hang.
    a->transition = std::make_shared<T::UISlideTransition>();
    Manager().OpenScreen<ScreenA>();
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning,
                                    "Wrong transition params passed to UISlideTransition"));
    EXPECT_EQ((Journal{"A:Opened", "screenOpened:A"}), journal);
    EXPECT_FLOAT_EQ(a->GetCanvasGroup()->Alpha(), 1.0f);

    // The card reveal cannot close: the view closes at once.
    a->transition = std::make_shared<T::UICardRevealTransition>();
    journal.clear();
    a->Close(true, nullptr);
    EXPECT_EQ((Journal{"A:Closed"}), journal);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
}

TEST_F(ViewsTest, PopupTransitionScalesThePanelAndRefusesAScreen) {
    engine::GameObject& panel = engine::CreateUiObject(E(), "Panel", &p1->GetTransform());
    p1->Popup = static_cast<engine::RectTransform*>(&panel.GetTransform());
    auto pop = std::make_shared<T::UIPopupTransition>();
    pop->Duration = 0.25f;
    p1->transition = pop;
    Manager().OpenPopup<PopupA>();
    EXPECT_EQ(panel.GetTransform().LocalScale(), engine::Vec3(0, 0, 0));
    Seconds(0.35f);
    EXPECT_NEAR(panel.GetTransform().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(journal.back(), "P1:Opened");

    a->transition = pop;
    a->Open(true, nullptr);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "View A is not a UIPopup"));
    EXPECT_EQ(journal.back(), "A:Opened");
}

TEST_F(ViewsTest, DelayedCloseWaitsGameTimeAndSkipsADestroyedPopup) {
    Manager().OpenPopup<PopupA>();
    Seconds(0.3f);
    Manager().StartRoutine(p1->DelayedClose(0.5f));
    Seconds(0.4f);
    EXPECT_EQ(Manager().CurrentPopup(), p1);
    Seconds(0.2f);
    EXPECT_EQ(Manager().CurrentPopup(), nullptr);

    Manager().OpenPopup<PopupB>();
    Manager().StartRoutine(p2->DelayedClose(0.2f));
    E().Destroy(p2->GetGameObject());
    Seconds(0.5f);  // nothing runs on the destroyed popup
    EXPECT_EQ(Manager().CurrentPopup(), nullptr);
}

void FillParent(engine::GameObject& obj) {
    auto& rt = *dynamic_cast<engine::RectTransform*>(&obj.GetTransform());
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
}

// A view that starts hidden is hidden from the moment it is built: not drawn, and a tap goes
// through it to what lies below. Once opened it is drawn and tapped as made.
TEST_F(UiTest, AViewThatStartsHiddenIsNeverShownBeforeItHides) {
    auto& below = engine::CreateUiObject(E(), "Below", CanvasT());
    FillParent(below);
    below.AddComponent<engine::Image>();
    below.AddComponent<engine::Button>().onClick.Add([this] { journal.push_back("below"); });
    auto& popup = MakeView<PopupA>("Popup");
    auto& cover = engine::CreateUiObject(E(), "Cover", &popup.GetTransform());
    FillParent(cover);
    cover.AddComponent<engine::Image>();
    cover.AddComponent<engine::Button>().onClick.Add([this] { journal.push_back("popup"); });
    auto& events = E().GetSystem<engine::EventSystem>();

    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(cover), 0.0f);
    events.Click({540, 960});
    Frames(1);  // its first frame hides it
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
    events.Click({540, 960});
    EXPECT_EQ(journal, (Journal{"below", "below"}));

    journal.clear();
    popup.Open(false, nullptr);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(cover), 1.0f);
    events.Click({540, 960});
    EXPECT_EQ(journal, (Journal{"Popup:Opened", "popup"}));
}

// The bar (or any caller) opening a screen before that screen's own first frame: the screen must
// stay open, whichever first frame runs first.
TEST_F(UiTest, AScreenOpenedBeforeItsFirstFrameStaysOpen) {
    auto& menu = MakeView<ScreenA>("Menu");
    Manager().OpenScreen<ScreenA>();
    Frames(2);
    EXPECT_TRUE(menu.GetGameObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(menu.GetCanvasGroup()->Alpha(), 1.0f);
}

}  // namespace
