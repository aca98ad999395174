// The game's scenes started as the runner starts them: the loader reaches the game, the UI is up
// and the first track lies from the starting piece to the finish.
#include <gtest/gtest.h>

#include "foundation/remote/ABTestLoader.hpp"
#include "race/track/ColorManager.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/TubeSceneController.hpp"
#include "support/EngineFixture.hpp"
#include "ui/UIManager.hpp"
#include "support/GameScenes.hpp"

namespace {

class GameScenes : public testing_support::EngineTest {};

TEST_F(GameScenes, StartUpLoadsTheGameAndLaysTheFirstTrack) {
    testing_support::LoadGameScenes(E());
    Frames(60);

    auto* loader = ABTestLoader::Instance();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->IsFinished());
    EXPECT_FLOAT_EQ(loader->LastReportedProgress(), 1.0f);
    EXPECT_EQ(E().Scenes().GetSceneByName("Preload"), nullptr) << "the loader removes its own scene";
    EXPECT_TRUE(Pelmar::UISystem::UIManager::IsInitialized());

    auto* levels = LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    auto& tubes = levels->Tubes();
    ASSERT_GE(tubes.size(), 3u);
    EXPECT_NEAR(tubes.front()->GetTransform().Position().z, -5.78f, 1e-3f);
    EXPECT_NE(E().FindWithTag("poolWater"), nullptr) << "the chain ends in the finish piece's pool";
    // The first race's colour, polished like every later track, not the template's own material.
    auto* colors = ColorManager::Instance();
    ASSERT_NE(colors, nullptr);
    ASSERT_EQ(colors->TubeMaterials.size(), 5u);
    EXPECT_EQ(tubes[1]->meshRenderer->SharedMaterial(), colors->TubeMaterials[4]);
    EXPECT_NE(colors->TubeMaterials[4]->ShaderName().find("Polished"), std::string::npos);
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
