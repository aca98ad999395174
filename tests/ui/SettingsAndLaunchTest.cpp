// The settings popup (switches bound to the saved settings, privacy button, chat link) and the
// launch canvas (version label, progress), and the older settings drawer.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/canvas/Slider.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/base/StartupHooks.hpp"
#include "platform/BuildInfo.hpp"
#include "platform/PlatformSystem.hpp"
#include "ui/LoadingCanvas.hpp"
#include "ui/SettingsBtn.hpp"
#include "ui/SettingsPopup.hpp"

using namespace ui_test;
using Pelmar::Features::MainMenu::SettingsPopup;

namespace {

// Presses the settings popup's switches and buttons and checks what reaches the saved settings and
// the platform services. The fixture installs a recording platform before it builds the popup, so
// calls and opened addresses can be read back. The remaining tests use the plain UI fixture: they
// cover the launch canvas and the start-up hooks through which a loader reports progress and shows
// the curtain, and then the settings drawer.
class SettingsPopupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::PlatformSettings settings;
        // Set before the platform is installed and the popup starts, because the privacy button's
        // visibility depends on it.
        settings.gameServices.privacyRulesApply = true;
        platform::PlatformSystem::Install(E(), platform::MakeRecordingPlatform(settings));
        EventBus::OnSettingPanelEnabled().Add(
            [this](bool on) { journal.push_back(on ? "panel-on" : "panel-off"); });
        popup = &Pelmar::UISystem::Builders::BuildSettingsPopup(E(), CanvasT());
        Frames(2);
        // Dropped after the first frames, so a test's journal begins with its own events whatever
        // start-up added.
        journal.clear();
    }
    platform::Platform& Services() { return platform::PlatformSystem::Of(E()); }
    // Looks at both pictures, so a switch that shows on and off together does not count as on.
    static bool Shows(Game::SettingsToggle* t) { return t->on->ActiveSelf() && !t->off->ActiveSelf(); }
    SettingsPopup* popup = nullptr;
};

TEST_F(SettingsPopupTest, SwitchesShowTheStoredSettingsAndSaveEveryTap) {
    // Changed after the popup was built in SetUp, so the switch can be right only if it is read
    // again when the popup opens.
    DataManager::SetMusic(false);
    Manager().OpenPopup<SettingsPopup>();
    EXPECT_EQ(journal, (Journal{"panel-on"}));
    EXPECT_TRUE(Shows(popup->soundToggle.Get()));
    EXPECT_FALSE(Shows(popup->musicToggle.Get()));
    EXPECT_TRUE(popup->vibrationToggle->IsOn());
    EXPECT_TRUE(popup->notificationToggle->IsOn());

    // Each press turns a switch from on to off, and the stored value is read straight after, with
    // the popup still open and no frame passed.
    popup->soundToggle->button->Press();
    popup->vibrationToggle->button->Press();
    popup->notificationToggle->button->Press();
    EXPECT_FALSE(DataManager::IsSFXActive());
    EXPECT_FALSE(DataManager::IsHapticActive());
    EXPECT_FALSE(DataManager::IsNotificationActive());
    EXPECT_FALSE(Shows(popup->soundToggle.Get()));

    // Closed and opened again: the taps were kept; music shows its own flag.
    Manager().ClosePopup(popup);
    // Gives the closing time to finish, so that the next OpenPopup is a real reopening.
    Seconds(0.4f);
    EXPECT_EQ(journal.back(), "panel-off");
    // Sound was left off by the taps and music is now stored as on. Different values in the two
    // flags show that neither switch reads the other's.
    DataManager::SetMusic(true);
    Manager().OpenPopup<SettingsPopup>();
    EXPECT_FALSE(popup->soundToggle->IsOn());
    EXPECT_TRUE(popup->musicToggle->IsOn());
    popup->musicToggle->button->Press();
    EXPECT_FALSE(DataManager::IsMusicActive());
}

TEST_F(SettingsPopupTest, PrivacyButtonFollowsTheServicesAnswerAndOpensTheirScreen) {
    EXPECT_TRUE(popup->gdprButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->playerProfile->GetGameObject().ActiveSelf());
    Manager().OpenPopup<SettingsPopup>();
    popup->gdprButton->Press();
    EXPECT_TRUE(Services().calls->Count("ShowPrivacySettings") == 1u);

    // A player the rules do not apply to: no button.
    Services().settings->gameServices.privacyRulesApply = false;
    // The changed answer is checked on a second popup that starts after the change; the first one
    // had already shown its button.
    auto& second = Pelmar::UISystem::Builders::BuildSettingsPopup(E(), CanvasT());
    Frames(2);
    EXPECT_FALSE(second.gdprButton->GetGameObject().ActiveSelf());
}

TEST_F(SettingsPopupTest, OnlyWebAddressesAreOpenedForTheChatLink) {
    Manager().OpenPopup<SettingsPopup>();
    struct Case {
        std::string link;
        bool opened;
    };
    // The scheme is compared without regard to case, so "HTTP" passes. Other schemes are refused,
    // and so is a web address with a space in it.
    for (const Case& c : {Case{"https://chat.example/join/abc", true}, Case{"HTTP://chat.example/x", true},
                          Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                          Case{"https://chat.example/a b", false}}) {
        popup->defaultChatInviteLink = c.link;
        const auto before = Services().application->OpenedUrls().size();
        popup->chatButton->Press();
        // Compared with the count taken before the press, because the list keeps growing over the
        // cases: an accepted link adds exactly one entry and a refused one adds none.
        EXPECT_EQ(Services().application->OpenedUrls().size(), before + (c.opened ? 1 : 0)) << c.link;
    }
}

