// The race flow in the game's own scenes: one start per built race, one settlement per race,
// and what a win (through the results screen) and a death leave in the saved progress and the
// wallet; the race camera's underwater tint over a whole race played by the scripted runner.
#include <gtest/gtest.h>

#include "app/RaceRunner.hpp"

#include "characters/CameraController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/PlayerLink.hpp"
#include "content/GameScenes.hpp"
#include "economy/CurrencyManager.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "meta/CupManager.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/rules/RaceFlags.hpp"
#include "flow/GameManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"

namespace {

class GameFlow : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(UntilReady());
        game = GameManager::Instance();
        game->RaceEnded.Add([this](const RaceOutcome& o) { outcomes.push_back(o); });
        EventBus::OnStartButton().Add([this] { ++starts; });
    }
    bool UntilReady() { return testing_support::RunUntilRaceReady(E()); }
    // The results screen's Continue (or Retry), tapped as soon as it shows, until the race is settled.
    void ContinueFromResults() {
        for (int i = 0; i < 900 && outcomes.empty(); ++i) {
            Frames(1);
            if (i % 10 == 0) E().GetSystem<engine::EventSystem>().ClickObject("ContinueButton");
        }
    }
    int Coins() { return CurrencyManager::Instance()->GetBalance(CurrencyType::Coins); }

    GameManager* game = nullptr;
    std::vector<RaceOutcome> outcomes;
    int starts = 0;
};

TEST_F(GameFlow, AWinIsSettledOncePaidIntoTheWalletAndAdvancesTheRace) {
    EXPECT_EQ(DataManager::GetRaceSettings().RaceNum, 0);
    const int progress = CupManager::Instance()->CurrentCup()->GetProgress();
    game->GameStartBtn();
    game->GameStartBtn();  // a second tap on the same race starts nothing
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(RaceFlags::Of(E()).GameStarted);
    Frames(30);

    // The finish reported by the player's last tube and the pool trigger, the finish jump, then
    // the pool twice.
    PlayerLink::Of(E()).RaceFinished(false);
    PlayerLink::Of(E()).RaceFinished(true);
    EventBus::OnFinishJumpStart().Invoke();
    game->enteredPool();
    game->enteredPool();
    engine::GameObject* overlay = CameraController::Instance()->WaterOverlay();
    EXPECT_TRUE(overlay->ActiveSelf()) << "the camera under water";
    EXPECT_EQ(DataManager::GetRaceSettings().RaceNum, 1) << "saved at the finish";
    EXPECT_TRUE(outcomes.empty()) << "settled when the results screen pays";
    EXPECT_EQ(CupManager::Instance()->CurrentCup()->GetProgress(), progress)
        << "the cup waits for the way out";
    ContinueFromResults();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].finishPosition, 0);
    EXPECT_GT(outcomes[0].coinsPaid, 0);
    EXPECT_EQ(outcomes[0].walletAfter, Coins());
    EXPECT_EQ(Coins(), outcomes[0].coinsPaid);

    ASSERT_TRUE(UntilReady()) << "the next race is built";
    EXPECT_FALSE(overlay->ActiveSelf()) << "the menu takes the camera out of the water";
    EXPECT_EQ(CupManager::Instance()->CurrentCup()->GetProgress(), progress + 1);
    game->GameStartBtn();
    EXPECT_EQ(starts, 2);
}

TEST_F(GameFlow, ADeathWithoutReviveEndsTheRaceUnpaidAndKeepsTheRaceNumber) {
    game->GameStartBtn();
    Frames(30);
    PlayerLink& link = PlayerLink::Of(E());
    link.DisableTouch();
    link.PreGameOver();
    link.GameOver();
    EXPECT_EQ(game->State(), RaceFlowState::KnockedOut);
    EXPECT_FALSE(RaceFlags::Of(E()).GameStarted);
    // The game-over cue reaches the device through the scene's haptics.
    ASSERT_NE(game->HapticManager(), nullptr);
    const std::vector<platform::Vibration> played = platform::PlatformSystem::Of(E()).vibrator->Played();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().timings, (platform::Timings{0, 40, 20, 40, 20, 80, 20, 20}));
    link.RaceFinished(true);  // a finish report after the death changes nothing
    EXPECT_EQ(game->State(), RaceFlowState::KnockedOut);
    game->DontRevive();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].finishPosition, -1);
    EXPECT_EQ(outcomes[0].coinsPaid, 0);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(DataManager::GetRaceSettings().RaceNum, 0);
    ASSERT_TRUE(UntilReady());
}

