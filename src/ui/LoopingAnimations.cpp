/*
 * Loops tweens on the colour, position, scale or rotation of a UI element. Awake records the
 * resting value, Play starts a tween with loop count -1, and Stop kills it before writing that
 * value back, as a live tween would overwrite it. Flashing and shaking chain their steps in a
 * stored sequence, while floating and scaling run one tween that Stop finds by its transform.
 */
#include "ui/LoopingAnimations.hpp"

#include "engine/canvas/UiTweens.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"

namespace Pelmar::Common::Animation {

using engine::LoopType;
namespace Tweens = engine::Tweens;

void UIFlashingAnimation::Awake() {
    image = GetComponent<engine::Image>();
    if (image) startColor = image->GetColor();
}

void UIFlashingAnimation::Play() {
    engine::Image* img = image.Get();
    if (!img) return;
    sequence = Tweens::CreateSequence(GetEngine());
    // An image whose own colour is already white shows no flash, since both halves then end on the
    // same colour.
    sequence.Append(engine::UiTweens::Color(*img, engine::Color{1, 1, 1, 1}, duration * 0.5f));
    sequence.Append(engine::UiTweens::Color(*img, startColor, duration * 0.5f));
    sequence.SetLoops(-1, LoopType::Yoyo).SetTarget(img);
}

void UIFlashingAnimation::Stop() {
    if (sequence.IsActive()) sequence.Kill();
    if (engine::Image* img = image.Get()) {
        Tweens::Kill(*img);
        img->SetColor(startColor);
    }
}

void UIFloatingAnimation::Awake() { startPosition = GetTransform().LocalPosition(); }

void UIFloatingAnimation::Play() {
    engine::Tween t;
    // The goal is counted from the recorded position, not the current one, so repeated plays do
    // not drift: y 40 with offset 10 always heads for 50.
    if (axis == FloatAxis::Y) t = Tweens::LocalMoveY(GetTransform(), startPosition.y + offset, duration);
    else if (axis == FloatAxis::X) t = Tweens::LocalMoveX(GetTransform(), startPosition.x + offset, duration);
    else return;
    t.SetEase(ease).SetLoops(-1, LoopType::Yoyo);
}

void UIFloatingAnimation::Stop() {
    Tweens::Kill(GetTransform());
    GetTransform().SetLocalPosition(startPosition);
}

void UIScalingAnimation::Awake() { originalScale = GetTransform().LocalScale(); }

void UIScalingAnimation::Play() {
    Tweens::Scale(GetTransform(), scaleFactor, duration).SetEase(ease).SetLoops(-1, LoopType::Yoyo);
}

void UIScalingAnimation::Stop() {
    Tweens::Kill(GetTransform());
    GetTransform().SetLocalScale(originalScale);
}

void UIShakingAnimation::Awake() { startRotation = GetTransform().LocalEulerAngles(); }

void UIShakingAnimation::Play() {
    sequence = Tweens::CreateSequence(GetEngine());
    sequence.AppendInterval(interval);
    // With the defaults one cycle lasts 2.5 + 3 * 0.2 = 3.1 seconds. The pause comes first, so
    // nothing shakes right after enabling.
    for (int i = 0; i < shakeCount; ++i)
        sequence.Append(Tweens::PunchRotation(GetTransform(), {0, 0, shakeStrength}, duration, 10, 1)
                            .SetEase(engine::Ease::InOutSine));
    sequence.SetLoops(-1, LoopType::Restart).SetTarget(&GetTransform());
}

void UIShakingAnimation::Stop() {
    if (sequence.IsActive()) sequence.Kill();
    Tweens::Kill(GetTransform());
    GetTransform().SetLocalEulerAngles(startRotation);
}

}  // namespace Pelmar::Common::Animation

void PlayUIShinyOnEnable::OnEnable() {
    if (engine::ShineEffect* shine = uIShiny.Get()) {
        shine->Stop();
        shine->Play();
    }
}
