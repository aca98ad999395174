// Spawning, placing and naming the race's bots, and the base bot's land-ahead rule.
#include <gtest/gtest.h>

#include "BotFixture.hpp"
#include "characters/CharPositionIndicatorController.hpp"
#include "characters/TransportBuoy.hpp"
#include "characters/TransportGlider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/profiles/PlayerProfile.hpp"
#include "foundation/profiles/PlayerProfileGenerator.hpp"
#include "opponents/AITransportView.hpp"
#include "opponents/AITrasnportManager.hpp"

TEST_F(BotTest, BotsPerRaceNumberStartAFixedGapApartWithUniqueNames) {
    // With both values at 5 the gap between neighbours is always 5, which makes the offsets
    // predictable: bot 0 starts at 14, bot 2 at 24.
    bots->BotsSpawnOffset = {5, 5};
    for (auto [raceNum, count] : {std::pair{0, 3}, {2, 10}, {3, 20}}) {
        SCOPED_TRACE(raceNum);
        // Clears the previous round's bots, so indices and offsets start from zero again. The
        // first round calls it before this test has spawned any.
        bots->DeleteBots();
        bots->SpawnForRace(raceNum);
        ASSERT_EQ(static_cast<int>(bots->botControllers.size()), count);
        EXPECT_EQ(race->BotCount(), count);
        std::set<std::string> names;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(Bot(i).botIndex, i);
            EXPECT_FLOAT_EQ(Bot(i).spawnOffset, 14.0f + 5.0f * static_cast<float>(i));
            EXPECT_EQ(race->Bot(i), bots->botControllers[i]);
            names.insert(Bot(i).nickname);
        }
        // A set drops duplicates, so its size equals the count only if no two bots share a name.
        EXPECT_EQ(static_cast<int>(names.size()), count);
    }
    bots->DeleteBots();
    EXPECT_TRUE(bots->botControllers.empty());
    // The race holds pointers to the bots, so deleting them must empty its list too.
    EXPECT_EQ(race->BotCount(), 0);
}

TEST_F(BotTest, WithAProfileGeneratorEveryBotShowsOneOfItsProfiles) {
    using Assets::PlayerProfiles::Source::PlayerProfileGenerator;
    // The generator has to exist before the bots are spawned, since they take their profiles from
    // it.
    E().CreateObject("Profiles").AddComponent<PlayerProfileGenerator>();
    bots->SpawnForRace(3);
    ASSERT_EQ(bots->botControllers.size(), 20u);
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Bot(i).GetProfile().size() > 0);
        ASSERT_NE(Bot(i)._profile, nullptr);
        EXPECT_EQ(Bot(i).nickname, Bot(i)._profile->Name);
        // The country is optional and is checked first, because the next line dereferences it.
        ASSERT_TRUE(Bot(i)._profile->Country.has_value());
        EXPECT_EQ(Bot(i).flag, Bot(i)._profile->Country->Flag);
        // The label over the character must show the same name as the bot and its profile.
        EXPECT_EQ(Bot(i).characterController->charPositionIndicatorController->nickname->Text(),
                  Bot(i).nickname);
        names.insert(Bot(i).nickname);
    }
    EXPECT_EQ(names.size(), 20u);
}

TEST_F(BotTest, ShortPoolsAreReusedAndTheAggressiveShareIsClamped) {
    // Two names for five bots forces reuse, yet the five resulting names must still differ from
    // each other.
    bots->FakeNicknames.names = {"Ann", "Bo"};
    // With no flags to draw from, each bot is left with an empty flag.
    bots->Flags = {};
    // A share above the whole is clamped, so all five bots count as aggressive.
    bots->AggressiveBotsPercentage = 3;
    bots->SpawnBots(5);
    bots->InitBots(2);
    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        names.insert(Bot(i).nickname);
        EXPECT_TRUE(Bot(i).flag.empty());
        EXPECT_GE(Bot(i).aggressiveness, 0.5f);  // every bot drew from the aggressive range
    }
    EXPECT_EQ(names.size(), 5u);
    // Each warning is logged once for the whole spawn, not once per bot.
    EXPECT_EQ(CountLines("share 2 names"), 1u);
    EXPECT_EQ(CountLines("clamped"), 1u);
}

