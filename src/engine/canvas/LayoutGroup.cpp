/*
 * Places child rectangles in a row or a column and works out the sizes the group asks for itself.
 * A group is registered with the canvas system while enabled, and a layout pass calls SetLayout
 * once per axis. That compares a signature of the inputs with the one stored after the last
 * placement, and calls SetLayoutAlongAxis only on a difference or when forced. Measuring and
 * placing share GetChildSizes, so the space reported and the space handed out follow the same
 * rules.
 */
#include "engine/canvas/LayoutGroup.hpp"

#include <algorithm>
#include <bit>

#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

namespace {

// Stores the bit pattern, so signatures compare exactly: the smallest change in a float counts,
// and a NaN still equals itself.
void PushFloat(std::vector<std::uint32_t>& out, float v) {
    out.push_back(std::bit_cast<std::uint32_t>(v));
}

// Low word first, then the high one. Widening to 64 bits before the shift keeps a shift by 32
// defined where pointers have 32 bits.
void PushPointer(std::vector<std::uint32_t>& out, const void* p) {
    const auto bits = reinterpret_cast<std::uintptr_t>(p);
    out.push_back(static_cast<std::uint32_t>(bits));
    out.push_back(static_cast<std::uint32_t>(static_cast<std::uint64_t>(bits) >> 32));
}

}  // namespace

// ---- LayoutGroup ---------------------------------------------------------------------------

void LayoutGroup::Awake() {
    GetGameObject().UseTransform<RectTransform>();
}

void LayoutGroup::OnEnable() {
    GetEngine().GetSystem<CanvasSystem>().AddLayoutController(*this, *this);
}

void LayoutGroup::OnDisable() {
    if (auto* canvases = GetEngine().FindSystem<CanvasSystem>()) canvases->RemoveLayoutController(*this);
}

RectTransform& LayoutGroup::GetRectTransform() const {
    if (auto* rt = RectTransform::Of(&GetTransform())) return *rt;
    return GetGameObject().UseTransform<RectTransform>();
}

RectTransform* LayoutGroup::Placed(Transform* child) {
    auto* rt = RectTransform::Of(child);
    if (!rt || !rt->GetGameObject().ActiveInHierarchy()) return nullptr;
    if (LayoutUtility::IgnoresLayout(*rt)) return nullptr;
    return rt;
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    ForEachRectChild([&](RectTransform& rt) { out.push_back(&rt); });
    return out;
}

int LayoutGroup::RectChildCount() const {
    int n = 0;
    ForEachRectChild([&](RectTransform&) { ++n; });
    return n;
}

// Child addresses go in by sibling order, so adding, removing or reordering children changes the
// signature. A child's position is left out on purpose of the comparison: moving a child does not
// by itself cause a new layout. A setting added to a group must be pushed here or in
// AppendSettings, or changing it has no effect until something else differs.
void LayoutGroup::Signature(int axis, std::vector<std::uint32_t>& sig) const {
    sig.clear();
    const Vec2 size = GetRectTransform().Size();
    PushFloat(sig, size.x);
    PushFloat(sig, size.y);
    PushFloat(sig, m_Padding.left);
    PushFloat(sig, m_Padding.right);
    PushFloat(sig, m_Padding.top);
    PushFloat(sig, m_Padding.bottom);
    sig.push_back(static_cast<std::uint32_t>(m_ChildAlignment));
    AppendSettings(sig);
    ForEachRectChild([&](RectTransform& child) {
        PushPointer(sig, &child);
        const LayoutValues v = LayoutUtility::GetSizes(child, axis);
        PushFloat(sig, v.min);
        PushFloat(sig, v.preferred);
        PushFloat(sig, v.flexible);
        PushFloat(sig, child.SizeDelta()[axis]);
        PushFloat(sig, child.Pivot()[axis]);
        PushFloat(sig, child.LocalScale()[axis]);
    });
}

void LayoutGroup::SetLayout(int axis, bool force) {
    const int a = axis == 0 ? 0 : 1;
    // An empty stored signature means this axis was never laid out; a computed one always holds at
    // least the group's own size.
    if (!force && !m_LastInputs[a].empty()) {
        Signature(a, m_Inputs);
        if (m_Inputs == m_LastInputs[a]) return;
    }
    SetLayoutAlongAxis(a);
    // Taken after placing, so the next pass compares against the state this one left.
    Signature(a, m_LastInputs[a]);
}

// For width 200, padding 10 on both sides and content 100, the surplus is 200 - 120 = 80; an
// alignment factor of 0.5 gives a start of 10 + 40 = 50. When content is too long the surplus is
// negative, and any factor above 0 moves the start back before the padding edge.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical());
    const float available = GetRectTransform().Size()[axis];
    const float surplus = available - required;
    return (axis == 0 ? m_Padding.left : m_Padding.top) + surplus * AlignmentOnAxis(m_ChildAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, std::optional<float> size) {
    const Vec2 up(0, 1);
    // Anchors come first: with both on one point, the size delta written below is the child's size
    // itself.
    if (child.AnchorMin() != up || child.AnchorMax() != up) child.SetAnchors(up, up);
    if (size) {
        Vec2 sd = child.SizeDelta();
        sd[axis] = *size;
        child.SetSizeDelta(sd);
    }
    const float s = size ? *size : child.SizeDelta()[axis];
    Vec2 ap = child.AnchoredPosition();
    // The anchored position locates the pivot, and y grows upwards while `pos` grows downwards.
    // With pos 10, size 40 and pivot 0.25, the result is 10 + 10 = 20 horizontally and -10 - 30 =
    // -40 vertically.
    ap[axis] = axis == 0 ? pos + s * child.Pivot()[axis] : -pos - s * (1.0f - child.Pivot()[axis]);
    child.SetAnchoredPosition(ap);
}

