/*
 * Drives the start sequence from the Preload scene to the running game. The fixture serves a
 * configuration, registers the start scenes, sets the hooks and loads Preload, then lets one frame
 * pass so that the loader is listening. A test sets things off with FinishInitialization, after
 * which the loader fetches its items, starts the UI and game loads and reports progress through
 * the hook into shown. The game becomes active only when both loads are done and the world reports
 * itself ready.
 */
#include <gtest/gtest.h>

#include "FakeServices.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/base/StartupHooks.hpp"
#include "foundation/base/StartupScenes.hpp"
#include "support/EngineFixture.hpp"

namespace {

using foundation_test::FakeServices;

class LoaderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        services = foundation_test::Install<FakeServices>(E(), &platform::Platform::gameServices);
        // Must be in place before initialization finishes, when the items are fetched; the tests
        // look for this 3 to see that the served value was used.
        services->served = {{"GeneralConfig", {{"KillHelper", 3.0}}}};
        foundation::RegisterStartupScenes(E());
        auto& hooks = E().GetSystem<StartupHooks>();
        hooks.setProgress = [this](float p, bool) { shown.push_back(p); };
        // Reads the member at each call, so a test can let the sequence go on by changing
        // worldReady midway.
        hooks.isWorldReady = [this] { return worldReady; };
        E().Scenes().LoadScene("Preload");
        Frames(1);  // the loader subscribes on its first frame
        loader = ABTestLoader::Instance();
    }
    FakeServices* services = nullptr;
    std::vector<float> shown;
    bool worldReady = false;
    ABTestLoader* loader = nullptr;
};

TEST_F(LoaderTest, ProgressHoldsGameUntilUIIsDoneThenWaitsForTheWorld) {
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(shown.empty());
    services->FinishInitialization();
    ASSERT_FALSE(shown.empty());
    EXPECT_FLOAT_EQ(shown.front(), 0.2f);
    EXPECT_FLOAT_EQ(loader->generalConfig.KillHelper, 3.0f);  // fetched before the loads began

    bool sawHeldGame = false;
    // The bound of 200 frames makes a stuck load fail at the assertion below instead of hanging
    // the test.
    for (int i = 0; i < 200 && !(loader->GameLoad()->IsDone() && loader->UILoad()->IsDone()); ++i) {
        const auto& ui = *loader->UILoad();
        const auto& game = *loader->GameLoad();
        if (!ui.IsDone()) {
            // The game load waits at 0.9 and may not complete while the UI is still loading.
            EXPECT_LE(game.Progress(), 0.9f);
            EXPECT_FALSE(game.IsDone());
            sawHeldGame = sawHeldGame || game.Progress() >= 0.9f;
        }
        Frames(1);
        if (!(game.IsDone() && ui.IsDone())) {
            // Each load counts half, with a floor of 0.2. For example, game 0.9 and UI 0.5 show
            // 0.45 + 0.25 = 0.70, while 0.1 and 0.1 would give 0.1 and so show 0.2.
            EXPECT_FLOAT_EQ(shown.back(), std::max(0.2f, 0.5f * game.Progress() + 0.5f * ui.Progress()));
        }
    }
    ASSERT_TRUE(loader->GameLoad()->IsDone());
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], 0.2f);

    // Both loads are done, the world is not ready: nothing moves.
    const float last = shown.back();
    Frames(10);
    EXPECT_FALSE(loader->IsFinished());
    EXPECT_FLOAT_EQ(shown.back(), last);

    worldReady = true;
    Frames(2);
    EXPECT_TRUE(loader->IsFinished());
    EXPECT_FLOAT_EQ(shown.back(), 1.0f);
    EXPECT_EQ(E().Scenes().GetActiveScene()->Name(), "Game");
    Frames(3);
    EXPECT_EQ(E().Scenes().GetSceneByName("Preload"), nullptr);
    ASSERT_EQ(ABTestLoader::Instance(), loader);  // survived the unload with its items
    EXPECT_FLOAT_EQ(loader->generalConfig.KillHelper, 3.0f);
    // The game is reported as interactive after all the other recorded calls.
    EXPECT_EQ(services->calls.back(), "interactive");
    EXPECT_TRUE(Pelmar::Features::FeatureManager::Instance() != nullptr);
}

// The loads are requested at high priority, and the scope around them leaves normal behind, not
// whatever was in force before.
TEST_F(LoaderTest, TheLoadsStartAtHighPriorityAndLeaveNormal) {
    auto& scenes = E().Scenes();
    scenes.SetBackgroundLoadingPriority(engine::ThreadPriority::Low);
    services->FinishInitialization();
    EXPECT_EQ(scenes.BackgroundLoadingPriority(), engine::ThreadPriority::Normal);
    Frames(1);
    // A load requested at high priority is halfway to its 90 % after one frame (at low, an eighth).
    ASSERT_TRUE(loader->UILoad());
    // 0.9 / 2 = 0.45, where low priority would give 0.9 / 8 = 0.1125, so the figure tells at which
    // priority the load was requested.
    EXPECT_FLOAT_EQ(loader->UILoad()->Progress(), 0.45f);
}

TEST_F(LoaderTest, TheSequenceRunsOncePerRun) {
    services->FinishInitialization();
    const std::size_t fetches = services->calls.size();
    // Calls the handler directly, as a second initialization would; an unchanged call count means
    // nothing was fetched again.
    loader->OnCaldrixInitFinished({});
    EXPECT_EQ(services->calls.size(), fetches);
}

}  // namespace
