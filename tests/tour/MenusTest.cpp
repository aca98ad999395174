// The menus as a player meets them in the game's own scenes: the start-up shows the launch screen,
// then the curtain's colour, then the menu revealed once; the settings popup shows its switches'
// states and closes every way a player would close it; the menu's 3D scene is back after a race;
// the news band scrolls on after the menu was left and opened again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/CameraController.hpp"
#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "foundation/save/DataManager.hpp"
#include "meta/CupScreen.hpp"
#include "screens/LevelEndScreen.hpp"
#include "tour/Tour.hpp"
#include "ui/CircularTransition.hpp"
#include "ui/LoadingCanvas.hpp"
#include "ui/LoadingView.hpp"
#include "ui/SettingsPopup.hpp"
#include "ui/UIManager.hpp"
#include "menu/MainMenuScreen.hpp"
#include "menu/NewsTicker.hpp"

namespace {

using Pelmar::Features::MainMenu::MainMenuScreen;
using Pelmar::Features::MainMenu::SettingsPopup;
using Pelmar::UISystem::UIManager;

// True only when the manager exists, its current screen is a T and that screen is open. The cast
// gives null for another type of screen as well as for no screen, so both come out as false.
template <class T>
bool Showing() {
    auto* ui = UIManager::Instance();
    auto* screen = ui ? dynamic_cast<T*>(ui->CurrentScreen()) : nullptr;
    return screen && screen->IsOpen();
}

// Returns null when the menu is not reached, the button cannot be tapped or the popup on show is
// of another type, so callers assert on the result before using it. The manager is used without a
// check because ToMenu succeeds only once a menu screen is showing through it.
SettingsPopup* OpenSettings(tour::Tour& t) {
    if (!t.ToMenu() || !t.Tap("SettingsButton")) return nullptr;
    t.Frames(30);
    return dynamic_cast<SettingsPopup*>(UIManager::Instance()->CurrentPopup());
}

// Steps the frames itself instead of calling ToMenu, which would run past the very frames being
// watched. With a race number of 0 no race record is saved, so this is a first start.
TEST(Menus, StartUpShowsTheLaunchScreenThenTheCurtainThenRevealsTheMenuOnce) {
    tour::Tour t(0, 1);
    // What covers the screen each frame: the launch screen (drawn above every other canvas),
    // else the curtain with its wipe (0 covered, 1 open), else nothing.
    enum class Seen { Launch, Curtain, Menu };
    std::vector<Seen> seen;
    // Holds values for curtain frames only, so its indexes do not match those of seen.
    std::vector<float> wipe;
    for (int frame = 0; frame < 240; ++frame) {
        t.Frames(1);
        engine::Engine& e = t.E();
        auto* launch = e.FindObjectOfType<Game::LoadingCanvas>();
        auto* curtain = e.FindObjectOfType<Pelmar::Common::View::LoadingView>();
        // Asked before the curtain, so a frame in which both are active counts as Launch.
        if (launch && launch->GetGameObject().ActiveInHierarchy()) {
            auto* canvas = launch->GetGameObject().GetComponent<engine::Canvas>();
            ASSERT_NE(canvas, nullptr);
            for (const engine::Canvas* other : e.FindObjectsOfType<engine::Canvas>()) {
                // Nested canvases are passed over. The comparison is strict, so another root
                // canvas with an equal order fails too.
                if (other != canvas && other->IsRootCanvas()) {
                    EXPECT_GT(canvas->SortingOrder(), other->SortingOrder()) << "the launch screen is on top";
                }
            }
            seen.push_back(Seen::Launch);
        } else if (curtain && curtain->GetGameObject().ActiveInHierarchy()) {
            seen.push_back(Seen::Curtain);
            // A curtain without a transition records -1, which no valid wipe gives. It then fails
            // the check for 0 at the start or the check that values never fall.
            wipe.push_back(curtain->_transition ? curtain->_transition->Value : -1);
        } else {
            seen.push_back(Seen::Menu);
        }
    }
    // Launch, then curtain, then menu, each once and in that order.
    std::vector<Seen> order;
    // Folds runs of equal frames into one entry. Launch, Launch, Curtain, Menu becomes three
    // entries, while a curtain that came back would add a second Curtain and fail the comparison.
    for (Seen s : seen)
        if (order.empty() || order.back() != s) order.push_back(s);
    EXPECT_EQ(order, (std::vector<Seen>{Seen::Launch, Seen::Curtain, Seen::Menu}));
    // Must stop the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(wipe.empty());
    EXPECT_EQ(wipe.front(), 0.0f) << "the curtain takes over the screen fully covered";
    for (std::size_t i = 1; i < wipe.size(); ++i) EXPECT_GE(wipe[i], wipe[i - 1]) << "it only opens";
    EXPECT_TRUE(Showing<MainMenuScreen>());
}

TEST(Menus, TheSettingsSwitchesShowTheirStateAndKeepItAcrossOpenings) {
    tour::Tour t(5, 1);
    SettingsPopup* popup = OpenSettings(t);
    ASSERT_NE(popup, nullptr);
    Game::SettingsToggle* sound = popup->soundToggle.Get();
    ASSERT_NE(sound, nullptr);
    // Checks both pictures, so a switch showing both or neither matches no state.
    auto shows = [&](bool on) {
        return sound->on->ActiveInHierarchy() == on && sound->off->ActiveInHierarchy() == !on;
    };
    EXPECT_TRUE(shows(true));
    ASSERT_TRUE(t.Tap("SettingsPopup/Panel/Rows/Sound"));
    t.Frames(2);
    // The stored setting and the picture are checked apart, since either could change without the
    // other.
    EXPECT_FALSE(DataManager::IsSFXActive());
    EXPECT_TRUE(shows(false));
    ASSERT_TRUE(t.Tap("CloseButton"));
    t.Frames(30);
    // The same sound pointer is read after this second opening, so the test relies on the popup
    // object being kept and reused, not built anew.
    ASSERT_TRUE(t.Tap("SettingsButton"));
    t.Frames(30);
    EXPECT_TRUE(shows(false)) << "the stored state, shown again";
}

TEST(Menus, TheSettingsPopupClosesEveryWayAPlayerClosesIt) {
    struct Way {
        const char* what;
        // The result of a tap is not returned. A tap that misses shows up later as a popup that is
        // still open.
        std::function<void(tour::Tour&)> close;
    };
    // Clicks are in screen units with y growing upwards: y 1800 is 120 below the top edge, and y
    // 100 is close to the bottom.
    const Way ways[] = {
        {"its close button", [](tour::Tour& t) { t.Tap("CloseButton"); }},
        // Above the panel, on the dimmed game around it.
        {"a tap outside the panel",
         [](tour::Tour& t) { t.E().GetSystem<engine::EventSystem>().Click({540, 1800}); }},
        {"the back key",
         [](tour::Tour& t) {
             // The key is held for one whole step so that a frame sees it down, then let go so it
             // does not stay pressed.
             t.E().GetInput().SetKey("escape", true);
             t.Frames(1);
             t.E().GetInput().SetKey("escape", false);
         }},
        // The bar lies under the dimmed game too: a tap on a tab closes the popup first.
        {"a tap on the tab bar",
         [](tour::Tour& t) { t.E().GetSystem<engine::EventSystem>().Click({972, 100}); }},
    };
    for (const Way& way : ways) {
        // A new game for each way, so that nothing left by one closing can help or hinder the
        // next.
        tour::Tour t(5, 1);
        SettingsPopup* popup = OpenSettings(t);
        ASSERT_NE(popup, nullptr) << way.what;
        way.close(t);
        t.Frames(40);
        EXPECT_EQ(UIManager::Instance()->CurrentPopup(), nullptr) << way.what;
        // Reads the popup after it has closed, so closing must deactivate the object and not
        // destroy it.
        EXPECT_FALSE(popup->GetGameObject().ActiveSelf()) << way.what << ": the popup is hidden";
    }
}

TEST(Menus, TheMenuShowsItsSceneAgainAfterARace) {
    tour::Tour t(0, 1);
    ASSERT_TRUE(t.ToMenu());
    bool results = false;
    // The condition notes whether the results ever showed but never asks to stop, so the race runs
    // through its end and beyond the results screen. PlayUntil therefore returns false here, and
    // the flag is what tells.
    t.PlayUntil([&] {
        results = results || Showing<LevelEndScreen>();
        return false;
    });
    ASSERT_TRUE(results) << "the race reached its results";
    ASSERT_TRUE(t.ToMenu());
    CameraController* camera = CameraController::Instance();
    ASSERT_NE(camera, nullptr);
    engine::Camera* view = camera->MainCamera();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsEnabled()) << "the results switched the race camera off; the menu switches it on";
    // The race uses this same camera, so its view and position must be put back as well as its
    // enabled state.
    EXPECT_FLOAT_EQ(view->FieldOfView(), MainMenuScreen::MenuCameraFieldOfView);
    EXPECT_EQ(view->GetTransform().LocalPosition(), MainMenuScreen::MenuCameraPosition);
}

