// Knock-outs over a slide's rim in the game's own scenes: the player steered past the rim falls
// off the track, dies and is offered the revive; the player knocking a bot out is credited (kill
// count, saved count with the race's end, coins, the kick counter) and the game-end report carries
// the race; a bot pushing into the player high on the wall puts it over the rim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "opponents/BotControllerV1.hpp"
#include "opponents/BotManager.hpp"
#include "platform/Platform.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"
#include "flow/ScoreManager.hpp"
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

    // Revived, it rides on from the bottom of the tube (put back at the roll it left with, its
    // first step would find no wall and throw it out again).
    bool revived = false;
    EventBus::OnRevive().Add([&] { revived = true; });
    ASSERT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("ReviveButton"));
    for (int i = 0; i < 600 && !revived; ++i) Frames(1);
    ASSERT_TRUE(revived);
    Frames(120);
    EXPECT_EQ(player->characterStatus(), CharacterStatus::OnTube);
    EXPECT_EQ(deaths, 1);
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
    EXPECT_EQ(player->Contacts().Kills(), 1);
    EXPECT_EQ(racer.characterStatus(), CharacterStatus::BumpedJump);
    EXPECT_EQ(foundation::PrefsStore().GetInt(SaveKeys::KillCount.name, 0), savedBefore)
        << "a race under way has not counted yet: its kills are saved with its end";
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

    // Leaving the race at the revive offer ends it: its kill is saved then.
    ASSERT_TRUE(E().GetSystem<engine::EventSystem>().ClickObject("RestartButton"));
    Frames(2);
    EXPECT_EQ(foundation::PrefsStore().GetInt(SaveKeys::KillCount.name, 0), savedBefore + 1);
}

TEST_F(KnockoutFlow, APlayerPushedOverTheRimByABotIsKnockedOutAndOfferedTheRevive) {
    // The player high on the wall, level with a bot that sweeps up the wall into it: moving
    // sideways, the bot wins the contact and the two part, the player over the rim.
    Drag(10, [&] { return player->GetCurrentRot() < 112; });
    ASSERT_EQ(player->characterStatus(), CharacterStatus::OnTube);
    auto* bot = static_cast<BotControllerV1*>(BotManager::Instance()->botControllers.at(1));
    CharController& racer = *bot->characterController;
    ASSERT_EQ(racer.characterStatus(), CharacterStatus::OnTube);
    // Its steering taken over: the sweep is what its brain would ask of the racer.
    bot->StopControl();
    racer.SetFollowOffset(player->pathFollower->FollowerDistancePassed);
    racer.ControlCharacter(40, 0, false, 0);
    float leftAt = -1;
    EventBus::OnCharacterStatusChange().Add([&](CharController* c, CharacterStatus old, CharacterStatus) {
        if (c == player && old == CharacterStatus::OnTube) leftAt = E().GetTime().GameTime();
    });
    for (int f = 0; f < 120 && leftAt < 0; ++f) {
        racer.CopySpeed(*player);
        racer.ControlCharacter(std::min(racer.GetCurrentRot() + 3, 100.0f), 0, false, 0);
        Frames(1);
    }
    // Out of the tube a moment after the bot's push, the bot recorded as the one that pushed it.
    ASSERT_GE(leftAt, 0);
    EXPECT_EQ(player->Contacts().Bumper(), &racer);
    EXPECT_LT(leftAt - player->Contacts().LastBumpedTime(), 1.0f);
    EXPECT_GT(std::fabs(player->GetCurrentRot()), 120);
    Lift();
    ASSERT_TRUE(UntilReviveOffer());
    EXPECT_EQ(deaths, 1);
}

}  // namespace

// Racers do not ride through one another: a bot put where the player rides, level with it or
// just behind or ahead, at the player's speed and steered to the player's roll, is parted from
// it round the tube within a few steps and kept apart.
TEST_F(KnockoutFlow, RacersThatMeetOnTheTubePartInsteadOfRidingThroughEachOther) {
    auto* bot = static_cast<BotControllerV1*>(BotManager::Instance()->botControllers.at(1));
    CharController& racer = *bot->characterController;
    bot->StopControl();
    auto centre = [](const CharController& c) {
        const CharRigidController& rigid = *c.charRigidController;
        const engine::SphereCollider* sphere = rigid.sphereCollider.Get();
        return sphere ? rigid.GetTransform().TransformPoint(sphere->Center()) : rigid.GetTransform().Position();
    };
    const float reach = player->charRigidController->GetCharRadius() + racer.charRigidController->GetCharRadius();
    for (float along : {0.0f, -0.3f, 0.3f}) {
        SCOPED_TRACE("the bot " + std::to_string(along) + " m along from the player");
        ASSERT_EQ(player->characterStatus(), CharacterStatus::OnTube);
        ASSERT_EQ(racer.characterStatus(), CharacterStatus::OnTube);
        racer.SetFollowOffset(player->pathFollower->FollowerDistancePassed + along);
        racer.ControlCharacter(player->GetCurrentRot(), 0, false, 0);
        int overlapped = 0;
        for (int f = 0; f < 90; ++f) {
            racer.CopySpeed(*player);
            Frames(1);
            const float apart = engine::Vector3f::Distance(centre(racer), centre(*player));
            if (f >= 15) overlapped += apart < reach * 0.9f;
        }
        EXPECT_EQ(overlapped, 0) << "frames the two overlapped after the first quarter second";
        // Clear of each other again before the next meeting.
        racer.SetFollowOffset(player->pathFollower->FollowerDistancePassed + 20);
        Frames(30);
    }
}

// The first race's jumper bot leaves its tube by itself once, past 100 m, and that ends the
// race's speed lock (until then every bot rides at the player's speed and the race cannot be
// won).
TEST_F(KnockoutFlow, TheFirstRacesJumperBotLeavesItsTubeOncePastAHundredMetres) {
    RaceManager* race = RaceManager::Instance();
    ASSERT_EQ(race->m_RaceNum(), 0);
    auto* jumper = static_cast<BotControllerV1*>(BotManager::Instance()->botControllers.at(0));
    ASSERT_TRUE(jumper->jumperBot);
    CharController& racer = *jumper->characterController;
    int exits = 0;
    float leftAt = -1;
    EventBus::OnCharacterStatusChange().Add([&](CharController* c, CharacterStatus old, CharacterStatus now) {
        if (c != &racer || old != CharacterStatus::OnTube || now != CharacterStatus::ControlJumped) return;
        ++exits;
        if (leftAt < 0) leftAt = racer.pathFollower->FollowerDistancePassed;
    });
    for (int f = 0; f < 60 * 30 && !race->m_IsJumperBotJumped; ++f) Frames(1);
    ASSERT_TRUE(race->m_IsJumperBotJumped);
    EXPECT_EQ(exits, 1);
    // It rolls back to the bottom, waits and steers up the wall: a second and a half later.
    EXPECT_GT(leftAt, 100);
    EXPECT_LT(leftAt, 125);
    // Afterwards it rides on with the others, and jumps no more by itself.
    for (int f = 0; f < 60 * 10; ++f) Frames(1);
    EXPECT_EQ(exits, 1);
}
