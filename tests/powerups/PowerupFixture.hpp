#pragma once
// The shared race set-up plus the power-up hub with its templates and the upgrade manager, and
// helpers to give the player upgrade widgets and bots at chosen distances.
#include <vector>

#include "characters/CharRigidController.hpp"
#include "economy/PowerUpWidget.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/save/DataManager.hpp"
#include "opponents/BotController.hpp"
#include "powerups/ElectricPowerupController.hpp"
#include "powerups/PowerUpV2Manager.hpp"
#include "powerups/PowerUpView.hpp"
#include "powerups/PowerupBuilders.hpp"
#include "powerups/Sprint1Container.hpp"
#include "support/RaceSetupFixture.hpp"

class PowerupTest : public testing_support::RaceSetupTest {
protected:
    void SetUp() override {
        RaceSetupTest::SetUp();
        hub = &powerups::BuildPowerupHub(E());
        upgrades = PowerUpV2Manager::Instance();
        E().Step();
    }

    // The player on the track at `distance`, riding the bottom of the tube.
    void PlacePlayer(float distance) {
        player->InitPlayer();
        playerRacer->SetFollowOffset(distance);
        E().Step();
        playerRacer->pathFollower->FollowerDistancePassed = distance;
    }

    // `count` bots placed at the given track distances (stopped: they stay where they are put).
    void SpawnBotsAt(const std::vector<float>& distances) {
        bots->SpawnBots(static_cast<int>(distances.size()));
        bots->InitBots(3);
        for (std::size_t i = 0; i < distances.size(); ++i) {
            CharController& cc = *bots->botControllers[i]->characterController;
            cc.SetFollowOffset(distances[i]);
            cc.pathFollower->FollowerDistancePassed = distances[i];
            // The glow plays from the template; a strike is what should light it.
            cc.charRigidController->electricParticle->Stop(true);
        }
    }

    PowerUpWidget& Widget(PowerUpType type, std::vector<ElementLevelValues> levels, int savedLevel) {
        engine::GameObject& go = E().CreateObject("Widget");
        auto& w = go.AddComponent<PowerUpWidget>();
        w.powerUpType = type;
        w.powerUpData.PowerUpLevels = std::move(levels);
        w.SetCurrentLevel(savedLevel);
        return w;
    }

    Sprint1Container* hub = nullptr;
    PowerUpV2Manager* upgrades = nullptr;
};
