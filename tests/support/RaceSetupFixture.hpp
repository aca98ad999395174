#pragma once
// The race set-up the game's tests share: on a generated track, the race manager, the player's
// controller and racer and the bot manager, as the race flow leaves them before the bots are
// spawned.
#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/RacerFactory.hpp"
#include "engine/core/Engine.hpp"
#include "opponents/BotManager.hpp"
#include "race/track/LirrowSceneManager.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "support/EngineFixture.hpp"
#include "support/GeneratedTrack.hpp"

namespace testing_support {

// A generated track with the race manager, the player's racer and controller and the bot
// manager (given the racer templates) on it.
class RaceSetupTest : public EngineTest, public GeneratedTrack {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CreateTrack(E());
        racers = characters::BuildRacerTemplates(E());
        race = &E().CreateObject("RaceManager").AddComponent<RaceManager>();
        race->SetLevelGenerator(rig.generator.Get());
        playerRacer = &characters::SpawnRacer(E(), racers, CharController::CharType::Player, "Player");
        player = &E().CreateObject("PlayerController").AddComponent<PlayerController>();
        player->characterController = playerRacer;
        bots = &E().CreateObject("BotManager").AddComponent<BotManager>();
        bots->racerTemplates = racers;
    }

    // A new track for the race number and length (800 m unless told), and one frame on it.
    void Build(int raceNum, float length = 800) {
        GenerateTrack(raceNum, length);
        E().Step();
    }

    RaceTrackLink& Link() { return E().GetSystem<RaceTrackLink>(); }

    characters::RacerTemplates racers;
    RaceManager* race = nullptr;
    CharController* playerRacer = nullptr;
    PlayerController* player = nullptr;
    BotManager* bots = nullptr;
};

}  // namespace testing_support
