/*
 * Keeps a tab's look in step with its toggle. The listener added in Awake records the new state,
 * switches the selection mark and scale, and then recomputes the notification dot from that state
 * and the owner's wish.
 */
#include "ui/TabView.hpp"

#include "engine/tween/Tweens.hpp"

namespace Pelmar::Common::View {

engine::Toggle* TabView::Toggle() const {
    // Looked up on first use and cached, so callers need not wait for this tab's Awake.
    if (!m_Toggle) m_Toggle = GetComponent<engine::Toggle>();
    return m_Toggle.Get();
}

void TabView::Awake() {
    if (engine::Toggle* t = Toggle())
        t->onValueChanged.Add(this, [this](bool value) {
            // Must be stored before UpdateNotification, which reads it.
            isActive = value;
            if (value) Activate();
            else Deactivate();
            UpdateNotification();
        });
    UpdateNotification();
    if (selection) selection->SetActive(false);
}

void TabView::SetNotificationActive(bool active) {
    isNotificationActive = active;
    UpdateNotification();
}

void TabView::UpdateNotification() {
    if (notification) notification->SetActive(isNotificationActive && !isActive);
}

void TabView::Activate() {
    if (selection) selection->SetActive(true);
    ScaleViewTo(maxScale);
}

void TabView::Deactivate() {
    if (selection) selection->SetActive(false);
    ScaleViewTo(1.0f);
}

void TabView::ScaleViewTo(float scale) {
    engine::GameObject* v = view.Get();
    if (!v) return;
    // Stops the previous scaling so that quick on and off changes do not pull the view two ways.
    engine::Tweens::Kill(v->GetTransform());
    engine::Tweens::Scale(v->GetTransform(), scale, scaleTime);
}

}  // namespace Pelmar::Common::View
