#pragma once
// An on/off control. A tap flips it; its listeners hear the new value only when the value
// really changes. In a toggle group, turning one on turns the group's other toggles off first
// (their listeners hear false, in the order they joined the group) and then this one's hear
// true; turning off the only toggle that is on, in a group that does not allow switching off,
// leaves it on and says nothing. The check mark graphic shows (renderer alpha 1) while on.
#include "engine/canvas/Selectable.hpp"
#include "engine/core/Event.hpp"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other)
        : Selectable(other), m_IsOn(other.m_IsOn), m_Group(other.m_Group), m_Graphic(other.m_Graphic) {}

    Event<bool> onValueChanged;

    bool IsOn() const { return m_IsOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);

    Graphic* CheckGraphic() const;
    void SetCheckGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;
    void VisitRefs(RefVisitor& visit) override;
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowState() const;

    bool m_IsOn = false;
    Ref<ToggleGroup> m_Group;
    Ref<Graphic> m_Graphic;
};

}  // namespace engine