TEST(Menus, LockedCupsAreGreyAndTheCurrentOneIsNot) {
    tour::Tour t(0, 1);
    ASSERT_TRUE(t.ToMenu());
    auto* screen = t.E().FindObjectOfType<CupScreen>(true);
    ASSERT_NE(screen, nullptr);
    // With two rows or more, the first and the last are different cups.
    ASSERT_GE(screen->_cupViews.size(), 2u);
    // Tells grey by the shader of the image's material. An image or material that is not set
    // counts as not grey.
    auto grey = [](const CupView& row) {
        const engine::Image* world = row._worldImage.Get();
        return world && world->GetMaterial() && world->GetMaterial()->ShaderName() == "UI/Grayscale";
    };
    // The rows are made from one template: each greys its own pieces.
    const CupView& current = *screen->_cupViews[0];
    const CupView& last = *screen->_cupViews.back();
    EXPECT_FALSE(grey(current)) << "the first cup is the current one";
    EXPECT_TRUE(grey(last)) << "the last cup is locked";
    EXPECT_EQ(last._details->GetGameObject().ActiveInHierarchy(), false);
}

TEST(Menus, TheNewsBandScrollsOnAfterTheMenuWasLeftAndOpenedAgain) {
    tour::Tour t(5, 1);
    ASSERT_TRUE(t.ToMenu());
    auto* ticker = t.E().FindObjectOfType<Lirrow::UI::View::NewsTicker>();
    ASSERT_NE(ticker, nullptr);
    ASSERT_TRUE(ticker->scroll) << "the news is wider than its band";
    // Reads the position afresh at each call. The cast is unchecked and holds only while the text
    // sits on a RectTransform.
    auto x = [&] { return static_cast<engine::RectTransform&>(ticker->newsText->GetTransform()).AnchoredPosition().x; };
    ASSERT_TRUE(t.Tap("CupsTab"));
    t.Frames(60);
    ASSERT_TRUE(t.Tap("MainMenuTab"));
    t.Frames(30);
    ASSERT_TRUE(Showing<MainMenuScreen>());
    // Taken after the menu is back and settled, so only the ten frames that follow are measured.
    const float before = x();
    t.Frames(10);
    // Ten frames must move the text left by exactly ten steps. A band that stopped would still be
    // at before, and one moved twice a frame would be twenty steps away.
    EXPECT_FLOAT_EQ(x(), before - 10 * Lirrow::UI::View::NewsTicker::kStep);
}

}  // namespace
