#pragma once
// A generated track with the player's racer and the bot manager (as the race flow leaves them),
// plus the power-up hub with its templates and the upgrade manager, and helpers to give the
// player upgrade widgets and bots at chosen distances.
#include <string>
#include <vector>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/RacerFactory.hpp"
#include "content/TrackContent.hpp"
#include "economy/PowerUpWidget.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/DataManager.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "powerups/ElectricPowerupController.hpp"
#include "powerups/PowerUpV2Manager.hpp"
#include "powerups/PowerUpView.hpp"
#include "powerups/PowerupBuilders.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/ColorManager.hpp"
#include "race/LirrowSceneManager.hpp"
#include "race/RaceManager.hpp"
#include "race/RaceTrackLink.hpp"
#include "support/EngineFixture.hpp"

class PowerupTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        templates = content::BuildTrackTemplates(E());
        rig = content::CreateTrackRig(E(), templates);
        racers = characters::BuildRacerTemplates(E());
        race = &E().CreateObject("RaceManager").AddComponent<RaceManager>();
        race->SetLevelGenerator(rig.generator.Get());
        playerRacer = &characters::SpawnRacer(E(), racers, CharController::CharType::Player, "Player");
        player = &E().CreateObject("PlayerController").AddComponent<PlayerController>();
        player->characterController = playerRacer;
        bots = &E().CreateObject("BotManager").AddComponent<BotManager>();
        bots->racerTemplates = racers;
        hub = &powerups::BuildPowerupHub(E());
        upgrades = PowerUpV2Manager::Instance();
        E().Step();
    }

    void Build(int raceNum, float length = 800) {
        RaceTrackLink& l = Link();
        l.raceNum = raceNum;
        l.SceneLength = length;
        l.m_GenerateNewScene = true;
        rig.generator->Clear();
        rig.colors->Init();
        rig.generator->Generate();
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

    std::size_t CountLines(std::string_view fragment) {
        std::size_t n = 0;
        for (const auto& l : LogLines().Lines()) n += l.text.find(fragment) != std::string::npos;
        return n;
    }

    RaceTrackLink& Link() { return E().GetSystem<RaceTrackLink>(); }

    content::TrackTemplates templates;
    content::TrackRig rig;
    characters::RacerTemplates racers;
    RaceManager* race = nullptr;
    CharController* playerRacer = nullptr;
    PlayerController* player = nullptr;
    BotManager* bots = nullptr;
    Sprint1Container* hub = nullptr;
    PowerUpV2Manager* upgrades = nullptr;
};
