/*
 * Runs the click listeners for left-button clicks and code presses, only while active and
 * interactable.
 */
#include "engine/canvas/Button.hpp"

namespace engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

}  // namespace engine
