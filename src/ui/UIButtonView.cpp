/*
 * Turns pointer events into scale tweens, feedback calls and scroll forwarding. Start records the
 * resting scale and lock position that later tweens return to. OnPointerDown begins a press, and
 * both OnPointerUp and OnDrag end it through Release, which reads the enter and drag flags kept by
 * the other handlers to tell a counted tap from a cancelled press.
 */
#include "ui/UIButtonView.hpp"

#include "engine/canvas/Selectable.hpp"
#include "engine/canvas/Toggle.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "ui/IUIAnimation.hpp"

namespace Pelmar::Common::View {

namespace Tweens = engine::Tweens;

void UIButtonView::Start() {
    originalScale = GetTransform().LocalScale();
    if (Settings)
        if (auto* selectable = GetComponent<engine::Selectable>())
            if (engine::Graphic* g = selectable->TargetGraphic())
                g->SetRaycastPadding(Settings->RaycastPadding);
    if (Lock) lockedStateOriginalPosition = Lock->LocalPosition();
    scrollRectParent = GetGameObject().GetComponentInParent<engine::ScrollRect>();
}

// A control without a Selectable counts as valid, while a toggle that is already on is refused
// like a non-interactable one. A true result also guarantees Settings, which the callers then
// dereference.
bool UIButtonView::IsValidTarget() const {
    if (!Settings) {
        engine::Log::Error("UIButtonView {}: No settings assigned!", GetGameObject().Name());
        return false;
    }
    auto* selectable = GetComponent<engine::Selectable>();
    if (!selectable) return true;
    if (!selectable->Interactable()) return false;
    if (auto* toggle = dynamic_cast<engine::Toggle*>(selectable); toggle && toggle->IsOn()) return false;
    return true;
}

void UIButtonView::StopAnimation() {
    if (auto* animation = GetComponent<Pelmar::Common::Animation::IUIAnimation>()) animation->Stop();
    if (sequence.IsActive()) sequence.Kill();
    // The shrink tween from OnPointerDown is not held in sequence, so it has to be killed through
    // its transform.
    Tweens::Kill(GetTransform());
}

void UIButtonView::PlayHaptic() const {
    UIFeedbackHooks::PlayHaptic(Settings->Haptic);
}

void UIButtonView::OnPointerDown(engine::PointerEventData&) {
    if (isPointerDown || !IsValidTarget()) return;
    StopAnimation();
    Tweens::Scale(GetTransform(), originalScale * Settings->ShrinkScale, Settings->ScaleDuration)
        .SetEase(Settings->Ease);
    isPointerDown = true;
}

void UIButtonView::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void UIButtonView::Release() {
    if (isPointerDown && IsValidTarget()) {
        StopAnimation();
        if (isPointerEnter && !isDragging) {
            PlayHaptic();
            UIFeedbackHooks::PlaySound(Settings->SFX);
        }
        // With a resting scale of 1 and the default settings, a full press goes to 0.9, then to
        // 1.1 and back to 1.0, each step taking 0.15 s.
        engine::Transform& t = GetTransform();
        sequence = Tweens::CreateSequence(GetEngine());
        sequence.Append(Tweens::Scale(t, originalScale * Settings->ReleaseScale, Settings->ScaleDuration));
        sequence.Append(Tweens::Scale(t, originalScale, Settings->ScaleDuration));
        // The button may be destroyed before the pop ends, so the callback checks a handle instead
        // of using this.
        engine::Ref<UIButtonView> self(this);
        sequence.SetEase(Settings->Ease).SetTarget(&t).OnComplete([self] {
            if (UIButtonView* v = self.Get())
                if (auto* animation = v->GetComponent<Pelmar::Common::Animation::IUIAnimation>())
                    animation->Play();
        });
        isPointerDown = false;
        isPointerEnter = false;
        isDragging = false;
        return;
    }
    // A non-interactable control never enters the pressed state, so its release falls through to
    // here.
    auto* selectable = GetComponent<engine::Selectable>();
    engine::Transform* lock = Lock.Get();
    if (isPointerEnter && !isDragging && lock && selectable && !selectable->Interactable() && Settings) {
        // A second tap during a shake must restart from the recorded position, or the punch would
        // begin off-centre.
        Tweens::Kill(*lock);
        lock->SetLocalPosition(lockedStateOriginalPosition);
        engine::Ref<engine::Transform> lockRef(lock);
        const engine::Vec3 home = lockedStateOriginalPosition;
        Tweens::PunchPosition(*lock, {10, 0, 0}, 0.5f, 10, 1)
            .SetEase(engine::Ease::InOutSine)
            .OnComplete([lockRef, home] {
                if (engine::Transform* l = lockRef.Get()) l->SetLocalPosition(home);
            });
        PlayHaptic();
    }
}

void UIButtonView::OnPointerEnter(engine::PointerEventData&) {
    isPointerEnter = true;
}
void UIButtonView::OnPointerExit(engine::PointerEventData&) {
    isPointerEnter = false;
}

void UIButtonView::OnBeginDrag(engine::PointerEventData& e) {
    engine::ScrollRect* scroll = scrollRectParent.Get();
    // Without a parent scroll view isDragging stays false, so a finger that moves but is released
    // over the control still counts as a tap.
    if (!scroll) return;
    isDragging = true;
    scroll->OnBeginDrag(e);
}

void UIButtonView::OnDrag(engine::PointerEventData& e) {
    engine::ScrollRect* scroll = scrollRectParent.Get();
    if (!scroll) return;
    // Set before Release below, which therefore skips the haptic and sound but still plays the
    // scale pop.
    isDragging = true;
    scroll->OnDrag(e);
    if (!isPointerDown) return;
    if (engine::GameObject* pressed = e.pointerPress.Get()) {
        if (auto* selectable = pressed->GetComponent<engine::Selectable>()) selectable->OnPointerUp(e);
        e.pointerPress.Reset();
    }
    Release();
}

void UIButtonView::OnEndDrag(engine::PointerEventData& e) {
    engine::ScrollRect* scroll = scrollRectParent.Get();
    if (!scroll) return;
    isDragging = false;
    scroll->OnEndDrag(e);
}

}  // namespace Pelmar::Common::View