TEST_F(GameFlow, ARevivePutsThePlayerBackInTheRunningRace) {
    game->isDevMode = true;  // revives at once, without a video
    game->GameStartBtn();
    Frames(30);
    PlayerLink& link = PlayerLink::Of(E());
    link.PreGameOver();
    link.GameOver();
    game->ReviveRequested();
    EXPECT_EQ(game->State(), RaceFlowState::Racing);
    EXPECT_TRUE(RaceFlags::Of(E()).GameStarted);
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(GameFlow, TheCameraFramesTheMenuThenRidesBehindThePlayerAndShakesAtADeath) {
    CameraController* rig = CameraController::Instance();
    ASSERT_NE(rig, nullptr);
    engine::Camera* main = engine::Camera::Main(E());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main, rig->MainCamera()) << "the race camera is the main camera";
    // The menu's view of the racer, set at the end of the race intro.
    const engine::Vec3 menu = rig->cam->LocalPosition();
    EXPECT_NEAR(menu.y, 4.0f, 1e-3f);
    EXPECT_NEAR(menu.z, -10.0f, 1e-3f);

    game->GameStartBtn();
    Frames(180);
    ASSERT_EQ(game->State(), RaceFlowState::Racing);
    EXPECT_TRUE(rig->FollowRunning());
    EXPECT_NEAR(rig->cam->LocalPosition().z, -6.72f, 1e-3f) << "the play pose";
    CharController* racer = PlayerController::Instance()->characterController.Get();
    ASSERT_NE(racer, nullptr);
    // The player is ahead of the camera, a few metres away, near the middle of the picture.
    const engine::Vec3 body = racer->charRigidContainer->GetTransform().Position();
    const engine::Vec2 screen{540, 960};
    const engine::Vec3 seen = main->WorldToScreenPoint(body, screen);
    EXPECT_GT(seen.z, 3.0f);
    EXPECT_LT(seen.z, 12.0f);
    EXPECT_GT(seen.x, 0.2f * screen.x);
    EXPECT_LT(seen.x, 0.8f * screen.x);
    EXPECT_GT(seen.y, 0.15f * screen.y);
    EXPECT_LT(seen.y, 0.75f * screen.y);
    // Still behind it after more of the race: the rig follows.
    Frames(240);
    const engine::Vec3 later =
        main->WorldToScreenPoint(racer->charRigidContainer->GetTransform().Position(), screen);
    EXPECT_GT(later.z, 3.0f);
    EXPECT_LT(later.z, 12.0f);

    PlayerLink& link = PlayerLink::Of(E());
    link.PreGameOver();
    link.GameOver();
    EXPECT_TRUE(rig->cameraIsShaking) << "a death shakes the camera before the fail pose";
}

TEST_F(GameFlow, AFallAfterTheFinishCompletesTheRaceInsteadOfWaitingForThePool) {
    game->GameStartBtn();
    Frames(30);
    PlayerLink& link = PlayerLink::Of(E());
    link.RaceFinished(true);
    ASSERT_EQ(game->State(), RaceFlowState::Finished);
    EventBus::OnFinishJumpStart().Invoke();
    link.DisableTouch();
    link.PreGameOver();
    link.GameOver();  // the finish jump missed the pool
    EXPECT_EQ(game->State(), RaceFlowState::Completed);
    ContinueFromResults();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_GE(outcomes[0].finishPosition, 0);
    EXPECT_GT(outcomes[0].coinsPaid, 0);
    game->enteredPool();  // a late pool changes nothing
    EXPECT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(UntilReady());
}

TEST_F(GameFlow, TheCameraLooksThroughWaterFromThePlayersDiveIntoThePoolUntilItSurfaces) {
    CameraController* rig = CameraController::Instance();
    engine::GameObject* overlay = rig->WaterOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetTransform().Parent(), rig->cam.Get()) << "it moves with the race camera";
    EXPECT_FALSE(overlay->ActiveSelf());

    // One whole race played as a player plays it, through the pool and the results.
    bool dryBeforePool = true, wetUnderWater = true, inPool = false, surfaced = false;
    app::RaceRunOptions run;
    run.races = 1;
    run.revive = app::ReviveRule::Advert;
    run.reportPath = "/dev/null";
    ASSERT_EQ(app::RunRaces(E(), run,
                            [&] {
                                E().Step();
                                PlayerController* player = PlayerController::Instance();
                                CharController* racer = player ? player->characterController.Get() : nullptr;
                                if (!racer || game->State() == RaceFlowState::Ready) return true;
                                if (!racer->Riding().InPool()) {
                                    dryBeforePool = dryBeforePool && !overlay->ActiveSelf();
                                    return true;
                                }
                                // The splash of the player coming up out of the water.
                                surfaced = racer->charRigidController->PoolWaterExitEffects->ActiveSelf();
                                wetUnderWater = wetUnderWater && overlay->ActiveSelf() == !surfaced;
                                if (!inPool) {
                                    inPool = true;
                                    // In front of the lens, across the middle of the picture.
                                    const engine::Vec3 seen = rig->MainCamera()->WorldToScreenPoint(
                                        overlay->GetTransform().Position(), {540, 960});
                                    EXPECT_GT(seen.z, rig->MainCamera()->NearClipPlane());
                                    EXPECT_NEAR(seen.x, 270, 1);
                                    EXPECT_NEAR(seen.y, 480, 1);
                                }
                                return true;
                            }),
              0);
    ASSERT_TRUE(inPool) << "the player reached the pool";
    EXPECT_TRUE(surfaced);
    EXPECT_TRUE(dryBeforePool);
    EXPECT_TRUE(wetUnderWater);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_GE(outcomes[0].finishPosition, 0);
    ASSERT_TRUE(UntilReady());
    EXPECT_FALSE(overlay->ActiveSelf());
}

}  // namespace
