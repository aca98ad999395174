/*
 * Turns the safe area into anchors, as fractions of the screen, one axis per call. It registers as
 * a layout controller while enabled, and the canvas service drives SetLayout.
 */
#include "engine/canvas/SafeAreaPanel.hpp"

#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

void SafeAreaPanel::Awake() {
    GetGameObject().UseTransform<RectTransform>();
}

void SafeAreaPanel::OnEnable() {
    GetEngine().GetSystem<CanvasSystem>().AddLayoutController(*this, *this);
}

void SafeAreaPanel::OnDisable() {
    if (auto* canvases = GetEngine().FindSystem<CanvasSystem>()) canvases->RemoveLayoutController(*this);
}

void SafeAreaPanel::SetLayout(int axis, bool) {
    auto* rt = RectTransform::Of(&GetTransform());
    if (!rt) return;
    const CanvasSystem& cs = GetEngine().GetSystem<CanvasSystem>();
    const Vec2 screen = cs.ScreenSize();
    // Guards the division below. On a screen 2000 wide with a safe area from 100 to 1900, the
    // anchors become 0.05 and 0.95.
    if (screen[axis] <= 0) return;
    const UiRect safe = cs.SafeArea();
    Vec2 min = rt->AnchorMin(), max = rt->AnchorMax();
    min[axis] = Mathf::Clamp01(safe.Min()[axis] / screen[axis]);
    max[axis] = Mathf::Clamp01(safe.Max()[axis] / screen[axis]);
    // SetAnchors walks the subtree even for equal values, hence the comparison.
    if (min != rt->AnchorMin() || max != rt->AnchorMax()) rt->SetAnchors(min, max);
    Vec2 sd = rt->SizeDelta();
    if (sd[axis] != 0) {
        sd[axis] = 0;
        rt->SetSizeDelta(sd);
    }
    Vec2 ap = rt->AnchoredPosition();
    if (ap[axis] != 0) {
        ap[axis] = 0;
        rt->SetAnchoredPosition(ap);
    }
}

}  // namespace engine
