#pragma once
// A fresh engine with what the worlds and their scenery read when they start: the player's
// preferences, the game services and the feature switches.
#include <memory>

#include "engine/data/Preferences.hpp"
#include "foundation/FakeServices.hpp"
#include "foundation/remote/Features.hpp"
#include "support/EngineFixture.hpp"

class SceneryTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        foundation_test::Install<foundation_test::FakeServices>(E(), &platform::Platform::gameServices);
        E().CreateObject("Preload").AddComponent<Pelmar::Features::FeatureManager>();
        Pelmar::Features::FeatureManager::Initialize([] { return 1; });
    }
};
