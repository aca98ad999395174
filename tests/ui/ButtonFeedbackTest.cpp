// Press feedback on buttons and toggles, and the looping animations it pauses.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/canvas/Toggle.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/LoopingAnimations.hpp"
#include "ui/UIButtonView.hpp"

using namespace ui_test;
using namespace Pelmar::Common::View;
using namespace Pelmar::Common::Animation;

namespace {

// Plays presses, slides, drags and clicks on a control through the event system and checks how its
// UIButtonView answers in scale, haptic and sound. MakeControl builds the control and points
// `view` at it; the tests then step time and read the view's scale. Haptic, sound and click go
// into one journal, so their order can be compared as a list. The last two tests need no button:
// they run the looping animations alone on a plain UI object.
class ButtonFeedbackTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The base SetUp has to come first, as the hooks are taken from the current set it leaves
        // in place. The closures write to this fixture's journal.
        auto* hooks = UIFeedbackHooks::Current();
        hooks->haptic = [this](Haptic::HapticEvent) { journal.push_back("haptic"); };
        hooks->sfx = [this](SFXAudioType) { journal.push_back("click-sound"); };
    }
    // Builds a 200 x 100 control with an image and a button view, and leaves `view` on the newest
    // one. Settings are assigned after the view is added, so a test can still change them before
    // its first Frames call, as the test without settings does.
    template <class Control>
    Control& MakeControl(engine::Transform* parent, engine::Vec3 scale = {1, 1, 1}) {
        engine::GameObject& obj = engine::CreateUiObject(E(), "Control", parent);
        static_cast<engine::RectTransform&>(obj.GetTransform()).SetSizeDelta({200, 100});
        obj.GetTransform().SetLocalScale(scale);
        obj.AddComponent<engine::Image>();
        auto& control = obj.AddComponent<Control>();
        view = &obj.AddComponent<UIButtonView>();
        view->Settings = settings;
        return control;
    }
    engine::EventSystem& Events() { return E().GetSystem<engine::EventSystem>(); }
    float Scale() { return view->GetTransform().LocalScale().x; }
    // The middle of a 1080 x 1920 screen. Controls are created without a position, so a press here
    // lands on them.
    static constexpr engine::Vec2 kCentre{540, 960};

    std::shared_ptr<UIButtonViewSettings> settings = std::make_shared<UIButtonViewSettings>();
    UIButtonView* view = nullptr;
};

TEST_F(ButtonFeedbackTest, ATapShrinksPopsRelativeToTheEditorScaleAndPlaysHapticAndSound) {
    auto& button = MakeControl<engine::Button>(CanvasT(), {2, 2, 2});
    button.onClick.Add([this] { journal.push_back("click"); });
    Frames(1);
    Events().Press(kCentre);
    Seconds(0.2f);
    // The shrink multiplies the scale set on the object: 2 x 0.9 = 1.8, not a fixed 0.9.
    EXPECT_NEAR(Scale(), 1.8f, 1e-4f);
    Events().Release(kCentre);
    // No frame has passed since Release, so haptic, sound and click all happen inside that call,
    // with the feedback ahead of the click handler.
    EXPECT_EQ(journal, (Journal{"haptic", "click-sound", "click"}));
    Seconds(0.15f);
    // The pop overshoots to about 2 x 1.1 = 2.2 before settling at 2. The wider tolerance allows
    // for a sample that is near the peak but not on it.
    EXPECT_NEAR(Scale(), 2.2f, 0.02f);
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 2.0f, 1e-4f);
}

