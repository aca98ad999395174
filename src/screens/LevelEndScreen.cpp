// The results screen's life and timeline: reset at a race start, set up at the finish, the steps
// at their time codes while the screen is shown.
#include "screens/LevelEndScreen.hpp"

#include "characters/Camera3dToUIManager.hpp"
#include "characters/CameraController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/base/FlowController.hpp"
#include "meta/CupHUD.hpp"
#include "meta/CupManager.hpp"
#include "screens/LevelEndManager.hpp"
#include "ui/UIManager.hpp"

namespace {

// An unset reference is passed over, so a layout without some part still runs the rest of the
// timeline.
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

template <class T>
void ShowObjectOf(const engine::Ref<T>& c, bool on) {
    if (T* component = c.Get()) component->GetGameObject().SetActive(on);
}

// Hiding alone is not enough: a button left non-interactable by one results screen would come back
// dead in the next.
void ResetButton(const engine::Ref<engine::Button>& button) {
    if (engine::Button* b = button.Get()) {
        b->SetInteractable(true);
        b->GetGameObject().SetActive(false);
    }
}

}  // namespace

void LevelEndScreen::Start() {
    UIScreen::Start();
    if (m_Subscribed) return;
    // Subscribing happens here and not on opening, because RaceCompleted is raised before
    // LevelEndManager opens this screen.
    if (LevelEndManager* manager = LevelEndManager::Instance()) {
        manager->RaceStarted.Add(this, &LevelEndScreen::OnRaceStarted);
        manager->RaceCompleted.Add(this, &LevelEndScreen::OnRaceCompleted);
        m_Subscribed = true;
    } else {
        engine::Log::Warning("LevelEndScreen: no level-end manager to follow");
    }
}

void LevelEndScreen::OnDestroy() {
    if (!m_Subscribed) return;
    // At teardown the manager may already be gone, and then there is nothing to unsubscribe from.
    if (LevelEndManager* manager = LevelEndManager::Instance()) {
        manager->RaceStarted.Remove(this, &LevelEndScreen::OnRaceStarted);
        manager->RaceCompleted.Remove(this, &LevelEndScreen::OnRaceCompleted);
    }
}

void LevelEndScreen::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    // Cleared before the base call: should that reach OnOpened straight away, clearing it
    // afterwards would leave the opened screen shut to input.
    m_OpenForInput = false;
    UIScreen::Open(useTransition, std::move(transitionParams));
}

void LevelEndScreen::OnOpened() {
    UIScreen::OnOpened();
    m_OpenForInput = true;
}

void LevelEndScreen::Close(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    // Lowered first, so the flag is already down while a closing transition runs.
    m_OpenForInput = false;
    UIScreen::Close(useTransition, std::move(transitionParams));
}

int LevelEndScreen::PlayerPosition() const {
    const LevelEndManager* manager = LevelEndManager::Instance();
    return manager ? manager->PlayerEndPosition() : 0;
}

// Reaches one place further than LevelEndManager::IsWin, which stops at 1: the third racer (2)
// gets the podium but does not advance the cup.
bool LevelEndScreen::IsPodium() const {
    const int p = PlayerPosition();
    return p >= 0 && p <= 2;
}

bool LevelEndScreen::IsCupLastRace() const {
    const CupManager* cups = CupManager::Instance();
    const CupData* cup = cups ? cups->CurrentCup() : nullptr;
    return cup && cup->IsLastRace();
}

void LevelEndScreen::OnRaceStarted() {
    // Step fires each part once by these flags, so all of them must fall before the next finish;
    // one left set would keep its part hidden.
    wasPodiumOrRankingTriggered = wasCupHudTriggered = wasCupHudUpdateTriggered = wasScoreTriggered =
        wasCurrencyAndDoubleRewardTriggered = wasContinueTriggered = wasClaimTriggered = false;
    endSequenceTime = 0;
    isInVictorySequence = isInDefeatSequence = false;
    m_Paid = m_Doubling = m_Claimed = false;
    for (const auto* obj : {&currencyBarObject, &cupHudObject, &scoreVictoryBackgroundObject,
                            &scoreDefeatBackgroundObject, &topConfettiFxObject, &podiumBackgroundObject,
                            &podiumPanelObject, &rankingBackgroundObject, &rankingPanelObject})
        Show(*obj, false);
    for (const auto* rows : {&topThreePlayerRankWidgets, &defeatPlayerRanksWidgets})
        for (const auto& row : *rows) ShowObjectOf(row, false);
    totalRaceCoinAmount = 0;
    if (engine::Text* t = scoreInfoLabelText.Get()) t->SetText("");
    if (engine::Text* t = scoreInfoAmountText.Get()) t->SetText("");
    ShowObjectOf(scoreInfoRectTransform, false);
    Show(scoreInfoAmountParentObject, false);
    if (engine::Text* t = totalRewardAmount.Get()) t->SetText("0");
    Show(totalRewardObject, false);
    ResetButton(continueButton);
    ResetButton(doubleRewardButton);
    ResetButton(claimCardPackButton);
}

