// Transition geometry and timing: the tab slide, the side pop-up, the card reveal, the wipe.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/CircularTransition.hpp"
#include "ui/Transitions.hpp"

using namespace ui_test;
using Pelmar::UISystem::UISidePopUpTransitionParams;
using Pelmar::UISystem::UISlideTransitionParams;
namespace T = Pelmar::UISystem::Transitions;

namespace {

// Plays each transition on real views or rects and checks where things stand at chosen moments. A
// test sets the durations, opens or closes a view with the matching params object, then advances
// time with Frames or Seconds and reads positions, scales and the journal. Linear easing keeps the
// expected values simple, and the waits go slightly past each end so the last step has run. The
// card reveal is driven without a view, and the wipe is checked through its material rather than
// through time.
class TransitionsTest : public UiTest {
protected:
    float X(const Pelmar::UISystem::UIView& v) { return v.GetTransform().Position().x; }
};

TEST_F(TransitionsTest, SlideBetweenTabsMovesBothScreensOneScreenWidth) {
    auto slide = std::make_shared<T::UISlideTransition>();
    slide->Duration = 0.25f;
    slide->EaseType = engine::Ease::Linear;
    auto& a = MakeView<ScreenA>("A");
    auto& b = MakeView<ScreenB>("B");
    auto& c = MakeView<ScreenC>("C");
    a.transition = b.transition = c.transition = slide;
    // Views hide themselves on their first frame, so that frame is run before any of them is
    // opened.
    Frames(1);
    const float width = 1080;  // the default screen

    // No tab was active: placed at the centre, opened after Duration.
    Manager().OpenScreen(&a, std::make_shared<UISlideTransitionParams>(-1, 1));
    // The position is set by the open call itself, before any frame runs.
    EXPECT_FLOAT_EQ(X(a), 0.0f);
    Seconds(0.3f);
    EXPECT_EQ(journal, (Journal{"A:Opened"}));

    // Tab 1 to tab 3: the new screen comes in from the right, the old one leaves to the left.
    Manager().OpenScreen(&c, std::make_shared<UISlideTransitionParams>(1, 3));
    EXPECT_FLOAT_EQ(X(c), width);
    Seconds(0.125f);
    // Half of the 0.25 s has passed, so both screens should be about 540 from the centre. At 1080
    // per 0.25 s, the tolerance of 60 is about 14 ms of travel, which leaves room for time moving
    // in whole frames.
    EXPECT_NEAR(X(c), width / 2, 60.0f);
    EXPECT_NEAR(X(a), -width / 2, 60.0f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(X(c), 0.0f);
    EXPECT_FLOAT_EQ(X(a), -width);
    // By 0.275 s the slide is over, and the old screen is switched off as well as moved away.
    EXPECT_FALSE(a.GetGameObject().ActiveSelf());

    // Back to a lower index: the opposite way.
    Manager().OpenScreen(&b, std::make_shared<UISlideTransitionParams>(3, 2));
    // Going from 3 to 2 mirrors the signs: the new screen starts at -1080 and the old one ends at
    // +1080.
    EXPECT_FLOAT_EQ(X(b), -width);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(X(b), 0.0f);
    EXPECT_FLOAT_EQ(X(c), width);

    // After the bar forgot its tab: the old screen jumps a width to the left at once.
    Manager().OpenScreen(&a, std::make_shared<UISlideTransitionParams>(-1, 0));
    EXPECT_FLOAT_EQ(X(a), 0.0f);
    EXPECT_FLOAT_EQ(X(b), -width);
    EXPECT_TRUE(b.GetGameObject().ActiveSelf()) << "closed only after Duration";
    Seconds(0.3f);
    EXPECT_FALSE(b.GetGameObject().ActiveSelf());
}

TEST_F(TransitionsTest, SidePopUpSlidesInStaysAndOnlyThenCountsAsOpened) {
    auto side = std::make_shared<T::UISidePopUpTransition>();
    side->Duration = 0.5f;
    side->EaseType = engine::Ease::Linear;
    auto& v = MakeView<PopupA>("Side");
    v.transition = side;
    engine::GameObject& in = engine::CreateUiObject(E(), "In", CanvasT());
    engine::GameObject& out = engine::CreateUiObject(E(), "Out", CanvasT());
    in.GetTransform().SetPosition({300, 0, 0});
    out.GetTransform().SetPosition({800, 0, 0});
    auto params = std::make_shared<UISidePopUpTransitionParams>(static_cast<engine::RectTransform*>(&in.GetTransform()),
                                                                static_cast<engine::RectTransform*>(&out.GetTransform()));
    Frames(1);

    // The slide in takes 0.5 s, the view leaves at about 3 s, and 0.5 s later it is back at the
    // out point.
    v.Open(true, params);
    EXPECT_FLOAT_EQ(X(v), 800.0f);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(X(v), 300.0f);
    Seconds(2.4f);  // 2.95 s: staying
    EXPECT_FLOAT_EQ(X(v), 300.0f);
    // Arriving is not enough: Opened is held back until the whole in, stay and out run has
    // finished.
    EXPECT_TRUE(journal.empty());
    Seconds(0.6f);  // 3.55 s: back out, and only now opened
    EXPECT_FLOAT_EQ(X(v), 800.0f);
    EXPECT_EQ(journal, (Journal{"Side:Opened"}));

    // ShowDuration 0: slides in and stays.
    side->ShowDuration = 0;
    // The earlier Opened entry must go, or the check below could not tell whether this run raised
    // its own.
    journal.clear();
    v.Open(true, params);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(X(v), 300.0f);
    EXPECT_EQ(journal, (Journal{"Side:Opened"}));

    // Closed while in: waits ShowDuration before sliding out.
    side->ShowDuration = 1.0f;
    // The wait of 1 s comes before the 0.5 s slide, so the close ends at 1.5 s: still in place at
    // 0.9 s, out and closed at 1.55 s.
    v.Close(true, params);
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(X(v), 300.0f);
    Seconds(0.65f);
    EXPECT_FLOAT_EQ(X(v), 800.0f);
    EXPECT_EQ(journal.back(), "Side:Closed");
}

TEST_F(TransitionsTest, CardRevealStartsTheScaleAfterItsDelayAndTheMoveAfterBoth) {
    T::UICardRevealTransition reveal;
    reveal.Duration = 0.4f;
    reveal.scaleDelay = 0.2f;
    // The two delays add up. The scale starts at 0.2 s and the move at 0.2 + 0.3 = 0.5 s; with 0.4
    // s for each, they end at 0.6 s and 0.9 s.
    reveal.moveDelay = 0.3f;
    reveal.scaleEaseType = reveal.moveEaseType = engine::Ease::Linear;
    auto rect = [&](const char* name, engine::Vec3 pos) {
        engine::GameObject& o = engine::CreateUiObject(E(), name, CanvasT());
        o.GetTransform().SetPosition(pos);
        return static_cast<engine::RectTransform*>(&o.GetTransform());
    };
    engine::RectTransform* card = rect("Card", {0, 0, 0});
    engine::RectTransform* start = rect("Start", {100, 0, 0});
    engine::RectTransform* end = rect("End", {500, 0, 0});
    start->SetLocalScale({0.5f, 0.5f, 0.5f});
    Pelmar::UISystem::UICardTransitionParams params(card, start, end, {2, 2, 2});

    // No view is needed, since the card and its end points come from the params. The call puts the
    // card at the start rect's position and scale at once, before the first delay has run.
    engine::Sequence s = reveal.CardRevealSequence(nullptr, &params);
    ASSERT_TRUE(s.IsActive());
    EXPECT_FLOAT_EQ(card->Position().x, 100.0f);
    EXPECT_FLOAT_EQ(card->LocalScale().x, 0.5f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(card->LocalScale().x, 0.5f);
    Seconds(0.2f);  // 0.35 s: scaling, not yet moving
    EXPECT_GT(card->LocalScale().x, 0.5f);
    // This tells added delays from separate ones: a move starting at 0.3 s would already have left
    // 100 by now.
    EXPECT_FLOAT_EQ(card->Position().x, 100.0f);
    Seconds(0.3f);  // 0.65 s: moving
    EXPECT_GT(card->Position().x, 100.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(card->Position().x, 500.0f);
    EXPECT_FLOAT_EQ(card->LocalScale().x, 2.0f);
    // At 0.95 s both parts are done, and the finished sequence reports itself inactive.
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TransitionsTest, WipeValuesAreClampedAndWrittenToItsOwnMaterial) {
    engine::GameObject& obj = engine::CreateUiObject(E(), "Wipe", CanvasT());
    auto& image = obj.AddComponent<engine::Image>();
    auto& wipe = obj.AddComponent<CircularTransition>();
    ASSERT_TRUE(wipe.GetMaterial());
    // Image and wipe must share one material, otherwise values written by the wipe would not show
    // on the image.
    EXPECT_EQ(image.GetMaterial(), wipe.GetMaterial());
    EXPECT_EQ(wipe.GetMaterial()->ShaderName(), "Custom/CircularTransition");
    // Covers above, below and inside the 0 to 1 range: 1.7 is stored as 1 and -0.2 as 0, in both
    // the field and the shader value.
    for (auto [in, stored] : {std::pair{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}}) {
        wipe.SetValue(in);
        EXPECT_FLOAT_EQ(wipe.Value, stored);
        EXPECT_FLOAT_EQ(wipe.GetMaterial()->GetFloat("_Value"), stored);
    }
    wipe.SetSmoothness(3);
    EXPECT_FLOAT_EQ(wipe.GetMaterial()->GetFloat("_Smoothness"), 1.0f);
    image.SetColor({1, 0, 0, 1});
    // The image's colour is checked in the material after a frame has run.
    Frames(1);
    EXPECT_EQ(wipe.GetMaterial()->GetColor("_Color"), (engine::Color{1, 0, 0, 1}));
}

}  // namespace