TEST_F(UiTest, LaunchCanvasShowsTheVersionAndFeedsTheStartUpProgress) {
    auto& canvas = Pelmar::UISystem::Builders::BuildLaunchCanvas(E());
    Frames(1);
    platform::IApplication& app = *platform::PlatformSystem::Of(E()).application;
    EXPECT_EQ(canvas.versionText->GetText(), fmt::format("v{} ({})", app.Version(), app.VersionCode()));
    EXPECT_EQ(canvas.versionText->GetText().substr(0, 1), "v");

    // The loader's calls: the second fill kills the first and ends within 0.25 s.
    StartupHooks& hooks = E().GetSystem<StartupHooks>();
    ASSERT_TRUE(hooks.setProgress);
    // Three frames are about 0.05 s, so this fill is still running when the next one starts. Were
    // it left alive, it would keep pulling the slider towards 0.7.
    hooks.setProgress(0.7f, true);
    Frames(3);
    hooks.setProgress(0.9f, true);
    Seconds(0.26f);
    EXPECT_FLOAT_EQ(canvas.slider->Value(), 0.9f);
    // Without animation the value is in place when the call returns, even when it goes backwards.
    canvas.SetProgress(0.2f, false);
    EXPECT_FLOAT_EQ(canvas.slider->Value(), 0.2f);
    // The fill covers the bar's share of the progress, never more than the bar.
    for (float progress : {0.0f, 0.5f, 1.0f}) {
        canvas.SetProgress(progress, false);
        // The rectangles are read after a frame, so the layout has taken up the new value.
        Frames(1);
        const engine::UiRect bar =
            dynamic_cast<engine::RectTransform&>(canvas.slider->GetTransform()).ScreenRect();
        const engine::UiRect fill = canvas.slider->FillRect()->ScreenRect();
        EXPECT_FLOAT_EQ(fill.x, bar.x) << progress;
        EXPECT_FLOAT_EQ(fill.y, bar.y) << progress;
        // Progress 0.5 gives a fill half as wide as the bar and 0 gives no width. The left edge
        // and the height stay those of the bar, so the fill grows to the right.
        EXPECT_FLOAT_EQ(fill.width, bar.width * progress) << progress;
        EXPECT_FLOAT_EQ(fill.height, bar.height) << progress;
    }

    // The canvas goes with its scene; a late progress call finds nothing to move.
    E().Destroy(canvas.GetGameObject());
    Frames(1);
    hooks.setProgress(1.0f, true);
    Frames(2);
}

TEST_F(UiTest, TheStartUpLoaderSeesTheManagerAndItsCurtain) {
    StartupHooks& hooks = E().GetSystem<StartupHooks>();
    ASSERT_TRUE(hooks.isUIReady);
    // Not ready until the first frame has run, so a loader has to keep asking and not take the
    // first answer as final.
    EXPECT_FALSE(hooks.isUIReady());
    Frames(1);
    EXPECT_TRUE(hooks.isUIReady());
    bool ran = false;
    Pelmar::UISystem::Builders::BuildLoadingCurtain(E(), CanvasT());
    Frames(1);
    hooks.showLoadingView([&] { ran = true; });
    // The hook does not run the work inside the call. It comes one frame later, which means the
    // cover is not animated.
    EXPECT_FALSE(ran);
    Frames(1);
    EXPECT_TRUE(ran);
}

TEST_F(UiTest, SettingsDrawerOpensToItsWidthAndClosesToNothing) {
    engine::GameObject& obj = engine::CreateUiObject(E(), "SettingsButton", CanvasT());
    engine::GameObject& drawerObj = engine::CreateUiObject(E(), "Drawer", &obj.GetTransform());
    auto& container = static_cast<engine::RectTransform&>(drawerObj.GetTransform());
    // Starts closed, with a width of 0. The height of 140 is there to show that opening and
    // closing change the width alone.
    container.SetSizeDelta({0, 140});
    auto& drawer = obj.AddComponent<settingsBtn>();
    drawer.Container = &container;
    drawer.containerSize = 600;
    drawer.privacyIcon = &engine::CreateUiObject(E(), "Privacy", &container);
    Frames(1);

    drawer.ToggleSettings();
    Seconds(0.25f);
    const float halfway = container.SizeDelta().x;
    // An even run would pass 300, half of 600, at its half-way point. Easing out covers more
    // ground early, so the width is already beyond that.
    EXPECT_GT(halfway, 300.0f) << "eases out";
    EXPECT_LT(halfway, 600.0f);
    // The closing has to replace the opening that is still running. If both went on, the width
    // would not settle at 0.
    drawer.ToggleSettings();  // closed again before it finished opening
    Seconds(0.6f);
    EXPECT_EQ(container.SizeDelta(), (engine::Vec2{0, 140}));
    drawer.ToggleSettings();
    Seconds(0.6f);
    EXPECT_EQ(container.SizeDelta(), (engine::Vec2{600, 140}));
    EXPECT_TRUE(drawer.isSettingsOpened);

    drawer.ShowHidePrivacy(false);
    EXPECT_FALSE(drawer.privacyIcon->ActiveSelf());
    drawer.ShowHidePrivacy(true);
    EXPECT_TRUE(drawer.privacyIcon->ActiveSelf());
}

}  // namespace
