/*
 * Runs the revive offer from opening to its single answer. Awake registers the hook through which
 * the race opens the screen, and Open resets the answer, starts the draining bar and fills in
 * progress, coins and icon. The two buttons and the bar's end then compete for m_Answered: the
 * first to set it closes the screen and passes control to GameManager or LeaveRace.
 */
#include "screens/ReviveScreen.hpp"

#include <cmath>

#include "economy/CurrencyManager.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/base/FlowController.hpp"
#include "foundation/profiles/PlayerProfileView.hpp"
#include "flow/GameManager.hpp"
#include "flow/RaceScreensLink.hpp"
#include "flow/ScoreManager.hpp"
#include "screens/RaceExit.hpp"
#include "ui/UIManager.hpp"

using Pelmar::UISystem::UIManager;

float ReviveScreen::ReviveCountDownDuration() {
    auto* features = Pelmar::Features::FeatureManager::Configuration();
    auto* meta = features ? features->HybridMeta.Config() : nullptr;
    const float seconds = meta ? meta->ReviveCountDownDuration : kDefaultCountDown;
    // The comparison with 0 already rejects NaN, and isfinite rejects infinity, which would leave
    // the bar without an end.
    return seconds > 0 && std::isfinite(seconds) ? seconds : kDefaultCountDown;
}

void ReviveScreen::Awake() {
    UIScreen::Awake();
    RaceScreensLink::Of(GetEngine()).OpenRevive = [] {
        UIManager* ui = UIManager::Instance();
        return ui && ui->OpenScreen<ReviveScreen>() != nullptr;
    };
}

void ReviveScreen::OnDestroy() {
    RaceScreensLink::Of(GetEngine()).OpenRevive = nullptr;
}

void ReviveScreen::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    GameManager* game = GameManager::Instance();
    const int percent = game ? game->GameOverPercent : 0;
    // Reset before the bar starts, or a screen answered in an earlier race would ignore both
    // buttons and the timeout.
    m_Answered = false;
    GetGameObject().SetActive(true);
    UIScreen::Open(useTransition, std::move(transitionParams));
    // The bar's callback runs seconds later, so it holds a Ref and checks it instead of using a
    // bare this.
    engine::Ref<ReviveScreen> self(this);
    if (reviveCountDown)
        reviveCountDown->SetProgress(
            [self] {
                if (ReviveScreen* s = self.Get()) s->Restart();
            },
            1, 0, ReviveCountDownDuration(), true);
    if (playerProgress) {
        // GameOverPercent is a whole percentage: 40 fills the bar from 0 to 0.4.
        playerProgress->SetProgress(nullptr, 0, static_cast<float>(percent) / 100.0f, 0.25f, true);
        playerProgress->UpdateLevelText();
    }
    if (!playerProfileView && playerIndicator)
        playerProfileView = playerIndicator->GetComponent<PlayerProfileView>();
    if (PlayerProfileView* view = playerProfileView.Get()) view->Initialize();
    ScoreManager* score = ScoreManager::Instance();
    const double coins = score ? score->PlayerRacePositionBonusCoins(true) : 0;
    if (engine::Text* label = bonusCoinsText.Get()) {
        label->GetGameObject().SetActive(coins > 0);
        // Rounded down, so 12.7 coins read "LOSE 12".
        if (coins > 0) label->SetText("LOSE " + std::to_string(static_cast<long long>(std::floor(coins))));
    }
    auto* flow = Pelmar::Features::FTUE::FlowController::Instance();
    if (cupHUD) cupHUD->GetGameObject().SetActive(flow && flow->IsCupsEnabled());
    if (engine::Image* icon = reviveIcon.Get()) {
        CurrencyManager* wallet = CurrencyManager::Instance();
        const bool skipIt = SkipItsManager::IsSkipItsEnabled() && wallet &&
                            wallet->GetBalance(CurrencyType::SkipIts) > 0;
        icon->SetSprite(skipIt ? "icon_SkipIts" : "icon_rv");
    }
}

void ReviveScreen::Close(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    if (reviveCountDown) reviveCountDown->Kill();
    UIScreen::Close(useTransition, std::move(transitionParams));
    GetGameObject().SetActive(false);
}

void ReviveScreen::Callback_OnReviveButtonClicked() {
    if (!IsOpen() || m_Answered) return;
    m_Answered = true;
    // Stopped before the revive is requested, so the countdown does not run on into the resumed
    // race.
    if (reviveCountDown) reviveCountDown->Kill();
    Close(true, nullptr);
    if (GameManager* game = GameManager::Instance()) game->ReviveRequested();
}

void ReviveScreen::Callback_OnRestartButtonClicked() {
    if (!IsOpen()) return;
    Restart();
}

// Shared by the button and the drained bar. The IsOpen test stays in the button's callback, so a
// timeout is not dropped for arriving while the screen is still opening.
void ReviveScreen::Restart() {
    if (m_Answered) return;
    m_Answered = true;
    if (reviveCountDown) reviveCountDown->Kill();
    Close(true, nullptr);
    LeaveRace("after_death");
}
