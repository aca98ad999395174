/*
 * Feeds finger and mouse input to TouchManager frame by frame and checks the callbacks it raises.
 * SetUp turns on both switches it depends on, GameInitialized and SetTouchActive, and logs each
 * callback as text in calls, so one list shows order and values. Input is set first, and Frames(1)
 * then lets the manager read it. A drag carries the movement since the previous frame, not a
 * screen position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "race/rules/RaceFlags.hpp"
#include "race/input/TouchManager.hpp"
#include "support/EngineFixture.hpp"

using engine::Vec2;

namespace {

class TouchTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().GetInput().SetScreen(1080, 1920);
        touch = &E().CreateObject("TouchManager").AddComponent<TouchManager>();
        RaceFlags::Of(E()).GameInitialized = true;
        touch->SetTouchActive(true);
        touch->OnTouchDown.Add([this](Vec2 v) { calls.push_back("down " + Text(v)); });
        touch->OnTouchUp.Add([this](Vec2 v) { calls.push_back("up " + Text(v)); });
        touch->OnTouchDrag.Add([this](Vec2 v) { calls.push_back("drag " + Text(v)); });
    }
    static std::string Text(Vec2 v) {
        // The cast drops the decimals that to_string would print for a float; the tests move by
        // whole pixels, so nothing is lost.
        return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
    }
    engine::Input& In() { return E().GetInput(); }

    TouchManager* touch = nullptr;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(TouchTest, AFingerGivesDownDragsOfItsMovementAndUp) {
    In().TouchDown(0, {100, 200});
    Frames(1);
    In().TouchMove(0, {130, 190});
    Frames(1);
    Frames(1);  // held still
    In().TouchUp(0, {130, 190});
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"down 0,0", "drag 0,0", "drag 30,-10", "drag 0,0", "up 0,0"}));
    // The distance from the first contact outlasts the release, although the last drag was 0,0.
    EXPECT_EQ(touch->DeltaFromStartPosition(), Vec2(30, -10));
}

TEST_F(TouchTest, TheMouseDrivesTheSameCallbacks) {
    In().SetMousePosition({10, 10});
    In().SetMouseButton(0, true);
    Frames(1);
    In().SetMousePosition({15, 30});
    Frames(1);
    In().SetMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"down 0,0", "drag 0,0", "drag 5,20", "up 0,0"}));
}

TEST_F(TouchTest, PressAndReleaseInOneFrameIsATapWithoutDrag) {
    In().TouchDown(0, {400, 400});
    In().TouchUp(0, {400, 400});
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"down 0,0", "up 0,0"}));
    // Two idle frames show that the tap leaves nothing open that would send a late drag or a
    // second up.
    Frames(2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TouchTest, NothingBeforeTheRaceIsInitialisedOrWhileTouchIsOff) {
    RaceFlags::Of(E()).GameInitialized = false;
    In().TouchDown(0, {1, 1});
    Frames(1);
    RaceFlags::Of(E()).GameInitialized = true;
    // Each half tests one switch: first the race flag is off with touch on, then the reverse, with
    // the same finger still down.
    touch->SetTouchActive(false);
    In().TouchMove(0, {5, 5});
    Frames(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TouchTest, ADragThatStartsOnTheCanvasDoesNotSteer) {
    engine::GameObject& canvasGo = engine::CreateUiObject(E(), "Canvas");
    auto& canvas = canvasGo.AddComponent<engine::Canvas>();
    engine::GameObject& button = engine::CreateUiObject(E(), "Button", &canvas.GetRectTransform());
    auto& rect = static_cast<engine::RectTransform&>(button.GetTransform());
    // Anchors, pivot and position at zero make the button cover 0 to 200 on both axes, so 50,50
    // hits it and 600,600 misses.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({200, 200});
    rect.SetAnchoredPosition({0, 0});
    button.AddComponent<engine::Image>();
    E().GetSystem<engine::EventSystem>();
    Frames(1);

    // On the button: the whole gesture belongs to the UI.
    In().TouchDown(0, {50, 50});
    Frames(1);
    // At x = 500 the finger is well off the button, yet nothing is raised: where the touch began
    // decides for the whole gesture.
    In().TouchMove(0, {500, 50});
    Frames(1);
    In().TouchUp(0, {500, 50});
    Frames(1);
    EXPECT_TRUE(calls.empty());

    // Beside it: steering as usual.
    In().TouchDown(0, {600, 600});
    Frames(1);
    In().TouchMove(0, {620, 600});
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"down 0,0", "drag 0,0", "drag 20,0"}));
}
