// Knock-outs over a slide's rim in the game's own scenes: the player steered past the rim falls
// off the track, dies and is offered the revive; the player knocking a bot out is credited (kill
// count, saved count, coins, the kick counter) and the game-end report carries the race.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/Text.hpp"
#include "foundation/EventBus.hpp"
#include "foundation/PrefsStore.hpp"
#include "foundation/SaveKeys.hpp"
#include "opponents/BotControllerV1.hpp"
#include "opponents/BotManager.hpp"
#include "platform/Platform.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/flow/GameManager.hpp"
#include "race/flow/ScoreManager.hpp"
#include "screens/KillCountPopUp.hpp"
#include "screens/ReviveScreen.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/UIManager.hpp"

namespace {

class KnockoutFlow : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The kick counter is on (a served switch).
        platform::PlatformSettings settings;
        settings.gameServices.remoteConfig = {{"HybridMetaRemoteConfiguration", {{"KillCountEnabled", true}}}};
        platform::PlatformSystem::Install(E(), platform::MakeRecordingPlatform(settings));
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        game = GameManager::Instance();
        EventBus::OnDie().Add([this] { ++deaths; });
        bool started = false;
        EventBus::OnRaceStart().Add([&] { started = true; });
        game->GameStartBtn();
        // Past the countdown, and a second into the race.
        for (int i = 0; i < 600 && !started; ++i) Frames(1);
        ASSERT_TRUE(started);
        Frames(60);
        ASSERT_EQ(game->State(), RaceFlowState::Racing);
        player = PlayerController::Instance()->characterController.Get();
        ASSERT_NE(player, nullptr);
    }

    // A finger put down on the open track and dragged `pixels` to the right in every frame while
    // `more` holds; it stays down, still, afterwards.
    template <class More>
    void Drag(float pixels, More more, int maxFrames = 240) {
        engine::Input& input = E().GetInput();
        engine::Vec2 at{input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.3f};
        input.TouchDown(0, at);
        Frames(1);
        for (int f = 0; f < maxFrames && more(); ++f) {
            at.x += pixels;
            input.TouchMove(0, at);
            Frames(1);
        }
    }
    void Lift() {
        engine::Input& input = E().GetInput();
        input.TouchUp(0, {input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.3f});
    }
    // Frames until the revive offer is up and open, or `maxFrames`.
    bool UntilReviveOffer(int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            auto* ui = Pelmar::UISystem::UIManager::Instance();
            auto* revive = ui ? dynamic_cast<ReviveScreen*>(ui->CurrentScreen()) : nullptr;
            if (game->State() == RaceFlowState::KnockedOut && revive && revive->IsOpen()) return true;
        }
        return false;
    }

    // The properties of the last game-end report.
    nlohmann::ordered_json LastGameEnd() {
        nlohmann::ordered_json last;
        for (const auto& line : platform::PlatformSystem::Of(E()).gameServices->Journal())
            if (line.value("event", "") == "game_finished") last = line;
        return last;
    }

    GameManager* game = nullptr;
    CharController* player = nullptr;
    int deaths = 0;
};

TEST_F(KnockoutFlow, ThePlayerSteeredPastTheRimLeavesTheTubeFallsAndIsOfferedTheRevive) {
    bool knockedOutByABot = false;
    EventBus::OnCharacterKill().Add([&](int, CharController*, CharController* dead) {
        knockedOutByABot |= dead == player;
    });
    Drag(14, [&] { return player->characterStatus() == CharacterStatus::OnTube; });
    // Its own exit over the rim.
    EXPECT_EQ(player->characterStatus(), CharacterStatus::ControlJumped);
    EXPECT_GT(std::fabs(player->GetCurrentRot()), 110);
    Lift();
    EXPECT_EQ(deaths, 0) << "still in the air";
    ASSERT_TRUE(UntilReviveOffer());
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(knockedOutByABot);
}

TEST_F(KnockoutFlow, APlayerWhoKnocksABotOutIsCreditedAndTheGameEndReportCarriesTheRace) {
    // A bot holding the upper wall level with the player (its steering taken over: holding a
    // roll is what its brain asks of the racer); the player sweeps up the wall into it.
    auto* bot = static_cast<BotControllerV1*>(BotManager::Instance()->botControllers.at(1));
    CharController& racer = *bot->characterController;
    bot->StopControl();
    racer.SetFollowOffset(player->pathFollower->FollowerDistancePassed);
    std::vector<CharController*> killed;
    EventBus::OnPlayerKill().Add([&](int, CharController* dead) { killed.push_back(dead); });
    const int savedBefore = foundation::PrefsStore().GetInt(SaveKeys::KillCount.name, 0);
    Drag(12, [&] {
        if (racer.characterIteractionStatus() == CharIteractionStatus::Normal) {
            racer.ControlCharacter(100, 0, false, 0);
            racer.CopySpeed(*player);
        }
        return killed.empty() && player->characterStatus() == CharacterStatus::OnTube &&
               player->GetCurrentRot() < 100;
    });
    ASSERT_EQ(killed, std::vector<CharController*>{&racer});
    EXPECT_EQ(player->KilledAmount, 1);
    EXPECT_EQ(racer.characterStatus(), CharacterStatus::BumpedJump);
    EXPECT_EQ(foundation::PrefsStore().GetInt(SaveKeys::KillCount.name, 0), savedBefore + 1);
    ScoreManager* score = ScoreManager::Instance();
    EXPECT_EQ(score->CurrentGameBonusCoins_KillCoin(), score->m_KillCoin);
    Frames(30);
    const KillCountPopUp* counter = E().FindObjectOfType<KillCountPopUp>();
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(counter->killCountText);
    EXPECT_EQ(counter->killCountText->GetText(), "1");

    // Then over the rim itself: the race's end is reported with what the race held.
    Drag(14, [&] { return player->characterStatus() == CharacterStatus::OnTube; });
    Lift();
    ASSERT_TRUE(UntilReviveOffer());
    const nlohmann::ordered_json end = LastGameEnd();
    ASSERT_FALSE(end.is_null());
    EXPECT_FALSE(end["levelComplete"].get<bool>());
    const auto& p = end["properties"];
    EXPECT_EQ(p["kills"], 1);
    EXPECT_EQ(p["free_jumps"], 1);
    EXPECT_GE(p["score"].get<double>(), score->m_KillCoin);
    EXPECT_GT(p["completion_percentage"].get<double>(), 0);
    EXPECT_LT(p["completion_percentage"].get<double>(), 1);
    EXPECT_GT(p["time_on_tube"].get<double>(), 0) << "the counter of the time off the tube";
}

}  // namespace
