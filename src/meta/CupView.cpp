/*
 * Fills one cup's row and restyles it as the cup's state changes. SetCup writes the whole row,
 * while UpdateCup refreshes just what progress can change: the dots, the look and the reward
 * icon's place. Both switch the play button off, so Select has to come after them for the current
 * cup's row to answer. Handles to the row's parts are tested before use, so a row that lacks a
 * part still fills in the others.
 */
#include "meta/CupView.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "meta/CupData.hpp"
#include "meta/WorldManager.hpp"
#include "ui/UIManager.hpp"

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

// Both handles are taken by value because the coroutine outlives the call that starts it. They are
// resolved after the wait, not before, since the row may have been destroyed during that frame.
engine::Routine PlaceRewardLater(engine::Ref<CupProgressView> dots, engine::Ref<engine::GameObject> reward) {
    co_await engine::NextFrame{};
    CupProgressView* view = dots.Get();
    engine::GameObject* icon = reward.Get();
    if (view && icon) {
        // The offset is in the layout's units: the row's scale turns it into screen units, so the
        // icon keeps its place beside the dots on every screen size.
        icon->GetTransform().SetPosition(view->GetLastDotPosition() +
                                         view->GetTransform().TransformVector(engine::Vec3{50, 10, 0}));
    }
}

}  // namespace

void CupView::SetCup(CupData* cup, int playersPercent) {
    if (!cup) return;
    if (MultiText* title = _cupTitle.Get()) title->SetText(cup->GetName());
    if (engine::Image* image = _worldImage.Get()) {
        // Either a missing world manager or a world without a picture leaves the pointer null,
        // which is tested before it is dereferenced.
        const WorldManager* worlds = WorldManager::Instance();
        const std::string* picture = worlds ? worlds->GetWorldImage(cup->Settings._worldId) : nullptr;
        image->SetSprite(picture ? *picture : std::string());
    }
    if (CupProgressView* dots = _progressView.Get())
        dots->Initialize(cup->IsUnlocked(), cup->Settings._levels, cup->GetProgress());
    if (engine::Text* details = _details.Get())
        details->SetText("top " + std::to_string(playersPercent) + "% of players");
    if (engine::Button* button = _cupButton.Get()) button->SetInteractable(false);
    SetLook(*cup);
    PlaceReward();
}

void CupView::UpdateCup(CupData* cup) {
    if (!cup) return;
    // The row that was current until now loses its button here; the caller selects the new current
    // row afterwards.
    if (engine::Button* button = _cupButton.Get()) button->SetInteractable(false);
    if (CupProgressView* dots = _progressView.Get())
        dots->UpdateProgress(cup->IsUnlocked(), cup->Settings._levels, cup->GetProgress());
    SetLook(*cup);
    PlaceReward();
}

// Completed is tested before unlocked, so a cup that is both gets the completed look. Every branch
// sets all five objects, so the result does not depend on the look the row had before.
void CupView::SetLook(const CupData& cup) {
    Pelmar::Common::Utils::Grayscale* grey = _grayscale.Get();
    if (cup.IsCompleted()) {
        Show(_activeState, false);
        Show(_completedState, true);
        Show(_lockedState, false);
        Show(_playersTop, true);
        Show(_reward, false);
        if (grey) grey->Revert();
    } else if (cup.IsUnlocked()) {
        Show(_activeState, true);
        Show(_completedState, false);
        Show(_lockedState, false);
        Show(_playersTop, true);
        Show(_reward, true);
        if (grey && grey->IsApplied()) grey->Revert();
    } else {
        Show(_activeState, true);
        Show(_completedState, false);
        Show(_lockedState, true);
        Show(_playersTop, false);
        Show(_reward, false);
        if (grey) grey->Apply();
    }
}

// The button is switched on before the checks, so the row can be played even without a picture or
// an anchor. The picture is moved rather than copied: reparenting it here takes it off the row
// that held it.
void CupView::Select(engine::GameObject* playerProfileView) {
    if (engine::Button* button = _cupButton.Get()) button->SetInteractable(true);
    engine::RectTransform* anchor = _playerProfileAnchor.Get();
    if (!playerProfileView || !anchor) return;
    playerProfileView->GetTransform().SetParent(anchor, false);
    playerProfileView->GetTransform().SetLocalPosition({0, 0, 0});
}

// The routine belongs to the UI manager, not to this row, which is why it gets handles instead of
// `this`. Without a manager the icon stays where it is.
void CupView::PlaceReward() {
    if (Pelmar::UISystem::UIManager* ui = Pelmar::UISystem::UIManager::Instance())
        ui->StartRoutine(PlaceRewardLater(_progressView, _reward));
}

void CupView::Callback_OnCupButtonClicked() {
    if (onPlay)
        onPlay();
    else
        engine::Log::Warning("CupView: no way to start a race from the cup screen");
}

void CupView::VisitRefs(engine::RefVisitor& visit) {
    visit("_cupTitle", _cupTitle);
    visit("_worldImage", _worldImage);
    visit("_details", _details);
    visit("_activeState", _activeState);
    visit("_completedState", _completedState);
    visit("_lockedState", _lockedState);
    visit("_reward", _reward);
    visit("_playersTop", _playersTop);
    visit("_cupButton", _cupButton);
    visit("_progressView", _progressView);
    visit("_playerProfileAnchor", _playerProfileAnchor);
    visit("_grayscale", _grayscale);
}

std::string CupView::DumpState() const {
    // Locked is tested first because SetLook leaves the active object on for locked rows too;
    // testing that one first would report them as active.
    std::string s = _lockedState && _lockedState->ActiveSelf()         ? "locked"
                    : _completedState && _completedState->ActiveSelf() ? "completed"
                                                                       : "active";
    // The button's state stands for the selection, so an unlocked row after Select reads "active
    // current".
    if (_cupButton && _cupButton->IsInteractable()) s += " current";
    return s;
}
