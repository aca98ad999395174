/*
 * Builds tweens for canvas components by handing Tweens::To a target, a getter, a setter, an end
 * value and a duration. The functions set nothing themselves; values change when the setter is
 * run. The getters and setters capture the component by reference, so they are valid only while
 * that component exists.
 */
#include "engine/canvas/UiTweens.hpp"

#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/canvas/Slider.hpp"
#include "engine/tween/Tweens.hpp"

namespace engine {

namespace UiTweens {

// The type is written engine::Color because inside this namespace the plain name means this
// function.
Tween Color(Graphic& g, engine::Color end, float duration) {
    return Tweens::To(
        g, [&g] { return g.GetColor(); }, [&g](engine::Color c) { g.SetColor(c); }, end, duration);
}

// Drives the colour alpha, not the renderer alpha a Toggle sets on its check mark. The two
// multiply, so fading a check mark to 1 does not reveal it while its toggle is off.
Tween Fade(Graphic& g, float endAlpha, float duration) {
    return Tweens::To(
        g, [&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, endAlpha, duration);
}

Tween Fade(CanvasGroup& group, float endAlpha, float duration) {
    return Tweens::To(
        group, [&group] { return group.Alpha(); }, [&group](float a) { group.SetAlpha(a); }, endAlpha,
        duration);
}

// The end value is clamped to 0 to 1 before the tween is made, so asking for 1.4 runs to 1.
Tween FillAmount(Image& image, float end, float duration) {
    return Tweens::To(
        image, [&image] { return image.FillAmount(); }, [&image](float v) { image.SetFillAmount(v); },
        Mathf::Clamp01(end), duration);
}

// Writes both axes at each step, so an AnchorPosX or AnchorPosY tween on the same element at the
// same time competes with it.
Tween AnchorPos(RectTransform& rt, Vec2 end, float duration) {
    return Tweens::To(
        rt, [&rt] { return rt.AnchoredPosition(); }, [&rt](Vec2 p) { rt.SetAnchoredPosition(p); }, end,
        duration);
}

// The setter reads the current y each time instead of keeping the starting one, so an AnchorPosY
// tween can run alongside and neither undoes the other.
Tween AnchorPosX(RectTransform& rt, float end, float duration) {
    return Tweens::To(
        rt, [&rt] { return rt.AnchoredPosition().x; },
        [&rt](float x) { rt.SetAnchoredPosition(Vec2(x, rt.AnchoredPosition().y)); }, end, duration);
}

Tween AnchorPosY(RectTransform& rt, float end, float duration) {
    return Tweens::To(
        rt, [&rt] { return rt.AnchoredPosition().y; },
        [&rt](float y) { rt.SetAnchoredPosition(Vec2(rt.AnchoredPosition().x, y)); }, end, duration);
}

Tween SizeDelta(RectTransform& rt, Vec2 end, float duration) {
    return Tweens::To(
        rt, [&rt] { return rt.SizeDelta(); }, [&rt](Vec2 s) { rt.SetSizeDelta(s); }, end, duration);
}

// The end value is passed on as given, not clamped here as FillAmount does.
Tween Value(Slider& slider, float end, float duration) {
    return Tweens::To(
        slider, [&slider] { return slider.Value(); }, [&slider](float v) { slider.SetValue(v); }, end,
        duration);
}

Tween NormalizedPos(ScrollRect& scroll, Vec2 end, float duration) {
    return Tweens::To(
        scroll, [&scroll] { return scroll.NormalizedPosition(); },
        [&scroll](Vec2 p) { scroll.SetNormalizedPosition(p); }, end, duration);
}

Tween HorizontalNormalizedPos(ScrollRect& scroll, float end, float duration) {
    return Tweens::To(
        scroll, [&scroll] { return scroll.HorizontalNormalizedPosition(); },
        [&scroll](float v) { scroll.SetHorizontalNormalizedPosition(v); }, end, duration);
}

Tween VerticalNormalizedPos(ScrollRect& scroll, float end, float duration) {
    return Tweens::To(
        scroll, [&scroll] { return scroll.VerticalNormalizedPosition(); },
        [&scroll](float v) { scroll.SetVerticalNormalizedPosition(v); }, end, duration);
}

}  // namespace UiTweens

}  // namespace engine
