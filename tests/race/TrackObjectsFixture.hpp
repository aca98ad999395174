#pragma once
// The track fixture with what lies on it: obstacle, pad, gem and glider templates and their
// managers, as the game scene builds them.
#include "TrackFixture.hpp"
#include "content/TrackObjectsContent.hpp"
#include "obstacles/ObstacleTrampManager.hpp"
#include "pickups/RaceGemManager.hpp"

class TrackObjectsTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        objects = content::BuildTrackObjectTemplates(E());
        manager = &content::CreateTrackObjects(E(), objects, gen(), templates.finish.Get());
    }
    ObstacleTrampManager& obstacles() { return *ObstacleTrampManager::Instance(); }
    RaceGemManager& gems() { return *RaceGemManager::Instance(); }

    content::TrackObjectTemplates objects;
    engine::Ref<engine::GameObject> manager;
};
