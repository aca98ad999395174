// Death, revive, leaving, finish, pool and the level end of a race.
#include <cmath>

#include "characters/CameraController.hpp"
#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/RacerFeedback.hpp"
#include "economy/CurrencyManager.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "race/track/LevelManager.hpp"
#include "race/rules/RaceFlags.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/input/TouchManager.hpp"
#include "flow/GameManager.hpp"
#include "flow/RaceScreensLink.hpp"
#include "flow/ScoreManager.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/UIManager.hpp"

void GameManager::DisableTouch() {
    if (TouchManager* touch = TouchManager::Instance()) touch->SetTouchActive(false);
}

// Takes the racer's progress at this moment, cut to a whole number (73.9 becomes 73), or 0 when
// there is no player or racer. GameOver() does not call this, so a path that ends there and needs
// GameOverPercent has to call it first.
void GameManager::PreGameOver() {
    PlayerController* player = PlayerController::Instance();
    CharController* racer = player ? player->characterController.Get() : nullptr;
    GameOverPercent = racer ? static_cast<int>(GetPlayerProgressPercent(*racer)) : 0;
    RaceFlags::Of(GetEngine()).GameStarted = false;
}

// Handles a fall according to the state. While Racing it moves to KnockedOut and offers a revive,
// after which ReviveRequested(), DoRevive() or DontRevive() carries on. Once the race is
// KnockedOut, Completed or being built, a further call does nothing, so one death is announced and
// counted once.
void GameManager::GameOver() {
    // Past the finish line the place is settled: a fall that misses the pool completes the race
    // instead of leaving it waiting for a pool it will never reach.
    if (m_State == RaceFlowState::Finished) {
        GameCompleted();
        return;
    }
    if (m_State != RaceFlowState::Racing) return;
    // The state changes before any event or screen runs. A listener that calls back into
    // GameOver() is then turned away, while the revive methods, which require KnockedOut, already
    // accept an answer.
    m_State = RaceFlowState::KnockedOut;
    EventBus::OnDie().Invoke();
    racer_feedback::SfxOnEffectsSource(SFXAudioType::fallOnGround);
    // The revive offer: its screen answers with ReviveRequested or the restart. The race's gem
    // stops with the race.
    const bool offered = OpenRaceScreen(RaceScreensLink::Of(GetEngine()).OpenRevive, "revive");
    if (Haptic::HapticManager* haptics = HapticManager()) haptics->ApplyHaptic(Haptic::HapticEvent::GameOver);
    RaceTrackLink& track = GetEngine().GetSystem<RaceTrackLink>();
    if (track.DestroyCurrentGem) track.DestroyCurrentGem();
    if (RaceManager* race = RaceManager::Instance()) {
        race->UpdateLast10Plays(false, true);
        race->StopRaceManager();
    }
    AnalyticsController::GameEnd(false);
    EventBus::OnReviveRVShow().Invoke();
    if (CameraController* camera = CameraController::Instance()) camera->GameOverCamera();
    // The shark start counts for one race; EnableSharkMode() sets the flag again for another.
    SharkUsed = false;
    // Nobody can answer an offer that is not on screen.
    if (!offered) DontRevive();
}

// Only asks for the revive. The answer arrives later in ReviveVideoCallback(), and DoRevive() and
// DontRevive() check the state again, since the race may have been left in the meantime. Dev mode
// revives at once, without payment.
void GameManager::ReviveRequested() {
    if (m_State != RaceFlowState::KnockedOut) return;
    if (isDevMode) {
        DoRevive();
        return;
    }
    SkipItsManager* skipIts = SkipItsManager::Instance();
    // With no way to pay for the revive the offer counts as declined, so the race is settled
    // instead of staying KnockedOut.
    if (!skipIts) {
        DontRevive();
        return;
    }
    skipIts->ShowRewardedVideoOrConsumeSkipIts([this](bool success) { ReviveVideoCallback(success); },
                                               "revive", nullptr);
}

