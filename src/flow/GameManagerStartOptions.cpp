// The ways into a race besides the plain start: the interstitial before it (when the remote
// configuration asks for one), the shark-boost
// start, the rebuild without the menu; and what the race flow lends others: the bots ahead of a
// follower, the time-scale helpers.
#include <algorithm>

#include "characters/CameraController.hpp"
#include "characters/RacerLink.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "race/track/PathFollower.hpp"
#include "race/rules/RaceFlags.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"

// True means the interstitial now owns the start: its callback runs ActualStartBtn(), and the
// caller must not start the race as well. False means nothing was shown and the caller goes on
// itself.
bool GameManager::ShowInterstitialBeforeRace() {
    const GeneralConfig& general = ABTestLoader::General();
    platform::IGameServices* services = foundation::CurrentGameServices();
    if (!general.FSBeforeGame || !services || !general.CanTriggerFSBeforeGame()) return false;
    // The answer can come after this manager is gone, so the callback keeps a Ref and asks it
    // again instead of holding a bare pointer.
    engine::Ref<GameManager> self(this);
    services->ShowInterstitial("before_game_fs", false, [self] {
        if (GameManager* game = self.Get()) game->ActualStartBtn();
    });
    return true;
}

// ---- shark boost ----

void GameManager::GameStartWithBoostBtn(std::string_view placement) {
    if (m_State != RaceFlowState::Ready) {
        engine::Log::Warning("GameManager: boosted start asked while no race is ready; ignored");
        return;
    }
    engine::Ref<GameManager> self(this);
    auto done = [self](bool success) {
        if (GameManager* game = self.Get()) game->StartWithBoostVideoCallback(success);
    };
    // The skip-its path comes first and the plain rewarded video is the fallback. Both answer
    // through the same callback. With neither available the race stays Ready and can still be
    // started normally.
    if (SkipItsManager* skipIts = SkipItsManager::Instance(); skipIts && SkipItsManager::IsSkipItsEnabled()) {
        skipIts->ShowRewardedVideoOrConsumeSkipIts(done, std::string(placement), nullptr);
        return;
    }
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->ShowRewardedVideo(placement, done);
    else
        engine::Log::Warning("GameManager: no game services for the boosted start's video");
}

void GameManager::StartWithBoostVideoCallback(bool success) {
    if (!success) return;  // no video, no boost and no start
    // The answer may come after the race left the ready state (a second tap, the menu left).
    if (m_State != RaceFlowState::Ready) return;
    // The boost flags are set before the start, so the code that starts the race already finds
    // them.
    EnableSharkMode();
    GameStartBtn();
}

void GameManager::EnableSharkMode() {
    AnalyticsController::CustomEvent_StartBoostTriggered("shark");
    hasSharkStartBoost = true;
    SharkUsed = true;
    foundation::PrefsStore().SetInt(SaveKeys::StartBoostSharkToolTipValidated.name, 1);
    EventBus::OnSharkBoostSucces().Invoke();
}

// ---- rebuilding without the menu ----

void GameManager::OnRestartLevelBtnClick(bool comingFromHomeButton) {
    // The rebuild waits for the interstitial's callback, or runs at once when there are no game
    // services.
    engine::Ref<GameManager> self(this);
    auto restart = [self, comingFromHomeButton] {
        if (GameManager* game = self.Get()) {
            // m_Menu holds a single routine, shared with GenerateAndPlay(). The old one is stopped
            // first so that two rebuilds never run side by side.
            game->StopRoutine(game->m_Menu);
            game->m_Menu = game->StartRoutine(game->RestartRoutine(comingFromHomeButton));
        }
    };
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->ShowInterstitial("after_death", false, restart);
    else
        restart();
    if (CameraController* camera = CameraController::Instance()) {
        camera->Stop();
        camera->ResetCamera();
    }
}

// The same rebuild without an interstitial, marked as coming from the home button.
void GameManager::GenerateAndPlay() {
    StopRoutine(m_Menu);
    m_Menu = StartRoutine(RestartRoutine(true));
}

