#pragma once
// The layout contract of the canvas.
//
// Layout elements say how big they would like to be along an axis: a minimum, a preferred and
// a flexible size (a share of leftover space). A value below 0 means "no opinion". Where an
// object has several elements (a label and a layout element, say), the one with the highest
// priority that has an opinion wins each value; ties take the largest. Missing values are 0,
// and the preferred size is never below the minimum.
//
// Layout controllers set sizes and positions: self controllers (size fitters, safe-area
// panels) size their own rectangle, the others (layout groups) place their children. A layout
// pass runs the horizontal axis over the whole tree, parents before children, then the
// vertical axis the same way, so a group's vertical layout can depend on widths set just
// before. On one object, self controllers go first.
#include "engine/math/Math.hpp"

namespace engine {

class RectTransform;

struct LayoutValues {
    float min = -1;
    float preferred = -1;
    float flexible = -1;
};

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual LayoutValues GetLayoutValues(int axis) const = 0;
    virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(int axis, bool force) = 0;
    virtual bool IsSelfController() const { return false; }
};

// Left out of its parent's layout group (a layout element with ignore layout).
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

namespace LayoutUtility {
// The resolved sizes of an element along an axis (no values below 0).
LayoutValues GetSizes(const RectTransform& rect, int axis);
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
bool IgnoresLayout(const RectTransform& rect);
// One layout pass over the active tree under `root`. Without `force`, a layout group whose
// inputs are as they were when it last laid out leaves its children where they are, so game
// code may move a child until something in the group changes.
void RunLayout(RectTransform& root, bool force);
}  // namespace LayoutUtility

}  // namespace engine