void LevelEndScreen::OnRaceCompleted() {
    // Comes before either branch, since both hand m_Profiles to the row filling.
    BuildResultLists();
    endSequenceTime = 0;
    // Places are 0-based, so 3 is the fourth racer and the first one to see the ranking instead of
    // the podium.
    if (PlayerPosition() >= 3) {
        isInDefeatSequence = true;
        // Run by hand once, so a step with a time code of 0 happens at the finish itself and does
        // not wait for the next Update.
        DefeatSequenceUpdate();
        SetDefeatRankWidgets(m_Profiles);
    } else {
        isInVictorySequence = true;
        VictorySequenceUpdate();
        SetTopThreeRankWidgets(m_Profiles);
    }
}

// Restarts the clock but leaves the trigger flags alone, so steps that have fired stay fired until
// OnRaceStarted clears them.
void LevelEndScreen::SetVictorySequenceActive() {
    endSequenceTime = 0;
    isInVictorySequence = true;
    isInDefeatSequence = false;
}

void LevelEndScreen::SetDefeatSequenceActive() {
    endSequenceTime = 0;
    isInDefeatSequence = true;
    isInVictorySequence = false;
}

// With neither sequence running, as between a race start and its finish, the clock stands still.
void LevelEndScreen::Update() {
    if (isInVictorySequence)
        VictorySequenceUpdate();
    else if (isInDefeatSequence)
        DefeatSequenceUpdate();
}

void LevelEndScreen::VictorySequenceUpdate() {
    Step(true);
}

void LevelEndScreen::DefeatSequenceUpdate() {
    Step(false);
}

// A step fires on the first call whose time has reached its code, so a long frame can fire
// several, in the order written here. With codes of 0.5 and 1.0, a jump from 0.4 to 1.2 fires both
// in one call.
void LevelEndScreen::Step(bool victory) {
    const float t = endSequenceTime;
    if (!wasPodiumOrRankingTriggered && t >= podiumOrRankingTimeCodeInSeconds) {
        wasPodiumOrRankingTriggered = true;
        if (victory) {
            Show(topConfettiFxObject, true);
            Show(podiumBackgroundObject, true);
            Show(podiumPanelObject, true);
            PopInRows(topThreePlayerRankWidgets, m_TopFilled, 0.1f, false);
            Camera3dToUIManager* projection = Camera3dToUIManager::Instance();
            // Setup names the object and the distance, so it goes before StartProjection. Without
            // the manager or the template, the panels shown above are all the player sees.
            if (projection && podium3DObject) {
                projection->Setup(*podium3DObject, ProjectionDistance);
                projection->StartProjection();
            } else {
                engine::Log::Warning(
                    "LevelEndScreen: no projection or podium template; the podium stays flat");
            }
        } else {
            Show(rankingBackgroundObject, true);
            Show(rankingPanelObject, true);
            PopInRows(defeatPlayerRanksWidgets, m_DefeatFilled, 0.05f, true);
        }
        // Done for both outcomes, once the background that covers the view has been switched on.
        if (CameraController* camera = CameraController::Instance()) camera->SetCameraActive(false);
    }
    if (!wasCupHudTriggered && t >= cupHudTimeCodeInSeconds) {
        wasCupHudTriggered = true;
        EnableAndAnimateCupHud();
    }
    if (!wasCupHudUpdateTriggered && t >= cupHudUpdateTimeCodeInSeconds) {
        wasCupHudUpdateTriggered = true;
        if (CupHUD* hud = cupHud.Get()) {
            // Defeat is tested first, so losing a cup's last race marks its dot as failed and does
            // not show the cup as completed.
            if (!victory)
                hud->ForceSetCurrentDotToFailed();
            else if (IsCupLastRace())
                hud->ForceSetCompletedState();
            else
                hud->ForceSetCurrentDotToCompleted();
        }
    }
    if (!wasScoreTriggered && t >= scoreTimeCodeInSeconds) {
        wasScoreTriggered = true;
        EnableAndAnimateScoreInfoAndTotalReward();
    }
    if (!wasCurrencyAndDoubleRewardTriggered && t >= currencyAndDoubleRewardTimeCodeInSeconds) {
        wasCurrencyAndDoubleRewardTriggered = true;
        EnableAndAnimationCurrencyBarAndDoubleRewardButton();
    }
    // Two flags serve this one time code, since the screen ends in either the claim button or the
    // continue button. They also keep the button from being set up again on each later frame.
    if (t >= continueTimeCodeInSeconds) {
        if (victory && IsCupLastRace()) {
            if (!wasClaimTriggered) {
                wasClaimTriggered = true;
                EnableAndAnimateClaimCardPacksButton();
            }
        } else if (!wasContinueTriggered) {
            wasContinueTriggered = true;
            EnableAndAnimateContinueRetryButton();
        }
    }
    // Added after the tests, so the first call sees time 0. The direct call from OnRaceCompleted
    // adds a frame's time as well.
    endSequenceTime += GetEngine().GetTime().DeltaTime();
}

