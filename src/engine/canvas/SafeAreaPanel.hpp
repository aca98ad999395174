#pragma once
// Fits its rectangle to the screen's safe area (the canvas service's setting), by anchors, so
// content inside stays clear of notches and rounded corners. Meant as a direct child of a
// screen-space canvas, whose rectangle is the whole screen.
#include "engine/canvas/LayoutUtility.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class SafeAreaPanel : public Component, public ILayoutController {
public:
    SafeAreaPanel() = default;
    ILayoutController* AsLayoutController() override { return this; }
    SafeAreaPanel(const SafeAreaPanel&) = default;

    void SetLayout(int axis, bool force) override;
    bool IsSelfController() const override { return true; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
