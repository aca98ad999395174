#pragma once
// A tab strip inside a screen (the card screen's characters / floaties / gliders): a row of tabs
// in one toggle group, each paired with a page. Choosing a tab hides every other page at once,
// fades its own page in and, a frame later, pops it from 0.8 to full size; OnTabActivated is
// raised with the tab's index in the same call, before the pop starts. The index in tabBarSets
// is the tab index everywhere; indices out of range are ignored quietly.
//
// First frame: the strip switches its first tab on, which activates the first page. A toggle
// group that keeps one toggle on would pick that first toggle by itself on its own first frame,
// and the strip's switch would then be no change, leaving no page active. So from its creation to
// its first frame the strip holds the group's allow-switch-off on, and puts the group's own
// setting back once its first tab is on.
//
// The pop runs as a routine on the UI manager's object, so it runs even when the strip is
// hidden; it holds a weak handle to the page and does nothing once the page is gone.
#include <vector>

#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/ToggleGroup.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "ui/TabView.hpp"

namespace Pelmar::Common::View {

struct TabBarSet {
    engine::Ref<TabView> Tab;
    engine::Ref<engine::CanvasGroup> Target;  // the tab's page
};

class TabBarView : public engine::Component {
public:
    TabBarView() = default;
    TabBarView(const TabBarView& other) : Component(other), tabBarSets(other.tabBarSets) {}

    static constexpr float PageFadeTime = 0.15f;
    static constexpr float PagePopTime = 0.15f;
    static constexpr float PagePopFrom = 0.8f;

    engine::Ref<engine::ToggleGroup> toggleGroup;
    engine::Ref<TabView> activeTab;
    std::vector<TabBarSet> tabBarSets;
    engine::Event<int> OnTabActivated;

    // -1 while no tab is active.
    int GetActiveTabIndex() const;
    TabView* GetTab(int tabIndex) const;
    engine::CanvasGroup* GetTabTarget(int tabIndex) const;
    // Switches that tab's toggle on; the tab already on is no change, so nothing happens.
    void SetActiveTab(int tabIndex);
    void SetNotificationActive(int index, bool value);

protected:
    void Awake() override;
    void Start() override;

private:
    bool InRange(int index) const { return index >= 0 && index < static_cast<int>(tabBarSets.size()); }
    int IndexOf(const TabView* tab) const;
    void OnToggleValueChanged(TabView* tab, bool value);
    void DeactivateTab(TabView* tab);
    void ActivateTab(TabView* tab);
    static engine::Routine PopPageNextFrame(engine::Ref<engine::CanvasGroup> page);
    static void PopPage(engine::CanvasGroup& page);

    bool m_HoldingAutoPick = false;
    bool m_GroupAllowSwitchOff = false;  // the group's own setting, put back on the first frame
};

}  // namespace Pelmar::Common::View