void GameManager::RemoveExistingLevel() {
    if (RaceManager* race = RaceManager::Instance()) race->StopRaceManager();
    DestroyObjects();
}

// Spreads the rebuild over frames: the restart event first, the flag and overlay one frame later,
// InitRace() one frame after that. Listeners of the event thus get a frame before the initialized
// flag drops.
engine::Routine GameManager::RestartRoutine(bool comingFromHomeButton) {
    m_State = RaceFlowState::Building;  // no start, finish or revive of the left race from here
    EventBus::OnRestartLevel().Invoke();
    m_ComingFromHomeButton = comingFromHomeButton;
    co_await engine::NextFrame{};
    RaceFlags::Of(GetEngine()).GameInitialized = false;
    // A race abandoned in the pool may never reach exitedPool(), so the overlay is cleared here.
    SetWaterOverlay(false);
    co_await engine::NextFrame{};
    InitRace();
}

// ---- time scale ----

void GameManager::RestoreTimeScale() {
    // Writes back the recorded start values instead of undoing a factor, so it ends both SlowMo()
    // and StopMo() and may be called repeatedly.
    engine::Time& time = GetEngine().GetTime();
    time.SetTimeScale(m_StartTimescale);
    time.SetFixedDeltaTime(m_StartFixedTimescale);
}

void GameManager::StopMo() {
    // The engine keeps a positive fixed step; a time scale of 0 stops the steps all the same.
    GetEngine().GetTime().SetTimeScale(0);
}

// Divides time scale and fixed step by 10 * m. From a scale of 1 and a step of 0.02, m = 1 gives
// 0.1 and 0.002, which keeps 50 physics steps per real second. An m of 0.1 is normal speed and
// anything smaller speeds time up. Working from the start values keeps repeated calls from adding
// up.
void GameManager::SlowMo(float m) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(m > 0)) {
        engine::Log::Warning("GameManager: slow motion by {} asked; the time scale is kept", m);
        return;
    }
    engine::Time& time = GetEngine().GetTime();
    time.SetTimeScale(m_StartTimescale / (10 * m));
    time.SetFixedDeltaTime(m_StartFixedTimescale / (10 * m));
}

void GameManager::NormalMo() {
    RestoreTimeScale();
}

// ---- what others ask of the race ----

std::vector<BotController*> GameManager::FindAvailableEnemies(int count, const PathFollower& follower) {
    std::vector<BotController*> ahead;
    FindAvailableEnemies(count, follower, ahead);
    return ahead;
}

// Fills the list with at most count bots ahead of the follower, nearest first. The list is emptied
// first, so it comes back empty when there are no bots or count is not positive.
void GameManager::FindAvailableEnemies(int count, const PathFollower& follower, std::vector<BotController*>& ahead) {
    ahead.clear();
    BotManager* bots = BotManager::Instance();
    if (!bots || count <= 0) return;
    for (BotController* bot : bots->botControllers) {
        CharController* racer = bot ? bot->characterController.Get() : nullptr;
        PathFollower* path = racer ? racer->pathFollower.Get() : nullptr;
        // The lead must be more than 1: with the follower at 50, a bot at 51 is left out and one
        // at 51.5 is taken. A bot's own follower has a lead of 0 and so never finds itself.
        if (path && path->FollowerDistancePassed - follower.FollowerDistancePassed > 1) ahead.push_back(bot);
    }
    auto passed = [](BotController* bot) {
        // Needs no null checks, since only bots with a racer and a path were added above.
        return bot->characterController->pathFollower->FollowerDistancePassed;
    };
    std::sort(ahead.begin(), ahead.end(),
              [&](BotController* a, BotController* b) { return passed(a) < passed(b); });
    // Cutting after the sort keeps the nearest: leads at 52, 60 and 75 with a count of 2 leave 52
    // and 60.
    if (static_cast<int>(ahead.size()) > count) ahead.resize(static_cast<std::size_t>(count));
}

