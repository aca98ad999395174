#pragma once
// Base of the layout groups: places the active children of its object (those that do not
// ignore layout) inside its rectangle less the padding, aligned by the child alignment, and
// reports the space they need as its own layout sizes. Children it places are anchored to the
// parent's top-left corner, so rows read from the top; positions along the vertical axis are
// measured downwards from the top padding.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/canvas/LayoutUtility.hpp"
#include "engine/canvas/UiTypes.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class RectTransform;

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other)
        : Component(other), m_Padding(other.m_Padding), m_ChildAlignment(other.m_ChildAlignment) {}
    const ILayoutElement* AsLayoutElement() const override { return this; }
    ILayoutController* AsLayoutController() override { return this; }

    RectOffset Padding() const { return m_Padding; }
    void SetPadding(RectOffset p) { m_Padding = p; }
    TextAnchor ChildAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor a) { m_ChildAlignment = a; }

    // The children this group places, in sibling order.
    std::vector<RectTransform*> RectChildren() const;
    // The same children visited in place (reversed when asked), without building a list: the
    // layout passes run every frame and must not allocate.
    template <class F>
    void ForEachRectChild(F&& f, bool reverse = false) const {
        const std::vector<Transform*>& children = GetTransform().Children();
        const std::size_t n = children.size();
        for (std::size_t i = 0; i < n; ++i)
            if (RectTransform* rt = Placed(children[reverse ? n - 1 - i : i])) f(*rt);
    }
    int RectChildCount() const;
    RectTransform& GetRectTransform() const;

    void SetLayout(int axis, bool force) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void SetLayoutAlongAxis(int axis) = 0;
    // Settings that change the result, for telling whether anything changed since last time.
    virtual void AppendSettings(std::vector<std::uint32_t>& out) const = 0;

    // Where content `requiredSpaceWithoutPadding` long starts along `axis`, after padding and
    // alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Anchor the child to the top-left corner and put it at `pos` (from the padding edge, down
    // for the vertical axis), resizing it to `size` when one is given.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos,
                                  std::optional<float> size = std::nullopt);

private:
    // The child as a rect transform if this group places it (active, not ignoring layout).
    static RectTransform* Placed(Transform* child);
    // What this axis's layout depends on: own size, settings, and each child's values on it,
    // written into `out` (its storage is kept from frame to frame).
    void Signature(int axis, std::vector<std::uint32_t>& out) const;

    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    std::vector<std::uint32_t> m_LastInputs[2];
    std::vector<std::uint32_t> m_Inputs;  // this pass's, compared with the last
};

// A row or a column of children: spacing between them, and for each axis whether the group
// sets the children's size (control child size) and whether they grow to fill the space
// (force expand, which counts each child as flexible 1 at least).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    float Spacing() const { return m_Spacing; }
    void SetSpacing(float s) { m_Spacing = s; }
    bool ChildForceExpandWidth() const { return m_ForceExpand[0]; }
    void SetChildForceExpandWidth(bool on) { m_ForceExpand[0] = on; }
    bool ChildForceExpandHeight() const { return m_ForceExpand[1]; }
    void SetChildForceExpandHeight(bool on) { m_ForceExpand[1] = on; }
    bool ChildControlWidth() const { return m_ControlSize[0]; }
    void SetChildControlWidth(bool on) { m_ControlSize[0] = on; }
    bool ChildControlHeight() const { return m_ControlSize[1]; }
    void SetChildControlHeight(bool on) { m_ControlSize[1] = on; }
    bool ReverseArrangement() const { return m_Reverse; }
    void SetReverseArrangement(bool on) { m_Reverse = on; }

    LayoutValues GetLayoutValues(int axis) const override;

protected:
    virtual bool IsVertical() const = 0;
    void SetLayoutAlongAxis(int axis) override;
    void AppendSettings(std::vector<std::uint32_t>& out) const override;

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes GetChildSizes(const RectTransform& child, int axis) const;

    float m_Spacing = 0;
    bool m_ForceExpand[2] = {true, true};
    bool m_ControlSize[2] = {true, true};
    bool m_Reverse = false;
};

}  // namespace engine
