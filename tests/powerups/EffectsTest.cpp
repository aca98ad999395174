// What the effects do to the racers: the freeze and the whirlpool hold the bots, the giant grows
// the player, the ducks pick their targets and leave in turn, the sparks strike within reach.
#include <gtest/gtest.h>

#include <algorithm>

#include "PowerupFixture.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/CharacterVisualContainer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/base/EventBus.hpp"
#include "powerups/ElectricPowerupController.hpp"
#include "powerups/ElectricSpark.hpp"
#include "powerups/FreezeController.hpp"
#include "powerups/RocketController.hpp"
#include "powerups/ShieldController.hpp"
#include "race/track/PathFollower.hpp"
#include "flow/GameManager.hpp"

namespace {

bool Frozen(BotController& bot) {
    return static_cast<bool>(bot.freezeSkinCashe);
}

bool Electrified(BotController& bot) {
    return bot.characterController->charRigidController->electricParticle->IsPlaying();
}

}  // namespace

class EffectsTest : public PowerupTest {
protected:
    void SetUp() override {
        PowerupTest::SetUp();
        DataManager::GetRaceSettings().RaceNum = 3;  // boxes are out from this race on
        Build(3);
        PlacePlayer(40);
    }
    // The player takes a box that holds `kind`.
    void Take(PowerUpEnum kind) {
        hub->PowerUpShowConf = {{kind, 1, 1, 1}};
        hub->PowerupTriggered(*playerRacer);
    }
    BotController& Bot(int i) { return *bots->botControllers.at(i); }
};

TEST_F(EffectsTest, TheFreezeHoldsTheBotsOfItsStartForTheFreezeTime) {
    Widget(PowerUpType::Freezer, {{0, 4}}, 0);
    SpawnBotsAt({60, 80});
    Take(PowerUpEnum::Freeze);
    Seconds(2.9f);  // the roulette's cycle first
    EXPECT_FALSE(Frozen(Bot(0)));
    Seconds(0.3f);
    EXPECT_TRUE(Frozen(Bot(0)) && Frozen(Bot(1)));
    EXPECT_TRUE(hub->isFreezed);
    EXPECT_EQ(hub->tally.botsHit, 2);
    Seconds(3.7f);
    EXPECT_TRUE(Frozen(Bot(0)));
    Seconds(0.3f);
    EXPECT_FALSE(Frozen(Bot(0)) || Frozen(Bot(1)));
    EXPECT_FALSE(hub->isFreezed);
}

TEST_F(EffectsTest, ABotsIceIsMadeAsTheRaceIsReadyAndShownOnItsVisualAtEachFreeze) {
    Widget(PowerUpType::Freezer, {{0, 4}}, 0);
    SpawnBotsAt({60});
    EventBus::OnReadyToRace().Invoke();  // the race flow's signal once the race is built
    BotController& bot = Bot(0);
    engine::Transform& visual = bot.characterController->charVisualController->characterVisualContainer->GetTransform();
    const std::size_t skinsBefore = visual.Children().size();
    engine::GameObject* first = nullptr;
    for (int freeze = 0; freeze < 2; ++freeze) {
        SCOPED_TRACE(freeze);
        Take(PowerUpEnum::Freeze);
        Seconds(3.2f);
        ASSERT_TRUE(Frozen(bot));
        engine::GameObject& ice = *bot.freezeSkinCashe;
        if (!first) first = &ice;
        EXPECT_EQ(&ice, first) << "the same ice each freeze, not a new one";
        EXPECT_TRUE(ice.ActiveInHierarchy());
        EXPECT_EQ(ice.GetTransform().Parent(), &visual);
        EXPECT_NEAR(ice.GetTransform().Position().y, visual.Position().y + 0.5f, 1e-3f);
        Seconds(4.1f);
        EXPECT_FALSE(Frozen(bot));
        EXPECT_FALSE(ice.ActiveSelf());
        // Hidden off the visual: the racer's own skins are the visual's only children again.
        EXPECT_EQ(visual.Children().size(), skinsBefore);
        hub->isPowerupCollected = false;  // as the roulette's end frees the next box
    }
}

TEST_F(EffectsTest, AnAbortEndsEveryEffectAtOnceButNotTheHubTimers) {
    Widget(PowerUpType::Freezer, {{0, 4}}, 0);
    SpawnBotsAt({60});
    Take(PowerUpEnum::Freeze);
    Seconds(3.2f);
    ASSERT_TRUE(Frozen(Bot(0)));
    EventBus::OnDie().Invoke();
    EXPECT_FALSE(Frozen(Bot(0)));
    EXPECT_TRUE(hub->isFreezed);
    EXPECT_TRUE(hub->EnabledPowerups.empty());
}

