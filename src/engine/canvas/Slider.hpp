#pragma once
// A value between a minimum and a maximum (whole numbers optional, rounded half to even),
// set from code or by pressing and dragging along it. Listeners hear the new value only when
// it changes. The fill rect's anchors (and a filled image's fill amount) and the handle rect's
// anchors follow the value. A press jumps to the pressed place; drags start at once (no drag
// threshold), so a slider inside a scroll view keeps its drags.
#include "engine/canvas/Selectable.hpp"
#include "engine/core/Event.hpp"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& other)
        : Selectable(other),
          m_Min(other.m_Min),
          m_Max(other.m_Max),
          m_WholeNumbers(other.m_WholeNumbers),
          m_Value(other.m_Value),
          m_Direction(other.m_Direction),
          m_FillRect(other.m_FillRect),
          m_HandleRect(other.m_HandleRect) {}

    Event<float> onValueChanged;

    float MinValue() const { return m_Min; }
    void SetMinValue(float v);
    float MaxValue() const { return m_Max; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool on);
    float Value() const { return m_Value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float v);
    Direction GetDirection() const { return m_Direction; }
    void SetDirection(Direction d);

    RectTransform* FillRect() const;
    void SetFillRect(RectTransform* rt);
    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* rt);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void VisitRefs(RefVisitor& visit) override;
private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int Axis() const {
        return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1;
    }
    bool Reversed() const {
        return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    }

    float m_Min = 0;
    float m_Max = 1;
    bool m_WholeNumbers = false;
    float m_Value = 0;
    Direction m_Direction = Direction::LeftToRight;
    Ref<RectTransform> m_FillRect;
    Ref<RectTransform> m_HandleRect;
};

}  // namespace engine
