/*
 * Keeps the widget in step with the cup manager's current cup. SetCup remakes the row of dots,
 * while UpdateCup only changes the looks of the dots already there; both then choose the active or
 * completed look and start a routine that puts the reward icon beside the last dot. The Force
 * methods draw a race's outcome over this without touching saved progress, so the next refresh
 * replaces what they drew.
 */
#include "meta/CupHUD.hpp"

#include "engine/core/Engine.hpp"
#include "engine/tween/Tweens.hpp"
#include "meta/CupManager.hpp"
#include "ui/UIManager.hpp"

namespace {

engine::Routine PlaceRewardLater(engine::Ref<CupProgressView> dots, engine::Ref<engine::GameObject> reward) {
    // The dots' layout settles over the next two frames.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    CupProgressView* view = dots.Get();
    engine::GameObject* icon = reward.Get();
    if (view && icon) {
        // The offset is in the layout's units: the row's scale turns it into screen units, so the
        // icon keeps its place beside the dots on every screen size.
        icon->GetTransform().SetPosition(view->GetLastDotPosition() +
                                         view->GetTransform().TransformVector(engine::Vec3{40, 10, 0}));
    }
}

}  // namespace

void CupHUD::Start() {
    Initialize();
}

// Also the handler of OnInitialized. A new round replaces every CupData, so the cup is fetched
// from the manager again and never kept in the widget.
void CupHUD::Initialize() {
    if (CupManager* cups = CupManager::Instance()) SetCup(cups->CurrentCup());
}

void CupHUD::OnEnable() {
    CupManager* cups = CupManager::Instance();
    if (!cups) return;
    // Comes before the subscription check, so that each enable shows the current cup even when the
    // handlers are already in place.
    SetCup(cups->CurrentCup());
    if (m_Subscribed) return;
    m_Subscribed = true;
    cups->OnInitialized.Add(this, &CupHUD::Initialize);
    cups->OnCupChanged.Add(this, &CupHUD::UpdateCup);
    cups->OnCupUnlocked.Add(this, &CupHUD::SetCup);
}

void CupHUD::OnDisable() {
    if (!m_Subscribed) return;
    // Cleared even when the manager is gone: there is then nothing to remove from, and the next
    // enable can subscribe to a new one.
    m_Subscribed = false;
    if (CupManager* cups = CupManager::Instance()) {
        cups->OnInitialized.Remove(this, &CupHUD::Initialize);
        cups->OnCupChanged.Remove(this, &CupHUD::UpdateCup);
        cups->OnCupUnlocked.Remove(this, &CupHUD::SetCup);
    }
}

void CupHUD::SetCup(CupData* cup) {
    if (!cup) return;
    if (engine::Text* name = _cupName.Get()) name->SetText(cup->GetName());
    if (CupProgressView* dots = _progressView.Get())
        dots->Initialize(cup->IsUnlocked(), cup->Settings._levels, cup->GetProgress());
    PlaceReward();
    SetState(*cup);
}

void CupHUD::UpdateCup(CupData* cup) {
    if (!cup) return;
    if (CupProgressView* dots = _progressView.Get())
        dots->UpdateProgress(cup->IsUnlocked(), cup->Settings._levels, cup->GetProgress());
    PlaceReward();
    SetState(*cup);
}

void CupHUD::SetState(const CupData& cup) {
    const bool completed = cup.IsCompleted();
    if (engine::GameObject* o = _activeState.Get()) o->SetActive(!completed);
    if (engine::GameObject* o = _completedState.Get()) o->SetActive(completed);
}

// The routine gets Refs, not pointers, and resolves them only after its waits, so a row or icon
// that is gone by then is skipped.
void CupHUD::PlaceReward() {
    if (Pelmar::UISystem::UIManager* ui = Pelmar::UISystem::UIManager::Instance())
        ui->StartRoutine(PlaceRewardLater(_progressView, _reward));
}

// Progress 1 (open, nothing won) gives dot 0 and progress 3 gives dot 2. A locked cup or no cup
// gives -1, which the progress view ignores.
int CupHUD::CurrentRaceIndex() const {
    const CupManager* cups = CupManager::Instance();
    const CupData* cup = cups ? cups->CurrentCup() : nullptr;
    return cup ? cup->GetProgress() - 1 : -1;
}

void CupHUD::ForceSetCompletedState() {
    if (engine::GameObject* o = _activeState.Get()) o->SetActive(false);
    engine::GameObject* completed = _completedState.Get();
    if (!completed) return;
    completed->SetActive(true);
    // A punch still running is ended first, so that two never work on the same scale. The duration
    // is multiplied by the time scale to last a quarter second of real time: at time scale 2 it is
    // 0.5 scaled seconds.
    engine::Tweens::Kill(completed->GetTransform());
    engine::Tweens::PunchScale(completed->GetTransform(), {0.15f, 0.15f, 0.15f},
                               0.25f * GetEngine().GetTime().TimeScale(), 10, 1)
        .SetEase(engine::Ease::OutSine);
}

void CupHUD::ForceSetCurrentDotToCompleted() {
    if (CupProgressView* dots = _progressView.Get()) dots->SetCompletedDot(CurrentRaceIndex(), true);
}

void CupHUD::ForceSetCurrentDotToFailed() {
    if (CupProgressView* dots = _progressView.Get()) dots->SetFailedDot(CurrentRaceIndex(), true);
}

void CupHUD::VisitRefs(engine::RefVisitor& visit) {
    visit("_cupName", _cupName);
    visit("_activeState", _activeState);
    visit("_completedState", _completedState);
    visit("_progressView", _progressView);
    visit("_reward", _reward);
}
