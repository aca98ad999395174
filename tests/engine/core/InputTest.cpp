// The input snapshot: one view per frame, touch phases, and edges of buttons and keys.
#include <gtest/gtest.h>

#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Input calls made between two steps gather until the next Step, which builds the view that the
// getters read, so each test goes inject, step, check.
class InputSnapshot : public testing_support::EngineTest {};

TEST_F(InputSnapshot, TouchPhasesFollowInjectedEventsFrameByFrame) {
    Input& in = E().GetInput();
    // The touch is injected under id 3 but read back by its place in the snapshot, which is 0 as
    // the sole touch.
    in.TouchDown(3, {100, 200});
    EXPECT_EQ(in.TouchCount(), 0) << "injection shows at the next snapshot";
    E().Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    E().Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    // The touch went down at x 100, so this move gives a delta of 130 - 100 = 30.
    in.TouchMove(3, {130, 200});
    E().Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(30, 0));
    in.TouchUp(3, {130, 200});
    E().Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    E().Step();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST_F(InputSnapshot, ButtonAndKeyEdgesLastOneFrame) {
    Input& in = E().GetInput();
    in.SetMouseButton(0, true);
    in.SetKey("space", true);
    E().Step();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetKeyDown("space"));
    E().Step();
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_TRUE(in.GetKey("space"));
    // The button was held over two steps; Down was true after the first alone.
    in.SetMouseButton(0, false);
    in.SetKey("space", false);
    E().Step();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_TRUE(in.GetKeyUp("space"));
    EXPECT_FALSE(in.GetMouseButton(7)) << "an unknown button reads as up";
}

}  // namespace
