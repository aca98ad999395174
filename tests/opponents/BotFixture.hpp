#pragma once
// The shared race set-up plus contact resolution between racers, before the bots are spawned.
#include <set>
#include <string>

#include "characters/RacerLink.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotControllerV1.hpp"
#include "opponents/BotLogic.hpp"
#include "opponents/CharsIteractionManager.hpp"
#include "support/RaceSetupFixture.hpp"

class BotTest : public testing_support::RaceSetupTest {
protected:
    void SetUp() override {
        RaceSetupTest::SetUp();
        contacts = &E().CreateObject("CharsIteractionManager").AddComponent<CharsIteractionManager>();
    }

    BotControllerV1& Bot(int i) { return *static_cast<BotControllerV1*>(bots->botControllers.at(i)); }

    CharsIteractionManager* contacts = nullptr;
};
