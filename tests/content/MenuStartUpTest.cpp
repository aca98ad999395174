// Start-up as the runner does it, seen from the menus: the main menu is the open screen with its
// tabs and currency bar, the cups come from their asset and the first cup's world is in place.
#include <gtest/gtest.h>

#include "engine/canvas/UiDump.hpp"
#include "meta/CupManager.hpp"
#include "meta/WorldManager.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/TubeSceneController.hpp"
#include "support/EngineFixture.hpp"
#include "ui/UIManager.hpp"
#include "menu/MainMenuScreen.hpp"
#include "support/GameScenes.hpp"

namespace {

class MenuStartUp : public testing_support::EngineTest {};

TEST_F(MenuStartUp, TheMainMenuOpensWithItsTabsAndBarOnTheFirstCupsWorld) {
    // The scenes are loaded first and then run for sixty frames, so the checks below read the
    // state after the start-up code has had its frames, not the one right after loading.
    testing_support::LoadGameScenes(E());
    Frames(60);

    auto* manager = Pelmar::UISystem::UIManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The cast gives null both when no screen is open and when the open one is of another type, so
    // one check covers both cases.
    EXPECT_NE(dynamic_cast<Pelmar::Features::MainMenu::MainMenuScreen*>(manager->CurrentScreen()), nullptr);
    // The dump is one text for the whole UI. Each entry searched for holds a parent and its child,
    // so a tab that exists under some other parent does not count, and a failure prints the
    // missing path.
    const std::string ui = engine::DumpUi(E());
    for (const char* shown :
         {"NavigationBar/ShopTab", "NavigationBar/PowerUpsTab", "NavigationBar/MainMenuTab",
          "NavigationBar/CardsTab", "NavigationBar/CupsTab", "CurrencyBar/CoinsCounter",
          "CurrencyBar/GemsCounter", "MainMenuScreen/Content/NewsTicker"})
        EXPECT_NE(ui.find(shown), std::string::npos) << shown;

    CupManager* cups = CupManager::Instance();
    ASSERT_NE(cups, nullptr);
    ASSERT_NE(cups->CurrentCup(), nullptr);
    EXPECT_EQ(cups->CurrentCup()->GetName(), "Splash Cup");
    EXPECT_TRUE(WorldManager::IsInitialized());
    WorldEnvironment* world = WorldManager::Instance()->Environment();
    ASSERT_NE(world, nullptr);
    // The expected world comes from the cup's own settings and not from a literal, so the check
    // holds when the first cup is given another world.
    EXPECT_EQ(world->WorldId(), cups->CurrentCup()->Settings._worldId);
    ASSERT_NE(world->StartEnvironment(), nullptr);
    ASSERT_NE(world->FinishEnvironment(), nullptr);
    const auto* generator = LevelManager::Instance()->LevelGenerator();
    // The start and finish scenery must stand exactly on the generator's first and last tubes, so
    // the positions are compared without a tolerance.
    EXPECT_EQ(world->StartEnvironment()->GetTransform().Position(),
              generator->StartingTube()->GetTransform().Position());
    EXPECT_EQ(world->FinishEnvironment()->GetTransform().Position(),
              generator->FinishTube()->GetTransform().Position());
}

}  // namespace
