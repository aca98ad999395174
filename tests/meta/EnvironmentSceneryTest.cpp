/*
 * Checks that a start scenery hides three seconds after a race starts and returns with the main
 * menu, and that a destroyed scenery restores the fog it replaced. Scenery builds an environment
 * with one child, and Shown judges visibility by that child. Race starts and menu openings arrive
 * through EventBus, while the fog is held in the engine's shared RenderSettings, so two sceneries
 * can overwrite each other's values.
 */
#include <gtest/gtest.h>

#include "SceneryFixture.hpp"
#include "engine/render/RenderSettings.hpp"
#include "foundation/base/EventBus.hpp"
#include "meta/EnvironmentController.hpp"

namespace {

class EnvironmentSceneryTest : public SceneryTest {
protected:
    EnvironmentController& Scenery(bool start, bool fog = false, engine::Color colour = {1, 0, 0, 1}) {
        engine::GameObject& root = E().CreateObject(start ? "Start" : "Finish");
        // Kept inactive until the fields and the child are set, so activation never sees the
        // default values.
        root.SetActive(false);
        auto& env = root.AddComponent<EnvironmentController>();
        env.isStartEnvironment = start;
        env.useFogRuntime = fog;
        env.fogColor = colour;
        env.fogStart = 11;
        env.fogEnd = 99;
        E().CreateObject("Prop", &root.GetTransform());
        root.SetActive(true);
        return env;
    }
    static bool Shown(EnvironmentController& env) {
        return env.GetTransform().Children()[0]->GetGameObject().ActiveSelf();
    }
    engine::RenderSettings& Fog() { return E().GetSystem<engine::RenderSettings>(); }
};

TEST_F(EnvironmentSceneryTest, TheStartSceneryHidesThreeSecondsAfterTheStartUnlessTheMenuOpens) {
    EnvironmentController& start = Scenery(true);
    EnvironmentController& finish = Scenery(false);
    Frames(1);
    EventBus::OnRaceStart().Invoke();
    // The checks at 2.9 s and 3.1 s bracket the three-second delay without depending on the exact
    // frame.
    Seconds(2.9f);
    EXPECT_TRUE(Shown(start));
    Seconds(0.2f);
    EXPECT_FALSE(Shown(start));
    EXPECT_TRUE(Shown(finish));  // a finish scenery ignores race starts
    EventBus::OnMainMenu().Invoke();
    EXPECT_TRUE(Shown(start));
    // The menu opening within the 3 s cancels the pending hide.
    EventBus::OnRaceStart().Invoke();
    Seconds(1);
    EventBus::OnMainMenu().Invoke();
    // Five seconds have now passed since the second race start, so a hide that was still pending
    // would have happened.
    Seconds(4);
    EXPECT_TRUE(Shown(start));
}

TEST_F(EnvironmentSceneryTest, DestroyingASceneryPutsBackTheFogItFound) {
    // These values differ from both sceneries' colours and from their 11 and 99 distances, so a
    // restored setting cannot be mistaken for one left behind.
    Fog().SetFog(false);
    Fog().SetFogColor({0, 0, 1, 1});
    Fog().SetFogStartDistance(5);
    Fog().SetFogEndDistance(50);
    EnvironmentController& first = Scenery(true, true, {1, 0, 0, 1});
    Frames(1);
    EXPECT_TRUE(Fog().Fog());
    EXPECT_EQ(Fog().FogColor(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(Fog().FogStartDistance(), 11);
    EXPECT_EQ(Fog().FogEndDistance(), 99);
    // Another scenery changes the fog in between; the first one still restores what it found.
    EnvironmentController& second = Scenery(true, true, {0, 1, 0, 1});
    Frames(1);
    EXPECT_EQ(Fog().FogColor(), (engine::Color{0, 1, 0, 1}));
    E().Destroy(first.GetGameObject());
    Frames(1);
    // The second scenery is still alive, yet its green fog gives way to the state saved by the
    // first.
    EXPECT_FALSE(Fog().Fog());
    EXPECT_EQ(Fog().FogColor(), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(Fog().FogStartDistance(), 5);
    EXPECT_EQ(Fog().FogEndDistance(), 50);
    (void)second;
}

}  // namespace
