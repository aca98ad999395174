// The second-generation bots on the generated track: which bots a race spawns by the served
// switch and the race number, what random actions a bot may draw where it rides, and a bot
// steered by its brain once the race starts.
#include <algorithm>
#include <cmath>

#include "BotFixture.hpp"
#include "content/TrackObjectsContent.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/FakeServices.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/save/DataManager.hpp"
#include "obstacles/ObstacleController.hpp"
#include "obstacles/ObstacleTrampManager.hpp"
#include "opponents/BotControllerV2.hpp"
#include "opponents/BotV2Brain.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/TrackQuery.hpp"

namespace {

class BotV2Test : public BotTest {
protected:
    void SetUp() override {
        BotTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        services =
            foundation_test::Install<foundation_test::FakeServices>(E(), &platform::Platform::gameServices);
        engine::GameObject& preload = E().CreateObject("Preload");
        preload.AddComponent<Pelmar::Features::FeatureManager>();
        loader = &preload.AddComponent<ABTestLoader>();
    }
    // The switch as the game's start-up reads it from the served configuration, and the saved
    // race number the next race is played at.
    void Serve(bool realisticAI, int raceNum) {
        services->served = {{"FeatureConfiguration", {{"RealisticAI", realisticAI}}}};
        loader->LoadRemoteConfigs();
        loader->InitializeFeatures();
        RaceSettings settings = DataManager::GetRaceSettings();
        settings.RaceNum = raceNum;
        DataManager::SetRaceSettings(settings);
    }
    BotControllerV2* V2(int i) { return dynamic_cast<BotControllerV2*>(bots->botControllers.at(i)); }