TEST_F(BotTest, LandingAheadOfThePlayerHappensOncePerLanding) {
    Build(3, 600);
    bots->SpawnForRace(3);
    player->InitPlayer();
    BotControllerV1& bot = Bot(0);
    CharController& cc = *bot.characterController;
    // Puts the player at 100, so the first call places the bot at 150.
    playerRacer->pathFollower->FollowerDistancePassed = 100;
    const engine::Transform& follower = cc.SplineFollowerGO->GetTransform();
    const engine::Vec3 before = follower.Position();
    bot.LandAheadPlayer();
    EXPECT_TRUE(bot.isLandingAheadPlayer);
    const engine::Vec3 first = follower.Position();
    EXPECT_GT(engine::Vector3f::Distance(first, before), 30.0f);  // moved to 50 m ahead of the player at 100
    // Moving the player to 300 makes a second placement visible: it would put the bot at 350.
    // While the landing flag is set, both this call and the reposition behind the player must
    // leave the follower exactly where it was.
    playerRacer->pathFollower->FollowerDistancePassed = 300;
    bot.LandAheadPlayer();
    bot.RepositionBehindPlayer(5);
    EXPECT_EQ(follower.Position(), first);
    // Landing clears the flag that blocked the two calls above.
    bot.LandedCallback();
    EXPECT_FALSE(bot.isLandingAheadPlayer);
    // Dropped ahead by the rubber band: it lands passive and stays so.
    EXPECT_EQ(bot.botLogic->CurrentBotIteractionType, BotIteractionType::Disabled);
    EXPECT_FALSE(bot.botLogic->isInteractableBot);
}

TEST_F(BotTest, OnlyTheFirstBotOfTheFirstTwoRacesJumpsAndOnlyOnce) {
    for (int raceNum : {0, 1, 2}) {
        SCOPED_TRACE(raceNum);
        bots->DeleteBots();
        bots->SpawnForRace(raceNum);
        // Race numbers 0 and 1 give the jump to bot 0 alone; from race number 2 none of the bots
        // checked has it.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Bot(i).jumperBot, raceNum < 2 && i == 0);
    }
    bots->DeleteBots();
    bots->SpawnForRace(0);
    BotControllerV1& jumper = Bot(0);
    // The jump needs more than 100 passed: exactly 100 does nothing, 101 triggers it.
    jumper.UpdatePassedDistance(100);
    EXPECT_FALSE(jumper.isJumpedAlready);
    jumper.UpdatePassedDistance(101);
    EXPECT_TRUE(jumper.isJumpedAlready);
    EXPECT_TRUE(jumper.characterController->Flight().SelfJump());
    const auto first = jumper.SelfJumpingRoutineC;
    jumper.UpdatePassedDistance(150);
    // A second jump would start a new routine, so an unchanged handle shows that passing 150
    // started none.
    EXPECT_EQ(jumper.SelfJumpingRoutineC, first);
}

TEST_F(BotTest, TheBotsAreEquippedAFrameAfterTheCountdownStarts) {
    engine::GameObject& floatie = E().CreateTemplate("CardFloatie");
    // The template needs a model set, as a card without one would be replaced by a fallback.
    floatie.AddComponent<TransportBuoy>().buoyModel = &floatie.AddComponent<engine::MeshRenderer>();
    engine::GameObject& glider = E().CreateTemplate("CardGlider");
    glider.AddComponent<TransportGlider>().gliderModel = &glider.AddComponent<engine::MeshRenderer>();
    auto& transports = E().CreateObject("AITrasnportManager").AddComponent<AITrasnportManager>();
    // This is the only glider on offer, so the fallback chosen below is known in advance.
    transports.gliderPrefabs.emplace_back(&glider);
    // A bot's floatie card has a model; its glider card has none, so a fallback stands in.
    E().GetSystem<RacerLink>().TransportTemplate = [&](bool isPlayer, bool g) -> engine::GameObject* {
        // Only bots are being equipped, so the player's card must never be asked for.
        EXPECT_FALSE(isPlayer);
        return g ? nullptr : &floatie;
    };
    bots->SpawnForRace(0);
    EventBus::OnCountDownStart().Invoke();
    // Nothing is equipped during the event itself; the work waits for the next frame.
    ASSERT_TRUE(transports.aiOpponents.empty());
    Frames(1);
    // Race number 0 has three bots, and each gets one entry.
    ASSERT_EQ(transports.aiOpponents.size(), 3u);
    for (const auto& skin : transports.aiOpponents) {
        auto* view = skin->GetGameObject().GetComponent<AITransportView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->currentBuoy);
        EXPECT_TRUE(view->currentBuoy->isAi);
        ASSERT_TRUE(view->currentGlider);
        // The clone suffix shows that the bot carries its own copy of the fallback glider and not
        // the shared template.
        EXPECT_EQ(view->currentGlider->GetGameObject().Name(), "CardGlider(Clone)");
    }
}
