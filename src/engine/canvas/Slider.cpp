/*
 * Keeps one clamped value and mirrors it in the anchors of the fill and the handle. Value changes
 * go through Set, which clamps, stores, updates the visuals and then notifies; presses and drags
 * reach it through UpdateDrag and SetNormalizedValue.
 */
#include "engine/canvas/Slider.hpp"

#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

RectTransform* Slider::FillRect() const {
    return m_FillRect.Get();
}
RectTransform* Slider::HandleRect() const {
    return m_HandleRect.Get();
}

void Slider::SetFillRect(RectTransform* rt) {
    m_FillRect = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    m_HandleRect = rt;
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    m_Min = v;
    // Brings the value into the new range. The separate UpdateVisuals is needed because Set
    // returns early on an unchanged value, though its place may have moved: 5 in 0..10 sits at
    // 0.5, but in 0..20 at 0.25.
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    m_Max = v;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    m_WholeNumbers = on;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    m_Direction = d;
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, m_Min, m_Max);
    if (m_WholeNumbers) c = Mathf::Round(c);
    return c;
}

void Slider::Set(float v, bool notify) {
    const float next = ClampValue(v);
    if (next == m_Value) return;
    // The value and visuals are updated before listeners run, so a listener reads the new state,
    // and one that sets the same value again ends at the test above.
    m_Value = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_Value);
}

float Slider::NormalizedValue() const {
    if (Mathf::Approximately(m_Min, m_Max)) return 0;
    return Mathf::InverseLerp(m_Min, m_Max, m_Value);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(m_Min, m_Max, v));
}

// With n = 0.25 a plain fill spans anchors 0 to 0.25, or 0.75 to 1 when reversed. A filled image
// keeps the full span and shows n through its fill amount instead.
void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = m_FillRect.Get()) {
        Vec2 min(0.0f), max(1.0f);
        if (auto* img = fill->GetGameObject().GetComponent<Image>();
            img && img->GetType() == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else if (Reversed()) {
            min[axis] = 1.0f - n;
        } else {
            max[axis] = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_HandleRect.Get()) {
        // Starts from the handle's current anchors so that those across the slide axis are kept.
        Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = max[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The area a press maps onto: the handle's parent, else the fill's.
    RectTransform* area = nullptr;
    if (RectTransform* h = m_HandleRect.Get()) area = h->ParentRect();
    if (!area)
        if (RectTransform* f = m_FillRect.Get()) area = f->ParentRect();
    if (!area) area = dynamic_cast<RectTransform*>(&GetTransform());
    if (!area) return;
    const int axis = Axis();
    const UiRect r = area->Rect();
    if (r.Size()[axis] <= 0) return;
    Vec2 local;
    if (!area->ScreenPointToLocalPoint(e.position, local)) return;
    // For an area starting at -50 and 200 wide, local 0 gives 50 / 200 = 0.25, or 0.75 when
    // reversed. Clamping lets a drag past either end hold the end value.
    const float t = Mathf::Clamp01((local[axis] - r.Position()[axis]) / r.Size()[axis]);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
    Selectable::OnPointerDown(e);
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::VisitRefs(RefVisitor& visit) {
    Selectable::VisitRefs(visit);
    visit("m_FillRect", m_FillRect);
    visit("m_HandleRect", m_HandleRect);
}

}  // namespace engine
