/*
 * Drives the look of one tab from its active, unlocked and notification flags. The toggle's own
 * event and the navigation bar both end in SetTabActive, whose equality check makes the second
 * call do nothing. RefreshDot combines two flags and therefore runs after either changes.
 */
#include "ui/NavigationTab.hpp"

#include "engine/tween/Tweens.hpp"

namespace Pelmar::UISystem::Navigation {

engine::Toggle* NavigationTab::toggle() const {
    // Looked up on first use, so callers need not wait for Awake; an empty result is searched for
    // again on the next call.
    if (!m_Toggle) m_Toggle = GetComponent<engine::Toggle>();
    return m_Toggle.Get();
}

engine::RectTransform* NavigationTab::rectTransform() const {
    return dynamic_cast<engine::RectTransform*>(&GetTransform());
}

void NavigationTab::Awake() {
    if (engine::Toggle* t = toggle()) t->onValueChanged.Add(this, [this](bool value) { SetTabActive(value); });
    isNotificationActive = false;
    RefreshDot();
    if (title) title->GetGameObject().SetActive(false);
}

void NavigationTab::Initialize(const std::string& tabName, bool isUnlocked) {
    if (title) title->SetText(tabName);
    RefreshDot();
    SetUnlockedState(isUnlocked);
}

void NavigationTab::SetUnlockedState(bool isUnlocked) {
    // The unlocked flag starts true, so without m_LockShown a first call with true would return
    // here and leave the lock objects as the scene had them.
    if (m_LockShown && isUnlocked == m_IsUnlocked) return;
    m_LockShown = true;
    m_IsUnlocked = isUnlocked;
    if (engine::Toggle* t = toggle()) t->SetInteractable(isUnlocked);
    if (unlockedState) unlockedState->SetActive(isUnlocked);
    if (lockedState) lockedState->SetActive(!isUnlocked);
}

void NavigationTab::SetNotificationActive(bool active) {
    isNotificationActive = active;
    RefreshDot();
}

void NavigationTab::RefreshDot() {
    // Opening the tab hides the dot but keeps the request, so the dot returns when the tab is left
    // unless it was withdrawn meanwhile.
    if (notification) notification->GetGameObject().SetActive(isNotificationActive && !m_IsActive);
}

void NavigationTab::SetTabActive(bool active) {
    if (active == m_IsActive) return;
    m_IsActive = active;
    if (active) PlayActive();
    else PlayInactive();
    RefreshDot();
}

void NavigationTab::PlayActive() {
    if (sequence.IsActive()) sequence.Kill();
    if (engine::Image* icon = image.Get()) {
        engine::Tweens::Kill(*icon);
        // The shrink started by PlayInactive is not part of the sequence, so it has to be killed
        // through its target.
        engine::Tweens::Kill(icon->GetTransform());
        sequence = engine::Tweens::CreateSequence(GetEngine());
        // The icon dips to 0.9, then grows past 1.25 and settles there after 0.4 seconds; it stays
        // enlarged until PlayInactive.
        sequence.Append(engine::Tweens::Scale(icon->GetTransform(), 0.9f, 0.15f).SetEase(engine::Ease::OutSine));
        sequence.Append(engine::Tweens::Scale(icon->GetTransform(), 1.25f, 0.25f).SetEase(engine::Ease::OutBack));
        sequence.SetTarget(&icon->GetTransform());
    }
    if (engine::Text* label = title.Get()) {
        engine::Tweens::Kill(*label);
        engine::Tweens::Kill(label->GetTransform());
        label->GetGameObject().SetActive(true);
        // Set on each activation because PlayInactive may have stopped the growth at some size in
        // between.
        label->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        engine::Tweens::Scale(label->GetTransform(), 1.0f, 0.15f);
    }
}

void NavigationTab::PlayInactive() {
    if (sequence.IsActive()) sequence.Kill();
    if (engine::Image* icon = image.Get()) {
        engine::Tweens::Kill(*icon);
        engine::Tweens::Kill(icon->GetTransform());
        engine::Tweens::Scale(icon->GetTransform(), 1.0f, 0.15f);
    }
    if (engine::Text* label = title.Get()) {
        engine::Tweens::Kill(*label);
        engine::Tweens::Kill(label->GetTransform());
        label->GetGameObject().SetActive(false);
    }
}

}  // namespace Pelmar::UISystem::Navigation