// ---- HorizontalOrVerticalLayoutGroup ---------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<std::uint32_t>& out) const {
    PushFloat(out, m_Spacing);
    // One bit per flag, so no two combinations of flags look alike.
    out.push_back((m_ForceExpand[0] ? 1u : 0u) | (m_ForceExpand[1] ? 2u : 0u) | (m_ControlSize[0] ? 4u : 0u) |
                  (m_ControlSize[1] ? 8u : 0u) | (m_Reverse ? 16u : 0u) | (IsVertical() ? 32u : 0u));
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform& child, int axis) const {
    ChildSizes s{};
    // A child whose size is not controlled counts with its present size as both minimum and
    // preferred.
    if (!m_ControlSize[axis]) {
        s.min = child.SizeDelta()[axis];
        s.preferred = s.min;
        s.flexible = 0;
    } else {
        const LayoutValues v = LayoutUtility::GetSizes(child, axis);
        s.min = v.min;
        s.preferred = v.preferred;
        s.flexible = v.flexible;
    }
    if (m_ForceExpand[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutValues HorizontalOrVerticalLayoutGroup::GetLayoutValues(int axis) const {
    const RectOffset pad = Padding();
    const float combinedPadding = axis == 0 ? pad.Horizontal() : pad.Vertical();
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when measuring across the arrangement: the width of a column or the height of a row.
    // There the largest child decides; along the arrangement the children add up.
    const bool alongOtherAxis = IsVertical() ^ (axis == 1);
    int count = 0;
    ForEachRectChild([&](const RectTransform& child) {
        ++count;
        const ChildSizes s = GetChildSizes(child, axis);
        if (alongOtherAxis) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + m_Spacing;
            totalPreferred += s.preferred + m_Spacing;
            totalFlexible += s.flexible;
        }
    });
    // The loop adds spacing after each child, so one is taken back: three children of 50 with
    // spacing 10 give 180 - 10 = 170. An empty group has none to take back.
    if (!alongOtherAxis && count > 0) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    return LayoutValues{totalMin, totalPreferred, totalFlexible};
}

void HorizontalOrVerticalLayoutGroup::SetLayoutAlongAxis(int axis) {
    const RectOffset pad = Padding();
    const float size = GetRectTransform().Size()[axis];
    const float alignment = AlignmentOnAxis(ChildAlignment(), axis);
    const bool alongOtherAxis = IsVertical() ^ (axis == 1);
    const float combinedPadding = axis == 0 ? pad.Horizontal() : pad.Vertical();
    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        ForEachRectChild(
            [&](RectTransform& child) {
                const ChildSizes s = GetChildSizes(child, axis);
                // A flexible child fills the inner size, any other stops at its preferred size:
                // with 180 inside and 100 preferred, 180 or 100. The minimum holds even when it
                // overflows the group.
                const float required = Mathf::Clamp(innerSize, s.min, s.flexible > 0 ? size : s.preferred);
                const float start = GetStartOffset(axis, required);
                if (m_ControlSize[axis]) {
                    SetChildAlongAxis(child, axis, start, required);
                } else {
                    // The child keeps its size and is aligned within the slot it would have
                    // filled.
                    const float offsetInCell = (required - child.SizeDelta()[axis]) * alignment;
                    SetChildAlongAxis(child, axis, start + offsetInCell);
                }
            },
            m_Reverse);
        return;
    }

    const LayoutValues totals = GetLayoutValues(axis);
    float pos = axis == 0 ? pad.left : pad.top;
    float itemFlexibleMultiplier = 0;
    const float surplus = size - totals.preferred;
    // Leftover space either moves the whole block by the alignment or, if any child is flexible,
    // is shared out by weight: a surplus of 100 over weights 1 and 3 adds 25 and 75.
    if (surplus > 0) {
        if (totals.flexible == 0)
            pos = GetStartOffset(axis, totals.preferred - combinedPadding);
        else if (totals.flexible > 0)
            itemFlexibleMultiplier = surplus / totals.flexible;
    }
    float minMaxLerp = 0;
    // Below the preferred total, all children shrink towards their minimum by the same fraction:
    // size 150 between totals 100 and 200 gives 0.5. Equal totals would divide by zero, and need
    // no blend.
    if (totals.min != totals.preferred)
        minMaxLerp = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));

    ForEachRectChild(
        [&](RectTransform& child) {
            const ChildSizes s = GetChildSizes(child, axis);
            float childSize = Mathf::Lerp(s.min, s.preferred, minMaxLerp);
            childSize += s.flexible * itemFlexibleMultiplier;
            if (m_ControlSize[axis]) {
                SetChildAlongAxis(child, axis, pos, childSize);
            } else {
                const float offsetInCell = (childSize - child.SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, pos + offsetInCell);
            }
            // Advances by the slot, not by the child's own size, so an uncontrolled child in a
            // wider slot still leaves the next one in its place.
            pos += childSize + m_Spacing;
        },
        m_Reverse);
}

}  // namespace engine
