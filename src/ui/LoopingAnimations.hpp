#pragma once
// The endless animations that draw the eye to UI elements. Each plays while its component is
// enabled and, when disabled, stops and puts the element back exactly as it was when the
// component was created. Play without a Stop before it starts a second animation on top; the
// press feedback always stops first. All run in scaled time.
//
//   UIFlashingAnimation  the image goes to white and back (half the duration each way), yoyo.
//   UIFloatingAnimation  the local x or y drifts `offset` away and back, yoyo.
//   UIScalingAnimation   the local scale breathes to `scaleFactor` (absolute) and back, yoyo.
//   UIShakingAnimation   a pause of `interval`, then `shakeCount` rotation punches, repeated.
#include "engine/canvas/Image.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/ShineEffect.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Sequence.hpp"
#include "ui/IUIAnimation.hpp"

namespace Pelmar::Common::Animation {

class UIFlashingAnimation : public engine::Component, public IUIAnimation {
public:
    UIFlashingAnimation() = default;
    UIFlashingAnimation(const UIFlashingAnimation& o) : Component(o), duration(o.duration) {}
    float duration = 1.0f;
    void Play() override;
    void Stop() override;

protected:
    void Awake() override;
    void OnEnable() override { Play(); }
    void OnDisable() override { Stop(); }

private:
    engine::Ref<engine::Image> image;
    engine::Color startColor{1, 1, 1, 1};
    engine::Sequence sequence;
};

enum class FloatAxis { X = 0, Y = 1 };

class UIFloatingAnimation : public engine::Component, public IUIAnimation {
public:
    UIFloatingAnimation() = default;
    UIFloatingAnimation(const UIFloatingAnimation&) = default;
    FloatAxis axis = FloatAxis::X;
    float duration = 1.0f;
    float offset = 10.0f;
    engine::Ease ease = engine::Ease::InOutSine;
    void Play() override;
    void Stop() override;

protected:
    void Awake() override;
    void OnEnable() override { Play(); }
    void OnDisable() override { Stop(); }

private:
    engine::Vec3 startPosition{0, 0, 0};
};

class UIScalingAnimation : public engine::Component, public IUIAnimation {
public:
    UIScalingAnimation() = default;
    UIScalingAnimation(const UIScalingAnimation&) = default;
    engine::Vec3 scaleFactor{1.2f, 1.2f, 1.2f};
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::InOutSine;
    void Play() override;
    void Stop() override;

protected:
    void Awake() override;
    void OnEnable() override { Play(); }
    void OnDisable() override { Stop(); }

private:
    engine::Vec3 originalScale{1, 1, 1};
};

class UIShakingAnimation : public engine::Component, public IUIAnimation {
public:
    UIShakingAnimation() = default;
    UIShakingAnimation(const UIShakingAnimation& o)
        : Component(o), duration(o.duration), interval(o.interval), shakeStrength(o.shakeStrength),
          shakeCount(o.shakeCount) {}
    float duration = 0.2f;
    float interval = 2.5f;
    float shakeStrength = 10.0f;
    int shakeCount = 3;
    void Play() override;
    void Stop() override;

protected:
    void Awake() override;
    void OnEnable() override { Play(); }
    void OnDisable() override { Stop(); }

private:
    engine::Vec3 startRotation{0, 0, 0};
    engine::Sequence sequence;
};

}  // namespace Pelmar::Common::Animation

// Restarts a shine sweep across its graphic each time it is enabled.
class PlayUIShinyOnEnable : public engine::Component {
public:
    PlayUIShinyOnEnable() = default;
    PlayUIShinyOnEnable(const PlayUIShinyOnEnable&) = default;
    engine::Ref<engine::ShineEffect> uIShiny;

protected:
    void OnEnable() override;
};
