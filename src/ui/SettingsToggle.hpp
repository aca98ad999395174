#pragma once
// An on/off switch made of a button and two looks. A tap flips it, then calls its callback,
// which reads the new state through IsOn().
#include <functional>

#include "engine/canvas/Button.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Game {

class SettingsToggle : public engine::Component {
public:
    SettingsToggle() = default;
    SettingsToggle(const SettingsToggle& o) : Component(o), button(o.button), on(o.on), off(o.off), _isOn(o._isOn) {}

    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> on;
    engine::Ref<engine::GameObject> off;

    void Init(bool isOn, std::function<void()> toggleCallback);
    bool IsOn() const { return _isOn; }
    void Toggle();

protected:
    void Awake() override;
    void Start() override;

private:
    void Refresh();
    bool _isOn = false;
    std::function<void()> _toggleCallback;
};

}  // namespace Game