    foundation_test::FakeServices* services = nullptr;
    ABTestLoader* loader = nullptr;
};

TEST_F(BotV2Test, SpawnedOnlyWithTheSwitchOnFromTheirFirstRace) {
    struct Case {
        bool on;
        int raceNum;
        bool v2;
    };
    // The first race with them is the fourth (race number 3) unless served otherwise.
    for (const Case c :
         {Case{false, 5, false}, Case{true, 2, false}, Case{true, 3, true}, Case{true, 7, true}}) {
        SCOPED_TRACE(std::to_string(c.raceNum) + (c.on ? " on" : " off"));
        Serve(c.on, c.raceNum);
        bots->SpawnBots(3);
        ASSERT_EQ(bots->botControllers.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(V2(i) != nullptr, c.v2);
        EXPECT_EQ(race->botV2IsEnabled, c.v2) << "the standings skip the jumper bot's wait with them";
        if (c.v2) {
            EXPECT_NE(V2(0)->brain, nullptr);
            ASSERT_NE(V2(0)->sensorsManager, nullptr);
        }
        bots->DeleteBots();
        Frames(1);
    }
}

TEST_F(BotV2Test, RandomActionsAreDrawnByWhereTheBotRides) {
    Serve(true, 3);
    Build(3);
    bots->SpawnBots(1);
    bots->InitBots(3);
    BotV2Brain& brain = *V2(0)->brain;
    CharController& racer = *V2(0)->characterController;
    using R = BotV2Brain::RandomActionTypeEnum;
    struct Case {
        float roll;
        R previous;
        std::vector<R> drawn;
    };
    const Case cases[] = {
        {0, R::None, {R::GoLeft, R::GoRight, R::SwingLeftRight, R::SwingRightLeft}},
        {4, R::Center, {R::GoLeft, R::GoRight, R::SwingLeftRight, R::SwingRightLeft}},
        {30, R::None, {R::GoLeft, R::GoRight, R::SwingLeftRight, R::SwingRightLeft, R::Center}},
        {-75, R::None, {R::GoRight, R::SwingLeftRight, R::Center}},
        {10, R::GoLeft, {R::GoRight, R::SwingLeftRight, R::Center}},
        {75, R::None, {R::GoLeft, R::SwingRightLeft, R::Center}},
        {-10, R::SwingLeftRight, {R::GoLeft, R::SwingRightLeft, R::Center}},
    };
    for (const Case& c : cases) {
        racer.SetCurrentRot(c.roll, false);
        EXPECT_EQ(brain.RandomCandidates(c.previous), c.drawn) << "roll " << c.roll;
    }
}

TEST_F(BotV2Test, FromTheRaceStartTheBrainSteersTheBotWithoutEnd) {
    Serve(true, 3);
    Build(3, 2000);
    bots->SpawnForRace(3);
    player->InitPlayer();
    race->Init();
    player->StartPlayer();
    bots->StartBots();
    contacts->StartChecking();
    E().GetSystem<RacerLink>().GameStarted = [] { return true; };
    playerRacer->RaceStarted();
    for (BotController* b : bots->botControllers) b->characterController->RaceStarted();
    EventBus::OnStartButton().Invoke();
    EventBus::OnRaceStart().Invoke();
    std::vector<float> low(bots->botControllers.size(), 1e9f), high(bots->botControllers.size(), -1e9f);
    int resting = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        E().Step();
        for (std::size_t i = 0; i < bots->botControllers.size(); ++i) {
            const float roll = bots->botControllers[i]->characterController->GetCurrentRot();
            low[i] = std::min(low[i], roll);
            high[i] = std::max(high[i], roll);
        }
    }
    for (std::size_t i = 0; i < bots->botControllers.size(); ++i) {
        BotControllerV2* bot = V2(static_cast<int>(i));
        ASSERT_NE(bot, nullptr);
        EXPECT_GT(high[i] - low[i], 10.0f) << bot->nickname << " never steered";
        // Between a jump's air action and the landing a bot rests; on the tube an action runs.
        if (!bot->brain->ActionCo) {
            EXPECT_TRUE(bot->brain->isGlider) << bot->nickname << " stopped acting on the tube";
            ++resting;
        }
        EXPECT_GT(bot->sensorsManager->RaysCast(), 0);
    }
    EXPECT_LT(resting, static_cast<int>(bots->botControllers.size()) / 2);
}

// A wall the bot's rays see ahead sends it to the free side, at the dodge's speed, until it is past
// the rim there; the dodge then ends and the bot stays where it got to.
TEST_F(BotV2Test, AWallSeenAheadIsDodgedToTheFreeSideUpToTheRim) {
    Serve(true, 3);
    const content::TrackObjectTemplates walls = content::BuildTrackObjectTemplates(E());
    struct Case {
        const char* wall;
        engine::GameObject* wallTemplate;
        float roll;  // of the wall and of the bot riding up to it
        BotV2Brain::ActionTypeEnum dodge;
    };
    using A = BotV2Brain::ActionTypeEnum;
    const Case cases[] = {{"left", walls.leftWall.Get(), -45, A::GoRight},
                          {"right", walls.rightWall.Get(), 45, A::GoLeft},
                          {"centre, bot left of it", walls.centreWall.Get(), -3, A::GoLeft}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        bots->DeleteBots();
        Build(3);
        bots->SpawnBots(1);
        bots->InitBots(3);
        BotControllerV2& bot = *V2(0);
        BotV2Brain& brain = *bot.brain;
        CharController& racer = *bot.characterController;
        // A rider that drifts nowhere on its own, always dodges and always stops at the rim.
        brain.settings.RandomSwipingSpeed = {0, 0};
        brain.settings.ChanceToAvoidObstacle = {1, 1};
        brain.settings.ChanceToFlyOnAvoidingObstacle = {0, 0};
        brain.settings.AvoidObstacleSwipingSpeed = {120, 120};
        bot.StartBot();
        racer.RaceStarted();
        EventBus::OnRaceStart().Invoke();
        Frames(5);
        racer.SetCurrentRot(c.roll, false);

        // Laid as the track's obstacle placer lays it, 20 m ahead.
        TrackPoint at;
        ASSERT_TRUE(
            LevelManager::Instance()->Track()->Locate(racer.pathFollower->FollowerDistancePassed + 20, at));
        engine::GameObject& wall = E().Instantiate(*c.wallTemplate);
        wall.SetActive(true);
        engine::Transform& t = wall.GetTransform();
        t.SetPositionAndRotation(at.position, engine::Quaternions::LookRotation(at.forward, at.up));
        const engine::Vec3 euler = t.LocalEulerAngles();
        t.SetLocalEulerAngles({euler.x, euler.y, c.roll});
        t.SetPosition(t.Position() - t.Up() * ObstacleTrampManager::kDropFromCentre);

        bool dodged = false;
        float far = 0;
        for (int frame = 0; frame < 300; ++frame) {
            E().Step();
            dodged = dodged || brain.currentAction == c.dodge;
            const float roll = racer.GetCurrentRot();
            far = c.dodge == A::GoRight ? std::max(far, roll) : std::min(far, roll);
        }
        ASSERT_TRUE(dodged);
        EXPECT_GT(std::fabs(far), BotV2Brain::Edge);
        EXPECT_LT(std::fabs(far), BotV2Brain::Edge + 5) << "went on past the rim";
        EXPECT_NE(brain.currentAction, c.dodge) << "the dodge did not end at the rim";
        E().Destroy(wall);
    }
}

}  // namespace
