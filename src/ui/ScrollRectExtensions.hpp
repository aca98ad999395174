#pragma once
// Scrolling a scroll view so that a point or an item sits in the middle of its viewport, as far
// as the content allows (each axis clamped to 0..1). Points are in the content's local units
// measured from its lower-left corner; the viewport is the content's parent rectangle. An axis
// that does not scroll, or whose content fits, keeps its current position. The timed forms kill
// the scroll view's running tweens first, so the last focus wins.
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/math/Math.hpp"

namespace ScrollRectExtensions {

engine::Vec2 CalculateFocusedScrollPosition(const engine::ScrollRect& scrollView, engine::Vec2 focusPoint);
engine::Vec2 CalculateFocusedScrollPosition(const engine::ScrollRect& scrollView, const engine::RectTransform& item);

void FocusAtPoint(engine::ScrollRect& scrollView, engine::Vec2 focusPoint);
void FocusOnItem(engine::ScrollRect& scrollView, const engine::RectTransform& item);
void FocusAtPoint(engine::ScrollRect& scrollView, engine::Vec2 focusPoint, float duration);
void FocusOnItem(engine::ScrollRect& scrollView, const engine::RectTransform& item, float duration);

}  // namespace ScrollRectExtensions
