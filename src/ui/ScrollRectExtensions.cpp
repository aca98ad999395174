/*
 * Turns a point or an item into a normalized scroll position that centres it in the viewport, then
 * applies that position at once or through a tween. The item form reduces the item to a point in
 * content units and hands over to the point form, which solves each scrolling axis separately.
 * When content or viewport is missing, the current position is returned, so the focus calls leave
 * the view where it is.
 */
#include "ui/ScrollRectExtensions.hpp"

#include "engine/canvas/UiTweens.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"

namespace ScrollRectExtensions {

namespace {

// Content and viewport, or null with a log line when the scroll view is not set up to focus.
const engine::RectTransform* ContentOf(const engine::ScrollRect& scrollView, const engine::RectTransform*& viewport) {
    const engine::RectTransform* content = scrollView.Content();
    viewport = content ? content->ParentRect() : nullptr;
    if (!content || !viewport) {
        engine::Log::Warning("Scroll view {} cannot focus: it needs a content rectangle inside a rectangle",
                             scrollView.GetGameObject().Name());
        return nullptr;
    }
    return content;
}

// The reachable travel is the scaled content minus the view. Content 1000, scale 1 and view 200
// leave 800: focus 500 gives (500 - 100) / 800 = 0.5, and focus 50 gives a negative value clamped
// to 0.
float FocusAxis(float current, float focus, float content, float scale, float view) {
    const float span = content * scale - view;
    // Also keeps the division below away from a zero span, when content and view are equally long.
    if (!(span > 0)) return current;
    return engine::Mathf::Clamp01((focus * scale - view * 0.5f) / span);
}

}  // namespace

engine::Vec2 CalculateFocusedScrollPosition(const engine::ScrollRect& scrollView, engine::Vec2 focusPoint) {
    engine::Vec2 pos = scrollView.NormalizedPosition();
    const engine::RectTransform* viewport = nullptr;
    const engine::RectTransform* content = ContentOf(scrollView, viewport);
    if (!content) return pos;
    const engine::Vec2 c = content->Size();
    const engine::Vec2 v = viewport->Size();
    // Focus and content size are in unscaled content units; the local scale brings them to the
    // viewport's units before they are compared with its size.
    const engine::Vec3 s = content->LocalScale();
    if (scrollView.Horizontal()) pos.x = FocusAxis(pos.x, focusPoint.x, c.x, s.x, v.x);
    if (scrollView.Vertical()) pos.y = FocusAxis(pos.y, focusPoint.y, c.y, s.y, v.y);
    return pos;
}

engine::Vec2 CalculateFocusedScrollPosition(const engine::ScrollRect& scrollView, const engine::RectTransform& item) {
    const engine::RectTransform* viewport = nullptr;
    const engine::RectTransform* content = ContentOf(scrollView, viewport);
    if (!content) return scrollView.NormalizedPosition();
    // World reads need the anchored layout of both chains settled.
    item.SyncChain();
    content->SyncChain();
    const engine::Vec2 centre = item.Rect().Center();
    const engine::Vec3 world = item.TransformPoint({centre.x, centre.y, 0});
    const engine::Vec3 p = content->InverseTransformPoint(world);
    const engine::Vec2 c = content->Size();
    const engine::Vec2 pivot = content->Pivot();
    // The inverse transform measures from the content's pivot, so size times pivot moves the
    // origin to the lower-left corner. With width 1000 and pivot 0.5, a local x of -200 becomes
    // 300.
    return CalculateFocusedScrollPosition(scrollView, engine::Vec2{p.x + c.x * pivot.x, p.y + c.y * pivot.y});
}

void FocusAtPoint(engine::ScrollRect& scrollView, engine::Vec2 focusPoint) {
    scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, focusPoint));
}

void FocusOnItem(engine::ScrollRect& scrollView, const engine::RectTransform& item) {
    scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, item));
}

void FocusAtPoint(engine::ScrollRect& scrollView, engine::Vec2 focusPoint, float duration) {
    engine::Tweens::Kill(scrollView);
    // The target is worked out once, at the call; content that moves or resizes during the tween
    // is not followed.
    engine::UiTweens::NormalizedPos(scrollView, CalculateFocusedScrollPosition(scrollView, focusPoint), duration);
}

void FocusOnItem(engine::ScrollRect& scrollView, const engine::RectTransform& item, float duration) {
    engine::Tweens::Kill(scrollView);
    engine::UiTweens::NormalizedPos(scrollView, CalculateFocusedScrollPosition(scrollView, item), duration);
}

}  // namespace ScrollRectExtensions
