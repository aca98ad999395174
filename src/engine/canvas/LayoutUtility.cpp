/*
 * Resolves the sizes an object asks for along an axis, and drives layout controllers through the
 * tree. GetSizes gathers the values of the live, enabled layout elements on one object and picks a
 * winner separately for minimum, preferred and flexible. RunLayout walks the tree once per axis,
 * running an object's controllers before visiting its children. Layout groups reached that way
 * call back into GetSizes and IgnoresLayout for the children they place.
 */
#include "engine/canvas/LayoutUtility.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

namespace LayoutUtility {

namespace {

bool Counts(const Component* c) {
    return c->IsActiveAndEnabled();
}

// Of the elements with an opinion on a value, the highest priority wins; ties take the largest.
using ElementValues = std::pair<const ILayoutElement*, LayoutValues>;

// Values below 0 are skipped before priority is looked at, while 0 is a real answer. With 80 and
// 120 at priority 0 and -1 at priority 1 the result is 120; were the last one 50, it would win
// although smaller.
template <class Pick>
float Resolve(std::span<const ElementValues> elements, Pick pick, float fallback) {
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
    // An element has a handful of sizing components; more than eight go to the heap.
    std::array<ElementValues, 8> local;
    std::vector<ElementValues> many;
    std::size_t count = 0;
    for (const auto& c : rect.GetGameObject().Components()) {
        if (!c->IsAlive()) continue;
        const ILayoutElement* e = c->AsLayoutElement();
        if (!e || !Counts(c.get())) continue;
        // A nested layout group answers by measuring its own children, so one query can descend
        // several levels.
        const ElementValues entry(e, e->GetLayoutValues(axis));
        if (count < local.size()) {
            local[count++] = entry;
        } else {
            // The ninth entry moves the first eight over, so `many` then holds the full list.
            // `count` stays at 8, which sends later entries here too.
            if (many.empty()) many.assign(local.begin(), local.end());
            many.push_back(entry);
        }
    }
    const std::span<const ElementValues> elements = many.empty()
                                                        ? std::span<const ElementValues>(local.data(), count)
                                                        : std::span<const ElementValues>(many);
    LayoutValues out;
    out.min = Resolve(
        elements, [](const LayoutValues& v) { return v.min; }, 0.0f);
    // The two values may come from different components, so a minimum of 60 and a preferred size
    // of 40 can meet here; the result is then 60.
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

// One enabled component that says so is enough; a disabled one has no say.
bool IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.GetGameObject().Components()) {
        if (!c->IsAlive()) continue;
        const ILayoutIgnorer* ig = c->AsLayoutIgnorer();
        if (ig && Counts(c.get()) && ig->IgnoreLayout()) return true;
    }
    return false;
}

namespace {

// Controllers come from the canvas service's registry (enabled ones only), not type queries:
// this runs over every element every frame.
void Pass(const CanvasSystem& canvases, RectTransform& rt, int axis, bool force) {
    GameObject& go = rt.GetGameObject();
    // Ends the walk for the whole subtree, not just this object.
    if (!go.ActiveInHierarchy()) return;
    // Collected first (self controllers, then the others), so a controller's work cannot
    // invalidate the walk; most elements have none, and those that do have one or two.
    ILayoutController* found[8];
    std::size_t count = 0;
    std::vector<ILayoutController*> more;
    const auto& components = go.Components();
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : components) {
            if (!c->AsLayoutController() || !c->IsAlive() || !Counts(c.get())) continue;
            ILayoutController* lc = canvases.LayoutControllerOf(*c);
            // Round 0 keeps self controllers and round 1 the others, so an object has its own size
            // before a group on it places children inside.
            if (!lc || lc->IsSelfController() != (pass == 0)) continue;
            if (count < 8)
                found[count++] = lc;
            else
                more.push_back(lc);
        }
    for (std::size_t i = 0; i < count; ++i) found[i]->SetLayout(axis, force);
    for (ILayoutController* lc : more) lc->SetLayout(axis, force);
    // Children come after this object's controllers, so their own controllers work from the sizes
    // just set here.
    const auto& children = rt.Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (auto* crt = RectTransform::Of(children[i])) Pass(canvases, *crt, axis, force);
}

}  // namespace

void RunLayout(RectTransform& root, bool force) {
    const CanvasSystem& canvases = root.GetEngine().GetSystem<CanvasSystem>();
    // With no controllers registered a pass would change nothing, so the tree is not walked.
    if (!canvases.HasLayoutControllers()) return;
    Pass(canvases, root, 0, force);
    Pass(canvases, root, 1, force);
}

}  // namespace LayoutUtility

}  // namespace engine
