// Served items in the game's own start-up: power-up levels served for the upgrades are the ones
// the race reads, whether or not the power-ups tab is ever opened.
#include <gtest/gtest.h>

#include "economy/PowerUpWidget.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/save/DataManager.hpp"
#include "platform/PlatformSystem.hpp"
#include "powerups/PowerUpV2Manager.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/UIManager.hpp"

namespace {

class ServedItemsRun : public testing_support::EngineTest {};

TEST_F(ServedItemsRun, ServedPowerUpLevelsAreWhatTheRaceReadsWithoutOpeningTheirTab) {
    platform::PlatformSettings settings;
    settings.gameServices.remoteConfig = {
        {"PowerUpsRemoteConfiguration",
         {{"FreezeConfigurationJson", R"({"PowerUpLevels":[{"price":0,"upgradeAmount":9},{"price":5,"upgradeAmount":2}]})"},
          {"GiantConfigurationJson", R"({"PowerUpLevels":[{"price":-1,"upgradeAmount":30}]})"}}}};
    platform::PlatformSystem::Install(E(), platform::MakeHeadlessPlatform(settings));
    E().SetSystem(std::make_unique<engine::Preferences>());
    E().FindSystem<engine::Preferences>()->SetString("RaceSettings", R"({"RaceNum":3})");
    testing_support::LoadGameScenes(E());
    ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
    ASSERT_TRUE(PowerUpV2Manager::IsEnabled());
    PowerUpV2Manager* upgrades = PowerUpV2Manager::Instance();
    EXPECT_FLOAT_EQ(upgrades->GetFreezeTime(), 9.0f);
    // A served list with a negative price is refused in one line; the built-in list stands.
    EXPECT_EQ(CountLines("PowerUpLevels[0].price is out of range"), 1u);
    EXPECT_FLOAT_EQ(upgrades->GetGiantTime(), PowerUpData::Default(PowerUpType::Giant).PowerUpLevels[0].upgradeAmount);
}

}  // namespace
