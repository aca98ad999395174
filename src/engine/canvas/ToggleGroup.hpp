#pragma once
// Keeps at most one of its toggles on (exactly one unless switching off is allowed). Toggles
// join when they are enabled with the group set, in that order, and leave when disabled.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other) : Component(other), m_AllowSwitchOff(other.m_AllowSwitchOff) {}

    bool AllowSwitchOff() const { return m_AllowSwitchOff; }
    void SetAllowSwitchOff(bool on) { m_AllowSwitchOff = on; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    std::vector<Toggle*> Toggles() const;
    // Everything off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);

    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    // `t` was turned on: turn the others off.
    void NotifyToggleOn(Toggle& t, bool notify = true);
    // One on when switching off is not allowed; never more than one.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

private:
    bool m_AllowSwitchOff = false;
    std::vector<Ref<Toggle>> m_Toggles;
};

}  // namespace engine
