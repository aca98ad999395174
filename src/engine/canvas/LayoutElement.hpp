#pragma once
// Overrides the layout sizes of its object (priority 1, above labels and images), or takes the
// object out of its parent's layout group altogether.
#include "engine/canvas/LayoutUtility.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;
    const ILayoutElement* AsLayoutElement() const override { return this; }
    const ILayoutIgnorer* AsLayoutIgnorer() const override { return this; }

    // -1 (the default) leaves a value to the other elements of the object.
    float MinWidth() const { return m_Min.x; }
    void SetMinWidth(float v) { m_Min.x = v; }
    float MinHeight() const { return m_Min.y; }
    void SetMinHeight(float v) { m_Min.y = v; }
    float PreferredWidth() const { return m_Preferred.x; }
    void SetPreferredWidth(float v) { m_Preferred.x = v; }
    float PreferredHeight() const { return m_Preferred.y; }
    void SetPreferredHeight(float v) { m_Preferred.y = v; }
    float FlexibleWidth() const { return m_Flexible.x; }
    void SetFlexibleWidth(float v) { m_Flexible.x = v; }
    float FlexibleHeight() const { return m_Flexible.y; }
    void SetFlexibleHeight(float v) { m_Flexible.y = v; }
    void SetLayoutPriority(int p) { m_Priority = p; }
    void SetIgnoreLayout(bool on) { m_Ignore = on; }

    LayoutValues GetLayoutValues(int axis) const override {
        const int a = axis == 0 ? 0 : 1;
        return LayoutValues{m_Min[a], m_Preferred[a], m_Flexible[a]};
    }
    int LayoutPriority() const override { return m_Priority; }
    bool IgnoreLayout() const override { return m_Ignore; }

private:
    Vec2 m_Min{-1, -1};
    Vec2 m_Preferred{-1, -1};
    Vec2 m_Flexible{-1, -1};
    int m_Priority = 1;
    bool m_Ignore = false;
};

}  // namespace engine