// Puts a knocked-out race back to Racing. GameOver() does not touch m_RaceSettled on the way to
// KnockedOut, so a revived race can still finish through RaceFinished().
void GameManager::DoRevive() {
    if (m_State != RaceFlowState::KnockedOut) return;
    if (CameraController* camera = CameraController::Instance()) {
        camera->Stop();
        camera->ResetCamera();
    }
    if (TouchManager* touch = TouchManager::Instance()) touch->SetTouchActive(true);
    if (auto* bar = Pelmar::UISystem::Navigation::NavigationBar::Instance()) bar->Hide(true, false);
    // The old screens are cleaned away before the in-race one opens; in the reverse order the
    // cleaning could take the new screen with it.
    if (auto* ui = Pelmar::UISystem::UIManager::Instance()) ui->Clean();
    OpenRaceScreen(RaceScreensLink::Of(GetEngine()).OpenInGame, "in-race");
    racer_feedback::SfxOnEffectsSource(SFXAudioType::revive);
    RaceFlags::Of(GetEngine()).GameStarted = true;
    // Racing is set before ReviveScene(), so a fall or finish reported from then on passes the
    // guards of GameOver() and RaceFinished().
    m_State = RaceFlowState::Racing;
    if (CameraController* camera = CameraController::Instance()) camera->ResetRotation(false);
    if (RaceManager* race = RaceManager::Instance()) race->ReviveScene();
}

namespace {
// True (and the normal race is on its way back) in a custom mode.
bool LeaveCustomMode() {
    LevelManager* levels = LevelManager::Instance();
    // A missing level manager counts as the normal race, so the callers go on to open the menu
    // themselves.
    if (!levels || levels->Mode == LevelMode::Normal) return false;
    levels->SwitchToNormal();
    return true;
}
}  // namespace

// Declines the revive and settles the race as lost. The 0 and -1 never reach the outcome, because
// SettleLevelEnd() copies its arguments only in the Completed state.
void GameManager::DontRevive() {
    if (m_State != RaceFlowState::KnockedOut) return;
    SettleLevelEnd(0, -1);
    if (!LeaveCustomMode()) OpenMenu();
}

// Leaves the race from whatever state it is in, unlike the guarded methods around it. A Completed
// race is not settled here: that is left to LevelEndPaid(), which knows the place and the coins.
void GameManager::OnExitFromFailureClick() {
    if (LevelManager* levels = LevelManager::Instance()) levels->SetLevelLoaded(false);
    EventBus::OnBackButtonClicked().Invoke();
    RaceFlags::Of(GetEngine()).GameStarted = false;
    RaceTrackLink& track = GetEngine().GetSystem<RaceTrackLink>();
    if (track.DestroyCurrentGem) track.DestroyCurrentGem();
    if (CameraController* camera = CameraController::Instance()) {
        camera->Stop();
        camera->ResetCamera();
    }
    if (RaceManager* race = RaceManager::Instance()) race->StopRaceManager();
    // A race left unfinished is reported as given up.
    if (!m_LevelEndSettled && (m_State == RaceFlowState::KnockedOut || m_State == RaceFlowState::Racing))
        SettleLevelEnd(0, -1);
    if (!LeaveCustomMode()) OpenMenu();
}

void GameManager::OnNextLevelBtnClick() {
    EventBus::OnNextLevel().Invoke();
    OnExitFromFailureClick();
}

// Fixes the result at the finish line but does not end the level. The state waits in Finished
// until enteredPool() or a fall through GameOver() calls GameCompleted().
void GameManager::RaceFinished(bool isRaceFinishedWithTrigger) {
    if (m_RaceSettled || m_State != RaceFlowState::Racing) return;  // a race is settled once
    m_RaceSettled = true;
    m_State = RaceFlowState::Finished;
    RaceManager* race = RaceManager::Instance();
    LevelManager* levels = LevelManager::Instance();
    // A custom mode has no ranking to settle, so finishing it just stops the race manager.
    if (levels && levels->Mode != LevelMode::Normal) {
        if (race) race->StopRaceManager();
        return;
    }
    if (race) {
        // The finish is registered before the manager stops and before the position is read below
        // for the sound.
        race->RaceFinished(isRaceFinishedWithTrigger, false);
        race->StopRaceManager();
    }
    AnalyticsController::GameEnd(true);
    // The first two places win the race (they move the race number on): the win sound.
    const int position = race ? race->GetPlayerPosInRace() : 0;
    racer_feedback::Effect(
        [position](SoundEffect& sound) { position <= 1 ? sound.Play_Win() : sound.Play_Lose(); });
    RaceTrackLink& track = GetEngine().GetSystem<RaceTrackLink>();
    if (track.DestroyCurrentGem) track.DestroyCurrentGem();
    SharkUsed = false;
}

