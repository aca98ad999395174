// What the effects do to the racers: the freeze and the whirlpool hold the bots, the giant grows
// the player, the ducks pick their targets and leave in turn, the sparks strike within reach.
// Each effect's object comes from the race's pools, made as the race is ready: a second use in
// the race takes the same copy, and it must act as the first did.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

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
    // The race flow's calls once the racers exist: the generator makes the race's pools (the
    // hub's effect pools with them), then the race is ready.
    void MakeRaceReady() {
        rig.generator->OnRaceStart(3);
        EventBus::OnReadyToRace().Invoke();
    }
    // The roulette's end frees the next box.
    void FreeNextBox() { hub->isPowerupCollected = false; }
    template <class T>
    std::size_t Copies() {
        return E().FindObjectsOfType<T>(true).size();
    }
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
    MakeRaceReady();
    const std::size_t effects = Copies<FreezeController>();
    ASSERT_GE(effects, 1u);
    FreezeController* firstEffect = nullptr;
    BotController& bot = Bot(0);
    engine::Transform& visual = bot.characterController->charVisualController->characterVisualContainer->GetTransform();
    const std::size_t skinsBefore = visual.Children().size();
    engine::GameObject* first = nullptr;
    for (int freeze = 0; freeze < 2; ++freeze) {
        SCOPED_TRACE(freeze);
        Take(PowerUpEnum::Freeze);
        Seconds(3.2f);
        ASSERT_TRUE(Frozen(bot));
        const auto live = E().FindObjectsOfType<FreezeController>();
        ASSERT_EQ(live.size(), 1u);
        if (!firstEffect) firstEffect = live[0];
        EXPECT_EQ(live[0], firstEffect) << "the pool's freeze is taken again";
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
        // The freeze's time is up: its object is back in the pool.
        EXPECT_FALSE(firstEffect->GetGameObject().ActiveSelf());
        FreeNextBox();
    }
    EXPECT_EQ(Copies<FreezeController>(), effects) << "no effect was made mid-race";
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

