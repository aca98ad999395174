#pragma once
// Base of the controls (button, toggle, slider, input field): an interactable flag, a target
// graphic (the one set, else the graphic on the same object) and the pointer state the
// control is in. A control is interactable when its own flag is on and every canvas group
// above it allows interaction; controls that are not ignore pointers but still take the hit,
// so nothing behind them reacts either. Pressing an interactable control selects it.
//
// Tints are how the control's target graphic looks in each state: the window multiplies the
// graphic's colour by the tint of the state it is in (pressed while held, disabled while its own
// interactable flag is off; a canvas group that only pauses input for a moment changes no look).
// They change nothing until set: a control's look is its screen's choice (see ui/UiStyle).
#include "engine/canvas/EventHandlers.hpp"
#include "engine/canvas/Graphic.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    struct Tints {
        Color normal{1, 1, 1, 1};
        Color pressed{1, 1, 1, 1};
        Color disabled{1, 1, 1, 1};
    };

    Selectable() = default;
    Selectable(const Selectable& other)
        : Component(other),
          m_Interactable(other.m_Interactable),
          m_TargetGraphic(other.m_TargetGraphic),
          m_Tints(other.m_Tints) {}

    const Tints& GetTints() const { return m_Tints; }
    void SetTints(const Tints& t) { m_Tints = t; }
    // The tint the target graphic is drawn with now.
    Color CurrentTint() const {
        if (!m_Interactable) return m_Tints.disabled;
        return IsPressed() ? m_Tints.pressed : m_Tints.normal;
    }

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    bool IsInteractable() const;

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { m_TargetGraphic = g; }

    bool IsPressed() const { return m_PointerDown && m_PointerInside && IsInteractable(); }
    bool IsHighlighted() const { return m_PointerInside && IsInteractable(); }
    SelectionState CurrentSelectionState() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

    void VisitRefs(RefVisitor& visit) override;
protected:
    void Awake() override;
    void OnDisable() override;

private:
    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic;
    bool m_PointerDown = false;
    bool m_PointerInside = false;
    bool m_Selected = false;
    Tints m_Tints;
};

}  // namespace engine