// Ends a race on the spot with no revive offer: touch off, progress noted, racer stopped, then the
// completion event.
void GameManager::CustomGameOver() {
    if (m_State != RaceFlowState::Racing) return;
    DisableTouch();
    PreGameOver();
    if (RaceManager* race = RaceManager::Instance()) {
        race->UpdateLast10Plays(false, true);
        race->StopRaceManager();
    }
    if (PlayerController* player = PlayerController::Instance())
        if (CharController* racer = player->characterController.Get()) {
            racer->pathFollower->StopFollow();
            if (CharRigidController* body = racer->charRigidController.Get()) body->Stop();
        }
    if (Haptic::HapticManager* haptics = HapticManager()) haptics->ApplyHaptic(Haptic::HapticEvent::GameOver);
    SharkUsed = false;
    m_State = RaceFlowState::Finished;
    // Set before the event goes out, so a late finish trigger is refused by RaceFinished().
    m_RaceSettled = true;
    EventBus::OnGameCompleted().Invoke();
}

// The overlay follows the water in every state, but GameCompleted() acts only after the finish, so
// entering the pool earlier or a second time changes nothing else.
void GameManager::enteredPool() {
    SetWaterOverlay(true);
    GameCompleted();
}

void GameManager::exitedPool() {
    SetWaterOverlay(false);
}

void GameManager::SetWaterOverlay(bool isActive) {
    CameraController* camera = CameraController::Instance();
    if (engine::GameObject* overlay = camera ? camera->WaterOverlay() : nullptr) overlay->SetActive(isActive);
}

void GameManager::GameCompleted() {
    if (m_State != RaceFlowState::Finished) return;
    // Completed is set before the event because LevelEndPaid() requires it; a listener that pays
    // at once would otherwise be ignored.
    m_State = RaceFlowState::Completed;
    // The level-end manager takes the race from here: results, payment, progress, the menu.
    EventBus::OnGameCompleted().Invoke();
    RaceFlags::Of(GetEngine()).GameStarted = false;
}

// The two methods take their arguments in opposite order, place first here and coins first in
// SettleLevelEnd(). Both are int, so the compiler would not notice a swap.
void GameManager::LevelEndPaid(int finishPosition, int coinsPaid) {
    if (m_State != RaceFlowState::Completed) return;
    SettleLevelEnd(coinsPaid, finishPosition);
}

// Builds and publishes the race's outcome once, whether it was paid, declined or given up. The
// flag is raised first, so a RaceEnded listener that leads back here cannot settle the race again.
void GameManager::SettleLevelEnd(int coinsPaid, int finishPosition) {
    if (m_LevelEndSettled) return;
    m_LevelEndSettled = true;
    RaceManager* race = RaceManager::Instance();
    RaceOutcome outcome;
    outcome.raceNum = race ? race->m_RaceNum() : 0;
    outcome.trackLength = race ? race->TrackLength() : 0;
    outcome.botCount = race ? race->BotCount() : 0;
    if (race) outcome.standings = race->CharactersPositions;
    // Only a completed race has a place and a payment; otherwise both fields keep the defaults of
    // RaceOutcome.
    if (m_State == RaceFlowState::Completed) {
        outcome.finishPosition = finishPosition;
        outcome.coinsPaid = coinsPaid;
    }
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        outcome.walletAfter = wallet->GetBalance(CurrencyType::Coins);
    // The race's progress is on disk before the next race is built.
    if (ScoreManager* score = ScoreManager::Instance()) score->SaveKillCount();
    foundation::PrefsStore().Flush();
    // Stored before the event, so listeners that read m_Outcome see the same values they are
    // handed.
    m_Outcome = outcome;
    RaceEnded.Invoke(m_Outcome);
}
