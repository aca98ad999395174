#pragma once
// The press feedback of every tappable control: it shrinks while pressed, pops slightly larger
// and back on release, and a counted tap (released over the control, no drag) plays a haptic
// pulse and the click sound. A locked control (not interactable) with a lock icon shakes the
// icon instead. Inside a scroll view, a drag that starts on the control goes to the scroll view
// and cancels the press: the control leaves its pressed look and no click fires. The looping
// animation of the same object pauses from the press until the release pop has finished.
// Every scale is relative to the object's scale on its first frame.
#include <memory>

#include "engine/canvas/EventHandlers.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Sequence.hpp"
#include "ui/UIFeedbackHooks.hpp"

namespace Pelmar::Common::View {

// Shared by many buttons.
struct UIButtonViewSettings {
    engine::Vec4 RaycastPadding{0, 0, 0, 0};
    float ScaleDuration = 0.15f;
    float ShrinkScale = 0.9f;
    float ReleaseScale = 1.1f;
    engine::Ease Ease = engine::Ease::InOutSine;
    Haptic::HapticEvent Haptic = Haptic::HapticEvent::ButtonUI;
    SFXAudioType SFX = SFXAudioType::buttonClick;
};

class UIButtonView : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler,
                     public engine::IDragHandler,
                     public engine::IBeginDragHandler,
                     public engine::IEndDragHandler {
public:
    UIButtonView() = default;
    UIButtonView(const UIButtonView& o) : Component(o), Settings(o.Settings), Lock(o.Lock) {}

    std::shared_ptr<const UIButtonViewSettings> Settings;
    engine::Ref<engine::Transform> Lock;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    bool IsPointerDown() const { return isPointerDown; }

protected:
    void Start() override;

private:
    bool IsValidTarget() const;
    void StopAnimation();
    void Release();
    void PlayHaptic() const;

    bool isPointerDown = false;
    bool isPointerEnter = false;
    bool isDragging = false;
    engine::Vec3 lockedStateOriginalPosition{0, 0, 0};
    engine::Ref<engine::ScrollRect> scrollRectParent;
    engine::Vec3 originalScale{1, 1, 1};
    engine::Sequence sequence;
};

}  // namespace Pelmar::Common::View
