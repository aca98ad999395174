/*
 * Checks the order in which WorldManager unloads scenes, loads new ones and reports that the
 * environment is ready. Registered builders stand in for scene files, each creating an
 * EnvironmentController marked as start or finish. Scene loads, scene unloads and
 * EnvironmentsReady all write to one journal, so a single comparison fixes their order relative to
 * each other. Loading takes frames, so a test requests a world, calls Settle and only then reads
 * the journal.
 */
#include <gtest/gtest.h>

#include "SceneryFixture.hpp"
#include "engine/render/RenderSettings.hpp"
#include "meta/CupManager.hpp"
#include "meta/WorldManager.hpp"

namespace {

class WorldsTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        for (const char* name : {"BeachStart", "BeachFinish", "JungleStart", "JungleFinish"}) {
            const bool start = std::string(name).ends_with("Start");
            // The flag is captured by value because the builder runs when the scene loads, long
            // after this loop variable is gone.
            E().Scenes().RegisterBuilder(name, [start](engine::Engine& e, engine::Scene&) {
                e.CreateObject("Scenery").AddComponent<EnvironmentController>().isStartEnvironment = start;
            });
        }
        E().Scenes().sceneLoaded.Add(
            [this](engine::Scene& s, engine::LoadSceneMode) { journal.push_back("load:" + s.Name()); });
        E().Scenes().sceneUnloaded.Add([this](engine::Scene& s) { journal.push_back("unload:" + s.Name()); });

        auto config = std::make_shared<WorldConfiguration>();
        beachSky = engine::Material::Create("BeachSky");
        // The worlds differ on purpose: beach has a sky and two scenes, jungle has no sky, and
        // bare has no start scene and shares its finish scene with jungle.
        config->_worldSettings = {{"beach", "", beachSky, nullptr, "BeachStart", "BeachFinish"},
                                  {"jungle", "", nullptr, nullptr, "JungleStart", "JungleFinish"},
                                  {"bare", "", nullptr, nullptr, "", "JungleFinish"}};
        engine::GameObject& obj = E().CreateObject("Worlds");
        obj.SetActive(false);
        worlds = &obj.AddComponent<WorldManager>();
        worlds->_worldConfiguration = config;
        worlds->EnvironmentsReady.Add([this] {
            journal.push_back("ready");
            // Records whether listeners run before IsInitialized turns true. The expected journals
            // show this mark only after the first ready report.
            if (!WorldManager::IsInitialized()) journal.push_back("(not yet initialised)");
        });
        obj.SetActive(true);
    }
    // Runs frames until no load is in flight.
    void Settle() {
        // The limit of 200 frames keeps a load that never ends from hanging the test. The two
        // frames after it let late events reach the journal.
        for (int i = 0; i < 200 && worlds->IsLoading(); ++i) Frames(1);
        Frames(2);
    }
    WorldManager* worlds = nullptr;
    std::shared_ptr<engine::Material> beachSky;
    std::vector<std::string> journal;
};

TEST_F(WorldsTest, FirstLoadBringsBothScenesThenReportsReady) {
    EXPECT_FALSE(WorldManager::IsInitialized());
    worlds->LoadWorldEnvironment("beach");
    Settle();
    EXPECT_EQ(journal, (std::vector<std::string>{"load:BeachStart", "load:BeachFinish", "ready",
                                                 "(not yet initialised)"}));
    EXPECT_TRUE(WorldManager::IsInitialized());
    EXPECT_EQ(E().GetSystem<engine::RenderSettings>().Skybox(), beachSky);
    ASSERT_NE(worlds->Environment(), nullptr);
    EXPECT_NE(worlds->Environment()->StartEnvironment(), nullptr);
    EXPECT_NE(worlds->Environment()->FinishEnvironment(), nullptr);

    journal.clear();
    worlds->LoadWorldEnvironment("beach");  // the same world: its scenes stay
    Settle();
    // Nothing is unloaded or loaded, but ready is still reported, so a caller waiting for it can
    // go on.
    EXPECT_EQ(journal, std::vector<std::string>{"ready"});
}

TEST_F(WorldsTest, ALaterRequestWaitsForTheLoadInFlight) {
    worlds->LoadWorldEnvironment("beach");
    // Requested before any frame has run. The first load is neither dropped nor cut short: beach
    // reports ready before its scenes are unloaded for jungle.
    worlds->LoadWorldEnvironment("jungle");
    Settle();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"load:BeachStart", "load:BeachFinish", "ready",
                                        "(not yet initialised)", "unload:BeachStart", "unload:BeachFinish",
                                        "load:JungleStart", "load:JungleFinish", "ready"}));
    EXPECT_EQ(worlds->Environment()->WorldId(), "jungle");
}

TEST_F(WorldsTest, AnUnknownWorldClearsTheEnvironmentAndTheRaceGoesOn) {
    worlds->LoadWorldEnvironment("beach");
    Settle();
    journal.clear();
    worlds->LoadWorldEnvironment("moon");
    Settle();
    // The old scenes go and ready still arrives although nothing was loaded, so whoever waits for
    // the event is not left hanging.
    EXPECT_EQ(journal, (std::vector<std::string>{"unload:BeachStart", "unload:BeachFinish", "ready"}));
    EXPECT_EQ(worlds->Environment(), nullptr);
    EXPECT_TRUE(LogLines().Contains("World with id moon not found."));

    journal.clear();
    worlds->LoadWorldEnvironment("beach");  // back again: loaded afresh, not taken for the old one
    Settle();
    // There are no unloads because the unknown world left nothing behind. A lone "ready" would
    // mean beach was still taken for the current world.
    EXPECT_EQ(journal, (std::vector<std::string>{"load:BeachStart", "load:BeachFinish", "ready"}));
}

TEST_F(WorldsTest, AnEmptySceneNameIsSkippedBothWays) {
    worlds->LoadWorldEnvironment("bare");
    Settle();
    EXPECT_TRUE(LogLines().Contains("World bare does not have a start scene."));
    worlds->LoadWorldEnvironment("beach");
    Settle();
    // Bare loads only its finish scene, and leaving it unloads only that scene; the empty start
    // name adds no entry in either direction.
    EXPECT_EQ(journal, (std::vector<std::string>{"load:JungleFinish", "ready", "(not yet initialised)",
                                                 "unload:JungleFinish", "load:BeachStart", "load:BeachFinish",
                                                 "ready"}));
}

TEST_F(WorldsTest, EveryCupsWorldIsCheckedAtStart) {
    engine::GameObject& obj = E().CreateObject("Cups");
    obj.SetActive(false);
    auto& cups = obj.AddComponent<CupManager>();
    cups.cupConfiguration = std::make_shared<CupConfiguration>();
    // Beach is among the configured worlds and volcano is not, so one bad cup is enough to make
    // the whole check return false.
    cups.cupConfiguration->_cupSettings = {{"A", "beach", 4}, {"B", "volcano", 4}};
    obj.SetActive(true);
    EXPECT_FALSE(worlds->CheckCupWorlds());
    EXPECT_TRUE(LogLines().Contains("cup B is set in world volcano, which is not configured"));
    // Only the cup at fault is named in the log; the valid one is not mentioned.
    EXPECT_FALSE(LogLines().Contains("cup A"));
}

}  // namespace
