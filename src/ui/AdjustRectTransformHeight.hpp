#pragma once
// Keeps a panel's height in proportion to its canvas's height (its editor height is right for a
// canvas `defaultHeight` high) and out of the unsafe band at the screen's edges, re-applied only
// when the canvas height changes. A zero `defaultHeight` would divide by zero: the resize is
// skipped and the panel keeps its height.
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Component.hpp"

namespace Pelmar::Common::Utils {

class AdjustRectTransformHeight : public engine::Component {
public:
    AdjustRectTransformHeight() = default;
    AdjustRectTransformHeight(const AdjustRectTransformHeight& o) : Component(o), defaultHeight(o.defaultHeight) {}

    float defaultHeight = 1920;
    engine::Ref<engine::RectTransform> canvasRectTransform;
    engine::Ref<engine::RectTransform> safeAreaRectTransform;
    float ScreenHeight() const { return screenHeight; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetHeight();
    engine::Ref<engine::RectTransform> rectTransform;
    float rectTransformHeight = 0;
    float screenHeight = 0;
};

}  // namespace Pelmar::Common::Utils
