#include "ui/SettingsToggle.hpp"

namespace Game {

// The tap is wired on creation rather than on the first frame: the popup hides itself on its
// first frame, so its switches may only see their first frame after the popup has opened.
void SettingsToggle::Awake() {
    if (button) button->onClick.Add(this, [this] { Toggle(); });
}

void SettingsToggle::Start() {
    Refresh();
}

void SettingsToggle::Init(bool isOn, std::function<void()> toggleCallback) {
    _isOn = isOn;
    _toggleCallback = std::move(toggleCallback);
    Refresh();
}

void SettingsToggle::Toggle() {
    _isOn = !_isOn;
    if (_toggleCallback) _toggleCallback();
    Refresh();
}

void SettingsToggle::Refresh() {
    if (on) on->SetActive(_isOn);
    if (off) off->SetActive(!_isOn);
}

}  // namespace Game
