/*
 * Resizes a panel from its starting height and the canvas height. Awake finds the references and
 * applies the first size; Update then watches the canvas and calls SetHeight when its height
 * differs from the stored one.
 */
#include "ui/AdjustRectTransformHeight.hpp"

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/SafeAreaPanel.hpp"
#include "engine/core/GameObject.hpp"

namespace Pelmar::Common::Utils {

void AdjustRectTransformHeight::Awake() {
    // The search starts at the parent, and a reference that is already set is kept.
    engine::Transform* parent = GetTransform().Parent();
    if (!canvasRectTransform && parent)
        if (auto* canvas = parent->GetGameObject().GetComponentInParent<engine::Canvas>())
            canvasRectTransform = &canvas->GetRectTransform();
    if (!safeAreaRectTransform && parent)
        if (auto* safe = parent->GetGameObject().GetComponentInParent<engine::SafeAreaPanel>())
            safeAreaRectTransform = dynamic_cast<engine::RectTransform*>(&safe->GetTransform());
    rectTransform = dynamic_cast<engine::RectTransform*>(&GetTransform());
    // Read before SetHeight changes the size, so later results scale from the starting height and
    // don't compound.
    if (rectTransform) rectTransformHeight = rectTransform->Size().y;
    if (canvasRectTransform) screenHeight = canvasRectTransform->Size().y;
    SetHeight();
}

void AdjustRectTransformHeight::Update() {
    engine::RectTransform* canvas = canvasRectTransform.Get();
    if (!canvas) return;
    const float h = canvas->Size().y;
    if (h == screenHeight) return;
    screenHeight = h;
    SetHeight();
}

void AdjustRectTransformHeight::SetHeight() {
    engine::RectTransform* rt = rectTransform.Get();
    if (!rt || defaultHeight == 0) return;
    // With a starting height of 400, a canvas of 2400 and defaultHeight 1920, this gives 500; a
    // safe area 2300 high then takes off half the difference, 50, leaving 450.
    float height = rectTransformHeight * screenHeight / defaultHeight;
    if (engine::RectTransform* safe = safeAreaRectTransform.Get(); safe && canvasRectTransform)
        height -= 0.5f * (canvasRectTransform->Size().y - safe->Size().y);
    engine::Vec2 size = rt->SizeDelta();
    size.y = height;
    rt->SetSizeDelta(size);
}

}  // namespace Pelmar::Common::Utils