TEST_F(EffectsTest, TheGiantGrowsThePlayerThenShrinksBackAndGoesEachTimeItIsTaken) {
    Widget(PowerUpType::Giant, {{0, 3}}, 0);
    MakeRaceReady();
    const std::size_t made = Copies<ShieldController>();
    engine::Transform& body = playerRacer->charRigidController->GetTransform();
    ShieldController* first = nullptr;
    // The second giant is the first one's copy taken again: it must time its giant spell and
    // shrink back as the first did, not stay a giant.
    for (int giant = 0; giant < 2; ++giant) {
        SCOPED_TRACE(giant);
        Take(PowerUpEnum::Shield);
        Seconds(3.1f);
        EXPECT_TRUE(hub->isShieldOn);
        Seconds(2.1f);
        EXPECT_NEAR(body.LocalScale().x, 2.0f, 1e-3f);
        const auto live = E().FindObjectsOfType<ShieldController>();
        ASSERT_EQ(live.size(), 1u);
        if (!first) first = live[0];
        EXPECT_EQ(live[0], first);
        Seconds(1.0f);  // 3 s of giant time are up: the shrink begins
        EXPECT_FALSE(hub->isShieldOn);
        Seconds(2.2f);
        EXPECT_NEAR(body.LocalScale().x, 1.0f, 1e-3f);
        E().Step();
        EXPECT_TRUE(E().FindObjectsOfType<ShieldController>().empty());
        FreeNextBox();
    }
    EXPECT_EQ(Copies<ShieldController>(), made);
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
    MakeRaceReady();
    const std::size_t made = Copies<RocketController>();
    ASSERT_GE(made, 3u);
    auto atRoot = [&](std::string_view part) {
        const auto all = E().AllObjects();
        return std::count_if(all.begin(), all.end(), [part](engine::GameObject* go) {
            return go->GetTransform().Parent() == nullptr && go->Name() == part;
        });
    };
    std::set<RocketController*> firstVolley;
    // The second volley takes the first one's ducks again: each must wait, leave and run as a
    // new duck does.
    for (int volley = 0; volley < 2; ++volley) {
        SCOPED_TRACE(volley);
        Take(PowerUpEnum::RubberDuck);
        Seconds(3);
        // Shot 0.2 s apart with start delays 0, 0.5 and 1 s: they leave about 0, 0.7 and 1.4 s apart.
        // A duck's life is told by its handle: a copy put back and taken again is a new life.
        std::vector<engine::Ref<RocketController>> lives;
        std::vector<float> times;
        std::set<RocketController*> flying;
        const float dt = E().GetTime().FixedFrameDelta();
        for (float t = 0; t < 2; t += dt) {
            E().Step();
            for (RocketController* duck : E().FindObjectsOfType<RocketController>()) {
                const engine::Ref<RocketController> life(duck);
                if (!duck->isInit || std::find(lives.begin(), lives.end(), life) != lives.end())
                    continue;
                lives.push_back(life);
                times.push_back(t);
                flying.insert(duck);
            }
        }
        ASSERT_EQ(times.size(), 3u);
        EXPECT_NEAR(times[1] - times[0], 0.7f, 2 * dt);
        EXPECT_NEAR(times[2] - times[0], 1.4f, 2 * dt);
        EXPECT_EQ(playerRacer->powerupTracker.DuckCount, volley + 1);
        if (firstVolley.empty()) firstVolley = flying;
        EXPECT_EQ(flying, firstVolley) << "the pool's ducks are taken again";
        // Every duck ends within its life and goes back, its follower under it again.
        Seconds(6);
        EXPECT_TRUE(E().FindObjectsOfType<RocketController>().empty());
        EXPECT_EQ(atRoot("Follower"), 0);
        FreeNextBox();
    }
    EXPECT_EQ(Copies<RocketController>(), made) << "no duck was made mid-race";

    // A hit effect stays where its duck left it until the duck is taken again; clearing the
    // track puts it back, so nothing piles up race after race.
    hub->ResetPowerups();
    E().Step();
    EXPECT_EQ(atRoot("Follower") + atRoot("HitVFX"), 0);
}

TEST_F(EffectsTest, SparksStrikeBotsOnTheWaterWithinReachOfThePlayer) {
    // 5 m ahead on the water; 12 m ahead (beyond the 10 m reach); 5 m ahead but up the wall.
    SpawnBotsAt({45, 52, 46});
    Bot(2).characterController->SetCurrentRot(60, false);
    MakeRaceReady();
    const std::size_t made = Copies<ElectricSpark>() + Copies<ElectricPowerupController>();
    // The second time the effect and its sparks are the first ones' copies taken again: they must
    // strike afresh, as new ones do.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The first strike knocked the bot up the wall: it is put back on the water, 5 m ahead.
        if (round > 0) Bot(0).characterController->SetCurrentRot(0, false);
        ASSERT_TRUE(Bot(0).characterController->IsOnWater());
        Take(PowerUpEnum::Electric);
        Seconds(3.5f);
        EXPECT_TRUE(Electrified(Bot(0)));
        EXPECT_FALSE(Electrified(Bot(1)));
        EXPECT_FALSE(Electrified(Bot(2)));
        // Struck once, though it stays between the spark and the player for many steps.
        EXPECT_EQ(hub->tally.botsHit, round + 1);
        // 4 s with no upgrade; then every struck bot's glow is switched off and the sparks go.
        Seconds(4);
        EXPECT_FALSE(Electrified(Bot(0)));
        E().Step();
        EXPECT_TRUE(E().FindObjectsOfType<ElectricSpark>().empty());
        EXPECT_TRUE(E().FindObjectsOfType<ElectricPowerupController>().empty());
        FreeNextBox();
    }
    EXPECT_EQ(Copies<ElectricSpark>() + Copies<ElectricPowerupController>(), made);
}
