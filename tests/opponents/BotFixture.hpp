#pragma once
// A generated track with the race manager, the player's controller and its racer, and the bot
// manager and contact resolution, as the race flow leaves them before the bots are spawned.
#include <set>
#include <string>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/RacerFactory.hpp"
#include "characters/RacerLink.hpp"
#include "content/TrackContent.hpp"
#include "engine/core/Engine.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotControllerV1.hpp"
#include "opponents/BotLogic.hpp"
#include "opponents/BotManager.hpp"
#include "opponents/CharsIteractionManager.hpp"
#include "race/ColorManager.hpp"
#include "race/LirrowSceneManager.hpp"
#include "race/RaceManager.hpp"
#include "race/RaceTrackLink.hpp"
#include "support/EngineFixture.hpp"

class BotTest : public testing_support::EngineTest {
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
        contacts = &E().CreateObject("CharsIteractionManager").AddComponent<CharsIteractionManager>();
    }

    void Build(int raceNum, float length) {
        RaceTrackLink& l = E().GetSystem<RaceTrackLink>();
        l.raceNum = raceNum;
        l.SceneLength = length;
        l.m_GenerateNewScene = true;
        rig.generator->Clear();
        rig.colors->Init();
        rig.generator->Generate();
        E().Step();
    }

    std::size_t CountLines(std::string_view fragment) {
        std::size_t n = 0;
        for (const auto& l : LogLines().Lines()) n += l.text.find(fragment) != std::string::npos;
        return n;
    }

    BotControllerV1& Bot(int i) { return *static_cast<BotControllerV1*>(bots->botControllers.at(i)); }

    content::TrackTemplates templates;
    content::TrackRig rig;
    characters::RacerTemplates racers;
    RaceManager* race = nullptr;
    CharController* playerRacer = nullptr;
    PlayerController* player = nullptr;
    BotManager* bots = nullptr;
    CharsIteractionManager* contacts = nullptr;
};
