/*
 * Event handlers set and clear three flags (pointer down, pointer inside, selected), and the
 * control's state is worked out from them and from interactability on request. No state is cached,
 * so a change in the canvas groups shows at the next query.
 */
#include "engine/canvas/Selectable.hpp"

#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

void Selectable::Awake() {
    GetGameObject().UseTransform<RectTransform>();
}

void Selectable::OnDisable() {
    m_PointerDown = false;
    m_PointerInside = false;
}

bool Selectable::IsInteractable() const {
    return m_Interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = m_TargetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

// The order of the tests decides when several states hold at once: a selected control under the
// pointer is Selected, not Highlighted, and a held press that leaves the control stops being
// Pressed until the pointer returns.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_PointerDown && m_PointerInside) return SelectionState::Pressed;
    if (m_Selected) return SelectionState::Selected;
    if (m_PointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// The press is recorded even when the control is not interactable, because IsPressed and
// CurrentSelectionState test that themselves.
void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    if (IsInteractable()) GetEngine().GetSystem<EventSystem>().SetSelectedGameObject(&GetGameObject());
    m_PointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    m_PointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_PointerInside = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_PointerInside = false;
}

void Selectable::OnSelect(BaseEventData&) {
    m_Selected = true;
}

void Selectable::OnDeselect(BaseEventData&) {
    m_Selected = false;
}

void Selectable::VisitRefs(RefVisitor& visit) {
    visit("m_TargetGraphic", m_TargetGraphic);
}

}  // namespace engine