TEST_F(EffectsTest, TheGiantGrowsThePlayerThenShrinksBackAndGoes) {
    Widget(PowerUpType::Giant, {{0, 3}}, 0);
    engine::Transform& body = playerRacer->charRigidController->GetTransform();
    Take(PowerUpEnum::Shield);
    Seconds(3.1f);
    EXPECT_TRUE(hub->isShieldOn);
    Seconds(2.1f);
    EXPECT_NEAR(body.LocalScale().x, 2.0f, 1e-3f);
    ASSERT_EQ(E().FindObjectsOfType<ShieldController>().size(), 1u);
    Seconds(1.0f);  // 3 s of giant time are up: the shrink begins
    EXPECT_FALSE(hub->isShieldOn);
    Seconds(2.2f);
    EXPECT_NEAR(body.LocalScale().x, 1.0f, 1e-3f);
    E().Step();
    EXPECT_TRUE(E().FindObjectsOfType<ShieldController>().empty());
}

TEST_F(EffectsTest, DucksGoToTheNearestBotsAheadAndLeaveInTurn) {
    SpawnBotsAt({30, 120, 70, 40.5f, 95});
    // Bots level with the player (within 1 m) or behind are never targets.
    const auto found = GameManager::FindAvailableEnemies(3, *playerRacer->pathFollower);
    std::vector<int> order;
    for (BotController* b : found) order.push_back(b->botIndex);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(GameManager::FindAvailableEnemies(9, *playerRacer->pathFollower).size(), 3u);

    Widget(PowerUpType::RubberDuck, {{0, 3}}, 0);
    Take(PowerUpEnum::RubberDuck);
    Seconds(3);
    // Shot 0.2 s apart with start delays 0, 0.5 and 1 s: they leave about 0, 0.7 and 1.4 s apart.
    std::vector<float> left(3, -1);
    const float dt = E().GetTime().FixedFrameDelta();
    for (float t = 0; t < 2; t += dt) {
        E().Step();
        auto ducks = E().FindObjectsOfType<RocketController>(true);
        std::sort(ducks.begin(), ducks.end(), [](auto* a, auto* b) { return a->Slot() < b->Slot(); });
        for (std::size_t i = 0; i < ducks.size() && i < 3; ++i)
            if (left[i] < 0 && ducks[i]->isInit) left[i] = t;
    }
    ASSERT_GE(left[0], 0);
    EXPECT_NEAR(left[1] - left[0], 0.7f, 2 * dt);
    EXPECT_NEAR(left[2] - left[0], 1.4f, 2 * dt);
    EXPECT_EQ(playerRacer->powerupTracker.DuckCount, 1);

    // Each duck's follower and hit effect leave it for the scene root; they go with the ducks when
    // the next race is set up, so nothing piles up race after race.
    Seconds(6);
    hub->ResetPowerups();
    E().Step();
    EXPECT_TRUE(E().FindObjectsOfType<RocketController>(true).empty());
    const auto all = E().AllObjects();
    const auto leftBehind = std::count_if(all.begin(), all.end(), [](engine::GameObject* go) {
        return go->GetTransform().Parent() == nullptr && (go->Name() == "Follower" || go->Name() == "HitVFX");
    });
    EXPECT_EQ(leftBehind, 0);
}

TEST_F(EffectsTest, SparksStrikeBotsOnTheWaterWithinReachOfThePlayer) {
    // 5 m ahead on the water; 12 m ahead (beyond the 10 m reach); 5 m ahead but up the wall.
    SpawnBotsAt({45, 52, 46});
    Bot(2).characterController->SetCurrentRot(60, false);
    Take(PowerUpEnum::Electric);
    Seconds(3.5f);
    EXPECT_TRUE(Electrified(Bot(0)));
    EXPECT_FALSE(Electrified(Bot(1)));
    EXPECT_FALSE(Electrified(Bot(2)));
    // Struck once, though it stays between the spark and the player for many steps.
    EXPECT_EQ(hub->tally.botsHit, 1);
    // 4 s with no upgrade; then every struck bot's glow is switched off and the sparks go.
    Seconds(4);
    EXPECT_FALSE(Electrified(Bot(0)));
    E().Step();
    EXPECT_TRUE(E().FindObjectsOfType<ElectricSpark>().empty());
}
