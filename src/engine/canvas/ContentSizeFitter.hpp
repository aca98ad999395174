#pragma once
// Sizes its own rectangle to the minimum or preferred size of its layout elements (a label's
// text, a layout group's children), per axis; unconstrained leaves that axis alone.
#include "engine/canvas/LayoutUtility.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    ILayoutController* AsLayoutController() override { return this; }
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode HorizontalFit() const { return m_Fit[0]; }
    void SetHorizontalFit(FitMode m) { m_Fit[0] = m; }
    FitMode VerticalFit() const { return m_Fit[1]; }
    void SetVerticalFit(FitMode m) { m_Fit[1] = m; }

    void SetLayout(int axis, bool force) override;
    bool IsSelfController() const override { return true; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    FitMode m_Fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine
