/*
 * Checks how touches and keys become one direction on the ground plane, with x to the right, z up
 * the screen and a length of at most 1. The screen is set to 100 pixels per inch, so a drag in
 * pixels converts directly to the inches the stick works in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.hpp"
#include "race/input/PlayerInput.hpp"
#include "support/EngineFixture.hpp"

using engine::Vec2;
using engine::Vec3;

namespace {

class JoystickTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().GetInput().SetScreen(1000, 2000, 100);  // 100 px to the inch
        stick = &E().CreateObject("Input").AddComponent<PlayerInput>();
    }
    // Press at `from`, next frame move to `to`; the stick's reading in that frame.
    Vec3 Drag(Vec2 from, Vec2 to) {
        // The reading after the press is dropped and the one after the move returned. The finger
        // is never lifted, so a test should drag only once.
        E().GetInput().TouchDown(0, from);
        Frames(1);
        stick->GetCurrentInput();
        E().GetInput().TouchMove(0, to);
        Frames(1);
        return stick->GetCurrentInput();
    }
    PlayerInput* stick = nullptr;
};

}  // namespace

TEST_F(JoystickTest, StrengthRisesFromTheDeadZoneToFullDeflection) {
    // Linear between the radii: (0.2 - 0.1) / (0.3 - 0.1) = 0.5. At 0.35 the ratio would be 1.25
    // and is held at 1.
    struct Case {
        float inches, strength;
    } cases[] = {{0.05f, 0}, {0.1f, 0}, {0.2f, 0.5f}, {0.3f, 1}, {0.35f, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(PlayerInput::Strength(c.inches, 0.1f, 0.3f), c.strength, 1e-5f) << c.inches;
    // Equal radii: a switch, never a division by zero.
    EXPECT_EQ(PlayerInput::Strength(0.2f, 0.2f, 0.2f), 0.0f);
    EXPECT_EQ(PlayerInput::Strength(0.21f, 0.2f, 0.2f), 1.0f);
}

TEST_F(JoystickTest, AFingerDeflectsTheStickAlongItsDirection) {
    Vec3 v = Drag({500, 500}, {500, 520});  // 0.2 inch up the screen
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, 0, 1e-5f);
    EXPECT_NEAR(v.z, 0.5f, 1e-5f);
}

TEST_F(JoystickTest, TheCentreFollowsAFingerThatRunsAway) {
    Vec3 v = Drag({500, 500}, {600, 500});  // 1 inch right
    EXPECT_NEAR(v.x, 1, 1e-5f);
    // 0.4 inch is 40 pixels, so the centre is pulled from 500 to 600 - 40 = 560.
    EXPECT_NEAR(stick->startInput.x, 560, 1e-3f);  // 0.4 inch behind the finger
    EXPECT_NEAR(stick->startInput.y, 500, 1e-3f);
}

TEST_F(JoystickTest, KeysAddUpAndTheResultNeverExceedsOne) {
    E().GetInput().SetKey("w", true);
    E().GetInput().SetKey("d", true);
    Frames(1);
    // The two keys sum to (1, 1), which is scaled back to length 1, giving 0.7071 on each axis.
    Vec3 keys = stick->GetCurrentInput();
    EXPECT_NEAR(keys.x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(keys.z, 0.70710678f, 1e-5f);

    E().GetInput().SetKey("d", false);
    Vec3 mixed = Drag({500, 500}, {600, 500});  // w held, stick full right
    EXPECT_NEAR(std::sqrt(mixed.x * mixed.x + mixed.z * mixed.z), 1, 1e-5f);
}

TEST_F(JoystickTest, AScreenWithoutDensityUsesTheFallback) {
    for (float dpi : {0.0f, -5.0f, NAN}) {
        E().GetInput().SetScreen(1000, 2000, dpi);
        Frames(1);
        EXPECT_EQ(stick->ScreenDpi(), PlayerInput::FallbackDpi);
    }
    // The density is still NaN from the loop's last pass, so these 0.2 inches are measured with
    // the fallback and give half strength.
    Vec3 v = Drag({500, 500}, {500 + 0.2f * PlayerInput::FallbackDpi, 500});
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
}
