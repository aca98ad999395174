/*
 * Registers with the canvas service while enabled and, when asked to lay out an axis, sets its own
 * rectangle to the size its layout elements ask for.
 */
#include "engine/canvas/ContentSizeFitter.hpp"

#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

void ContentSizeFitter::OnEnable() {
    GetEngine().GetSystem<CanvasSystem>().AddLayoutController(*this, *this);
}

void ContentSizeFitter::OnDisable() {
    if (auto* canvases = GetEngine().FindSystem<CanvasSystem>()) canvases->RemoveLayoutController(*this);
}

void ContentSizeFitter::SetLayout(int axis, bool) {
    const int a = axis == 0 ? 0 : 1;
    auto* rt = RectTransform::Of(&GetTransform());
    if (!rt || m_Fit[a] == FitMode::Unconstrained) return;
    const LayoutValues v = LayoutUtility::GetSizes(*rt, a);
    const float size = m_Fit[a] == FitMode::MinSize ? v.min : v.preferred;
    // A size that already matches is not written again, so a settled rectangle is left alone.
    if (rt->Size()[a] != size) rt->SetSizeWithCurrentAnchors(a, size);
}

}  // namespace engine
