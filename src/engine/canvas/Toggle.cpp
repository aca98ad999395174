/*
 * Implements on/off controls and the group that keeps them exclusive. A change goes through
 * Toggle::Set, which stores the new value, lets the group switch the others off through their own
 * Set, then updates the check mark and raises the event. The group keeps references in joining
 * order, and that order decides which toggle wins when the state has to be repaired.
 */
#include "engine/canvas/Toggle.hpp"

#include <algorithm>

#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/ToggleGroup.hpp"

namespace engine {

// ---- Toggle ------------------------------------------------------------------------------------

ToggleGroup* Toggle::Group() const {
    return m_Group.Get();
}

// Leaves the old group before joining the new one, so setting the same group again moves the
// toggle to the end of its order. An inactive toggle only stores the group here; OnEnable
// registers it later.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_Group.Get()) old->UnregisterToggle(*this);
    m_Group = group;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (m_IsOn) group->NotifyToggleOn(*this);
    }
}

Graphic* Toggle::CheckGraphic() const {
    return m_Graphic.Get();
}

void Toggle::SetCheckGraphic(Graphic* g) {
    m_Graphic = g;
    ShowState();
}

void Toggle::ShowState() const {
    if (Graphic* g = m_Graphic.Get()) g->SetRendererAlpha(m_IsOn ? 1.0f : 0.0f);
}

// A toggle that was on while disabled takes over the group when it returns: the others are turned
// off, and their listeners are told.
void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = m_Group.Get()) {
        g->RegisterToggle(*this);
        if (m_IsOn) g->NotifyToggleOn(*this);
    }
    ShowState();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = m_Group.Get()) g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::Set(bool value, bool notify) {
    if (m_IsOn == value) return;
    const bool was = m_IsOn;
    // Stored before the group is told. The others then find a toggle on when their own Set(false)
    // runs, and stay off; stored later, each would turn itself back on in a group that forbids
    // switching off.
    m_IsOn = value;
    ToggleGroup* g = m_Group.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // Tapping the only lit toggle sets it to false, finds none on and, where switching off is
        // not allowed, puts it back to true. The value then equals `was`, so no event is raised.
        if (m_IsOn || (!g->AnyTogglesOn() && !g->AllowSwitchOff())) {
            m_IsOn = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    ShowState();
    if (notify && m_IsOn != was) onValueChanged.Invoke(m_IsOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_IsOn);
}

void Toggle::VisitRefs(RefVisitor& visit) {
    Selectable::VisitRefs(visit);
    visit("m_Group", m_Group);
    visit("m_Graphic", m_Graphic);
}

// ---- ToggleGroup -------------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::Toggles() const {
    // A separate list of the live toggles, so callers can loop over it while listeners make
    // toggles join or leave the group.
    std::vector<Toggle*> out;
    for (const auto& r : m_Toggles)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->IsOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->IsOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : Toggles())
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::RegisterToggle(Toggle& t) {
    for (const auto& r : m_Toggles)
        if (r.Get() == &t) return;
    m_Toggles.emplace_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    std::erase_if(m_Toggles, [&](const Ref<Toggle>& r) { return r.Get() == &t || r.IsEmpty(); });
}

// Toggles already off return at once from Set, so only those that were on raise an event.
void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    for (Toggle* t : Toggles()) {
        if (t == &on) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = m_AllowSwitchOff;
    // Without this, the last toggle to go off would find none on and switch itself back on. The
    // group's own setting is restored after the loop.
    m_AllowSwitchOff = true;
    for (Toggle* t : Toggles()) {
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    m_AllowSwitchOff = allow;
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> toggles = Toggles();
    if (!m_AllowSwitchOff && !AnyTogglesOn() && !toggles.empty()) {
        toggles.front()->SetIsOn(true);
        NotifyToggleOn(*toggles.front());
    }
    // Read again because the step above may have turned one on. With B and D on, in joining order,
    // B stays and D goes off; D cannot bounce back, as B still counts as on.
    std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) {
        Toggle* first = GetFirstActiveToggle();
        for (Toggle* t : on)
            if (t != first) t->SetIsOn(false);
    }
}

}  // namespace engine