TEST_F(ButtonFeedbackTest, SlidingOffBeforeReleasePopsWithoutHapticOrClick) {
    auto& button = MakeControl<engine::Button>(CanvasT());
    button.onClick.Add([this] { journal.push_back("click"); });
    Frames(1);
    Events().Press(kCentre);
    // The control covers x 440 to 640 and y 910 to 1010, so (900, 300) is well outside it and the
    // release must not count as a click.
    Events().Move({900, 300});
    Events().Release({900, 300});
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(view->IsPointerDown());
    Seconds(0.5f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(ButtonFeedbackTest, ADragInAScrollListScrollsAndCancelsTheClick) {
    engine::GameObject& scrollObj = engine::CreateUiObject(E(), "Scroll", CanvasT());
    static_cast<engine::RectTransform&>(scrollObj.GetTransform()).SetSizeDelta({600, 600});
    scrollObj.AddComponent<engine::Image>();
    auto& scroll = scrollObj.AddComponent<engine::ScrollRect>();
    engine::GameObject& content = engine::CreateUiObject(E(), "Content", &scrollObj.GetTransform());
    // Content 2000 tall in a 600 tall list leaves 1400 units to scroll, so the drag of 200 below
    // has room to move it.
    static_cast<engine::RectTransform&>(content.GetTransform()).SetSizeDelta({600, 2000});
    scroll.SetContent(static_cast<engine::RectTransform*>(&content.GetTransform()));
    scroll.SetHorizontal(false);
    auto& button = MakeControl<engine::Button>(&content.GetTransform());
    button.onClick.Add([this] { journal.push_back("click"); });
    Frames(1);
    // Read after the first frame, so anything start-up does to the content is not taken for
    // scrolling.
    const float before = content.GetTransform().Position().y;

    // The finger goes down on the button, not beside it, so the list has to take the gesture over
    // from a control that was already pressed.
    Events().Drag(kCentre, kCentre + engine::Vec2(0, 200), 5);
    EXPECT_TRUE(journal.empty()) << "no haptic, no sound, no click";
    EXPECT_NE(content.GetTransform().Position().y, before) << "the list scrolled";
    EXPECT_FALSE(button.IsPressed());
    Seconds(0.5f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(ButtonFeedbackTest, TogglesThatAreOnAndLockedControlsDoNotScale) {
    auto& toggle = MakeControl<engine::Toggle>(CanvasT());
    // Switched on without notifying and before the first frame, so the view meets a toggle that is
    // already on and the journal stays empty.
    toggle.SetIsOnWithoutNotify(true);
    Frames(1);
    Events().Click(kCentre);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(journal.empty());

    // Locked with a lock icon: the icon shakes and comes back, one haptic, no sound.
    toggle.SetInteractable(false);
    engine::GameObject& lock = engine::CreateUiObject(E(), "Lock", &toggle.GetTransform());
    lock.GetTransform().SetLocalPosition({5, 0, 0});
    view->Lock = &lock.GetTransform();
    // The view is replaced so that the new one starts with the toggle already locked and the icon
    // assigned. `view` must be pointed at the new component, because Scale() reads through it and
    // the old one is gone.
    E().Destroy(*view);
    Frames(1);
    view = &toggle.GetGameObject().AddComponent<UIButtonView>();
    view->Settings = settings;
    view->Lock = &lock.GetTransform();
    Frames(1);
    Events().Click(kCentre);
    EXPECT_EQ(journal, (Journal{"haptic"}));
    Seconds(0.1f);
    // The icon rests at x = 5 rather than 0, so a shake that ended by resetting the position to
    // zero would fail the check below.
    EXPECT_NE(lock.GetTransform().LocalPosition().x, 5.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(lock.GetTransform().LocalPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonFeedbackTest, NoSettingsIsLoggedAndGivesNoFeedback) {
    MakeControl<engine::Button>(CanvasT());
    view->Settings = nullptr;
    Frames(1);
    Events().Click(kCentre);
    // The message carries the object's name, which is "Control" for anything MakeControl builds.
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "UIButtonView Control: No settings assigned!"));
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ButtonFeedbackTest, TheBreathingPausesFromPressUntilTheReleasePopEnds) {
    MakeControl<engine::Button>(CanvasT());
    auto& breathing = view->GetGameObject().AddComponent<UIScalingAnimation>();
    Seconds(0.5f);
    EXPECT_GT(Scale(), 1.01f);
    Events().Press(kCentre);
    Seconds(0.2f);
    // Exactly 0.9 x 1. Had the shrink started from the breathing size, which was above 1.01 at the
    // press, it would have ended above 0.909.
    EXPECT_NEAR(Scale(), 0.9f, 1e-4f) << "the breathing was stopped and put back before the shrink";
    Events().Release(kCentre);
    // Just long enough for the pop to end, so the growth measured over the next 0.3 s comes from
    // the breathing and not from the pop.
    Seconds(0.31f);
    const float afterPop = Scale();
    Seconds(0.3f);
    EXPECT_GT(Scale(), afterPop) << "breathing again";
    breathing.SetEnabled(false);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

// Runs four animations on one object, each on a property of its own: colour, position, scale and
// rotation. The starting values are deliberately not the defaults, so restoring to zero or one
// would not pass.
TEST_F(UiTest, LoopingAnimationsRestoreTheElementWhenDisabled) {
    engine::GameObject& obj = engine::CreateUiObject(E(), "Badge", CanvasT());
    obj.GetTransform().SetLocalPosition({10, 20, 0});
    obj.GetTransform().SetLocalScale({2, 2, 2});
    auto& image = obj.AddComponent<engine::Image>();
    image.SetColor({1, 0, 0, 1});
    auto& flash = obj.AddComponent<UIFlashingAnimation>();
    auto& floating = obj.AddComponent<UIFloatingAnimation>();
    // Switched off while the axis changes, so that the run started by SetEnabled(true) begins with
    // the Y axis.
    floating.SetEnabled(false);
    floating.axis = FloatAxis::Y;
    floating.SetEnabled(true);
    auto& scaling = obj.AddComponent<UIScalingAnimation>();
    auto& shaking = obj.AddComponent<UIShakingAnimation>();
    Seconds(0.5f);
    EXPECT_GT(obj.GetTransform().LocalPosition().y, 20.0f);
    EXPECT_LT(obj.GetTransform().LocalScale().x, 2.0f) << "the scale factor is absolute: 2 breathes towards 1.2";
    EXPECT_NE(image.GetColor().g, 0.0f);
    Seconds(2.1f);  // 2.6 s: inside the first punch of the shake
    EXPECT_NE(obj.GetTransform().LocalEulerAngles().z, 0.0f);

    // No frame runs between this loop and the checks, so each animation has to put its property
    // back inside SetEnabled(false). The second that follows shows that nothing keeps moving the
    // object afterwards.
    for (engine::Component* c : std::initializer_list<engine::Component*>{&flash, &floating, &scaling, &shaking})
        c->SetEnabled(false);
    EXPECT_EQ(obj.GetTransform().LocalPosition(), engine::Vec3(10, 20, 0));
    EXPECT_EQ(obj.GetTransform().LocalScale(), engine::Vec3(2, 2, 2));
    EXPECT_EQ(image.GetColor(), (engine::Color{1, 0, 0, 1}));
    EXPECT_NEAR(obj.GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
    Seconds(1.0f);
    EXPECT_EQ(obj.GetTransform().LocalPosition(), engine::Vec3(10, 20, 0));

    // An axis that is neither X nor Y: nothing moves, and stopping still restores.
    floating.axis = static_cast<FloatAxis>(7);
    floating.SetEnabled(true);
    Seconds(0.5f);
    EXPECT_EQ(obj.GetTransform().LocalPosition(), engine::Vec3(10, 20, 0));
}

// Sixty frames are one second, or five intervals of 0.2 s, so a shake that ignored the zero count
// would have several chances to show. The angle is checked on each frame, because a short punch
// could begin and end between wider samples.
TEST_F(UiTest, AShakeWithNoCountOnlyPauses) {
    engine::GameObject& obj = engine::CreateUiObject(E(), "Pack", CanvasT());
    auto& shaking = obj.AddComponent<UIShakingAnimation>();
    shaking.SetEnabled(false);
    shaking.shakeCount = 0;
    shaking.interval = 0.2f;
    shaking.SetEnabled(true);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_FLOAT_EQ(obj.GetTransform().LocalEulerAngles().z, 0.0f);
    }
}

}  // namespace
