// Panel height against the canvas and the safe area, and the loading priority scope.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/SafeAreaPanel.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/AdjustRectTransformHeight.hpp"
#include "foundation/base/BackgroundLoadingPriorityScope.hpp"

using namespace ui_test;
using Pelmar::Common::Utils::AdjustRectTransformHeight;

namespace {

// Checks that a panel's height scales with the canvas height relative to a reference height, with
// less height inside a safe area, and that a priority scope changes the scene loading priority for
// as long as it lasts. Both tests change an engine setting and read the result back, running
// frames where the layout has to catch up.
TEST_F(UiTest, PanelHeightFollowsTheCanvasHeightAndTheSafeArea) {
    E().GetInput().SetScreen(1080, 2400);
    Frames(1);
    auto makePanel = [&](engine::Transform* parent, float defaultHeight) -> engine::RectTransform& {
        engine::GameObject& obj = engine::CreateUiObject(E(), "Panel", parent);
        auto& rt = static_cast<engine::RectTransform&>(obj.GetTransform());
        rt.SetSizeDelta({500, 300});
        // The object is inactive while the component is added, so defaultHeight is in place before
        // activation triggers the resize.
        obj.SetActive(false);
        obj.AddComponent<AdjustRectTransformHeight>().defaultHeight = defaultHeight;
        obj.SetActive(true);
        return rt;
    };
    engine::RectTransform& plain = makePanel(CanvasT(), 1920);
    // 300 x 2400 / 1920 = 375, with no frame needed after activation.
    EXPECT_FLOAT_EQ(plain.SizeDelta().y, 375.0f);
    EXPECT_FLOAT_EQ(makePanel(CanvasT(), 0).SizeDelta().y, 300.0f) << "a zero reference height skips the resize";

    engine::GameObject& safeObj = engine::CreateUiObject(E(), "Safe", CanvasT());
    auto& safe = static_cast<engine::RectTransform&>(safeObj.GetTransform());
    safeObj.AddComponent<engine::SafeAreaPanel>();
    E().GetSystem<engine::CanvasSystem>().SetSafeArea(engine::UiRect{0, 50, 1080, 2300});
    Frames(1);
    ASSERT_NEAR(safe.Size().y, 2300.0f, 1e-3f);
    // Inside the safe area the panel is 50 lower than the plain 375. It is not simply scaled by
    // the safe height, which would give 359.375.
    EXPECT_NEAR(makePanel(&safe, 1920).SizeDelta().y, 325.0f, 1e-3f);

    // A taller screen later: the panel follows on the next frames.
    E().GetInput().SetScreen(1080, 3840);
    Frames(2);
    // 300 x 3840 / 1920 = 600: the new height starts from the original 300, not from the 375
    // already applied.
    EXPECT_FLOAT_EQ(plain.SizeDelta().y, 600.0f);
}

TEST_F(UiTest, LoadingPriorityScopeSetsNormalWhenDisposed) {
    auto& scenes = E().Scenes();
    scenes.SetBackgroundLoadingPriority(engine::ThreadPriority::Low);
    {
        Pelmar::Common::Utils::BackgroundLoadingPriorityScope scope(platform::LoadingPriority::High);
        EXPECT_EQ(scenes.BackgroundLoadingPriority(), engine::ThreadPriority::High);
        scope.Dispose();
        EXPECT_EQ(scenes.BackgroundLoadingPriority(), engine::ThreadPriority::Normal) << "normal, not the earlier low";
        // Low is set again so that a second write of Normal at the end of the block would show.
        scenes.SetBackgroundLoadingPriority(engine::ThreadPriority::Low);
    }
    EXPECT_EQ(scenes.BackgroundLoadingPriority(), engine::ThreadPriority::Low) << "disposed once only";
}

}  // namespace
