#pragma once
// Tweens of canvas values, made through the tween library's getter / setter tweens. Each
// targets the component it changes (so Tweens::Kill(component) stops it, and a destroyed
// component ends it quietly); rect tweens target the rect transform, like transform tweens.
#include "engine/math/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Slider;

namespace UiTweens {

Tween Color(Graphic& g, engine::Color end, float duration);
Tween Fade(Graphic& g, float endAlpha, float duration);
Tween Fade(CanvasGroup& group, float endAlpha, float duration);
Tween FillAmount(Image& image, float end, float duration);
Tween AnchorPos(RectTransform& rt, Vec2 end, float duration);
Tween AnchorPosX(RectTransform& rt, float end, float duration);
Tween AnchorPosY(RectTransform& rt, float end, float duration);
Tween SizeDelta(RectTransform& rt, Vec2 end, float duration);
// Listeners of the slider hear every step.
Tween Value(Slider& slider, float end, float duration);
Tween NormalizedPos(ScrollRect& scroll, Vec2 end, float duration);
Tween HorizontalNormalizedPos(ScrollRect& scroll, float end, float duration);
Tween VerticalNormalizedPos(ScrollRect& scroll, float end, float duration);

}  // namespace UiTweens

}  // namespace engine