void LevelEndScreen::EnableAndAnimateCupHud() {
    using Pelmar::Features::FTUE::FlowController;
    const FlowController* flow = FlowController::Instance();
    // A cup's last race shows the HUD even while the flow has cups switched off; a missing flow
    // controller counts as off.
    if (!(flow && flow->IsCupsEnabled()) && !IsCupLastRace()) return;
    engine::GameObject* hud = cupHudObject.Get();
    if (!hud) return;
    hud->SetActive(true);
    // A punch still running would work on the same scale as the new one, so it is stopped first.
    engine::Tweens::Kill(hud->GetTransform());
    engine::Tweens::PunchScale(hud->GetTransform(), {1.05f, 1.05f, 1.05f}, 0.25f, 10, 1)
        .SetEase(engine::Ease::OutSine);
}

void LevelEndScreen::EnableAndAnimationCurrencyBarAndDoubleRewardButton() {
    if (engine::GameObject* bar = currencyBarObject.Get()) {
        bar->SetActive(true);
        bar->GetTransform().SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(bar->GetTransform(), 1.0f, 0.5f).SetEase(engine::Ease::OutSine);
    }
    engine::Button* button = doubleRewardButton.Get();
    if (!button) return;
    engine::Transform& t = button->GetTransform();
    t.SetLocalPosition({0, 70, 0});
    button->GetGameObject().SetActive(true);
    // The pulse below loops without end and ResetButton only hides the button, so the tweens of an
    // earlier results screen are stopped before the scale returns to 0.
    engine::Tweens::Kill(t);
    t.SetLocalScale({0, 0, 0});
    // This 0.5 s and the pulse's 0.5 s delay belong together: a longer pop-in alone would leave
    // two tweens writing the same scale.
    engine::Tweens::Scale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBounce);
    // The pulse takes over once the pop-in has landed.
    engine::Tweens::Scale(t, 1.1f, 1.0f)
        .SetDelay(0.5f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void LevelEndScreen::EnableAndAnimateClaimCardPacksButton() {
    engine::Button* button = claimCardPackButton.Get();
    if (!button) return;
    // The same spot as the continue button, which works because Step chooses one of the two for a
    // given result.
    button->GetTransform().SetLocalPosition({0, -150, 0});
    button->GetGameObject().SetActive(true);
}

void LevelEndScreen::EnableAndAnimateContinueRetryButton() {
    engine::Button* button = continueButton.Get();
    if (!button) return;
    button->GetTransform().SetLocalPosition({0, -150, 0});
    button->GetGameObject().SetActive(true);
    // The label follows the sequence and not IsWin, so a third place reads CONTINUE_TEXT although
    // it did not advance the cup.
    if (engine::Text* text = continueButtonText.Get())
        text->SetText(isInVictorySequence ? CONTINUE_TEXT : RETRY_TEXT);
}

std::string LevelEndScreen::DumpState() const {
    std::string s = isInVictorySequence ? "victory" : (isInDefeatSequence ? "defeat" : "idle");
    s += " t=" + std::to_string(endSequenceTime) + " coins=" + std::to_string(totalRaceCoinAmount);
    return s;
}
