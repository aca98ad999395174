#include "engine/canvas/LayoutUtility.hpp"

#include <algorithm>
#include <vector>

#include "engine/canvas/RectTransform.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

namespace LayoutUtility {

namespace {

bool Counts(const Component* c) {
    return c->IsActiveAndEnabled();
}

// Of the elements with an opinion on a value, the highest priority wins; ties take the largest.
template <class Pick>
float Resolve(const std::vector<std::pair<const ILayoutElement*, LayoutValues>>& elements, Pick pick,
              float fallback) {
    float value = fallback;
    int best = -2147483647;
    bool any = false;
    for (const auto& [e, v] : elements) {
        const float candidate = pick(v);
        if (candidate < 0) continue;
        const int priority = e->LayoutPriority();
        if (!any || priority > best) {
            value = candidate;
            best = priority;
            any = true;
        } else if (priority == best && candidate > value) {
            value = candidate;
        }
    }
    return value;
}

}  // namespace

LayoutValues GetSizes(const RectTransform& rect, int axis) {
    std::vector<std::pair<const ILayoutElement*, LayoutValues>> elements;
    for (const auto& c : rect.GetGameObject().Components()) {
        if (!c->IsAlive()) continue;
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !Counts(c.get())) continue;
        elements.emplace_back(e, e->GetLayoutValues(axis));
    }
    LayoutValues out;
    out.min = Resolve(
        elements, [](const LayoutValues& v) { return v.min; }, 0.0f);
    out.preferred = std::max(out.min, Resolve(
                                          elements, [](const LayoutValues& v) { return v.preferred; }, 0.0f));
    out.flexible = Resolve(
        elements, [](const LayoutValues& v) { return v.flexible; }, 0.0f);
    return out;
}

float GetMinSize(const RectTransform& rect, int axis) {
    return GetSizes(rect, axis).min;
}
float GetPreferredSize(const RectTransform& rect, int axis) {
    return GetSizes(rect, axis).preferred;
}
float GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetSizes(rect, axis).flexible;
}

bool IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.GetGameObject().Components()) {
        if (!c->IsAlive()) continue;
        auto* ig = dynamic_cast<const ILayoutIgnorer*>(c.get());
        if (ig && Counts(c.get()) && ig->IgnoreLayout()) return true;
    }
    return false;
}

namespace {

void Pass(RectTransform& rt, int axis, bool force) {
    GameObject& go = rt.GetGameObject();
    if (!go.ActiveInHierarchy()) return;
    // Collected first, so a controller's work cannot invalidate the walk.
    std::vector<ILayoutController*> self, others;
    for (const auto& c : go.Components()) {
        if (!c->IsAlive() || !Counts(c.get())) continue;
        if (auto* lc = dynamic_cast<ILayoutController*>(c.get()))
            (lc->IsSelfController() ? self : others).push_back(lc);
    }
    for (ILayoutController* lc : self) lc->SetLayout(axis, force);
    for (ILayoutController* lc : others) lc->SetLayout(axis, force);
    std::vector<Transform*> children = rt.Children();
    for (Transform* child : children)
        if (auto* crt = dynamic_cast<RectTransform*>(child)) Pass(*crt, axis, force);
}

}  // namespace

void RunLayout(RectTransform& root, bool force) {
    Pass(root, 0, force);
    Pass(root, 1, force);
}

}  // namespace LayoutUtility

}  // namespace engine
