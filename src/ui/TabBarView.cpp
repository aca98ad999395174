/*
 * Drives a set of pages from the toggles of a tab strip. Taps and SetActiveTab both end in a
 * toggle change, and the listener added in Start turns that into hiding the other pages and
 * showing the chosen one. Awake must run before the toggle group's first frame, and Start must add
 * its listeners before switching the first tab on, or that switch would go unheard.
 */
#include "ui/TabBarView.hpp"

#include "engine/canvas/UiTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "ui/UIManager.hpp"

namespace Pelmar::Common::View {

void TabBarView::Awake() {
    toggleGroup = GetComponent<engine::ToggleGroup>();
    if (engine::ToggleGroup* group = toggleGroup.Get()) {
        m_GroupAllowSwitchOff = group->AllowSwitchOff();
        m_HoldingAutoPick = true;
        group->SetAllowSwitchOff(true);
    }
}

void TabBarView::Start() {
    if (!toggleGroup) toggleGroup = GetComponent<engine::ToggleGroup>();
    engine::ToggleGroup* group = toggleGroup.Get();
    for (const TabBarSet& set : tabBarSets) {
        TabView* tab = set.Tab.Get();
        engine::Toggle* toggle = tab ? tab->Toggle() : nullptr;
        if (!toggle) continue;
        // A toggle that already belongs to a group keeps it; only ungrouped ones join the strip's
        // group.
        if (!toggle->Group() && group) toggle->SetGroup(group);
        engine::Ref<TabView> tabRef(tab);
        toggle->onValueChanged.Add(this, [this, tabRef](bool value) { OnToggleValueChanged(tabRef.Get(), value); });
    }
    if (!tabBarSets.empty())
        if (TabView* first = tabBarSets.front().Tab.Get())
            if (engine::Toggle* toggle = first->Toggle()) toggle->SetIsOn(true);
    // Restored only after the first toggle is on, so a group that insists on one active toggle
    // already has it. The flag is set only if Awake found a group whose setting it could save.
    if (m_HoldingAutoPick && group) {
        m_HoldingAutoPick = false;
        group->SetAllowSwitchOff(m_GroupAllowSwitchOff);
    }
}

int TabBarView::IndexOf(const TabView* tab) const {
    // Without this check a null tab would match the first set whose Tab is empty, and an index
    // would be reported while no tab is active.
    if (!tab) return -1;
    for (std::size_t i = 0; i < tabBarSets.size(); ++i)
        if (tabBarSets[i].Tab.Get() == tab) return static_cast<int>(i);
    return -1;
}

int TabBarView::GetActiveTabIndex() const { return IndexOf(activeTab.Get()); }

TabView* TabBarView::GetTab(int tabIndex) const {
    return InRange(tabIndex) ? tabBarSets[static_cast<std::size_t>(tabIndex)].Tab.Get() : nullptr;
}

engine::CanvasGroup* TabBarView::GetTabTarget(int tabIndex) const {
    return InRange(tabIndex) ? tabBarSets[static_cast<std::size_t>(tabIndex)].Target.Get() : nullptr;
}

void TabBarView::SetActiveTab(int tabIndex) {
    if (TabView* tab = GetTab(tabIndex))
        if (engine::Toggle* toggle = tab->Toggle()) toggle->SetIsOn(true);
}

void TabBarView::SetNotificationActive(int index, bool value) {
    if (TabView* tab = GetTab(index)) tab->SetNotificationActive(value);
}

// Switch-off events are ignored, since the tab being switched on hides the others. A repeated
// switch-on of the active tab is dropped too, so its page does not fade in again.
void TabBarView::OnToggleValueChanged(TabView* tab, bool value) {
    if (!value || !tab || tab == activeTab.Get()) return;
    // Goes through all the other tabs, not just the previous one, so the first activation also
    // hides pages that were set up visible.
    for (const TabBarSet& set : tabBarSets)
        if (set.Tab.Get() != tab) DeactivateTab(set.Tab.Get());
    ActivateTab(tab);
}

void TabBarView::DeactivateTab(TabView* tab) {
    const int index = IndexOf(tab);
    engine::CanvasGroup* page = GetTabTarget(index);
    if (!page) return;
    // The fade targets the page and the pop targets its transform, so both need killing; a fade
    // left running would raise the alpha again after it is set to 0 below.
    engine::Tweens::Kill(*page);
    engine::Tweens::Kill(page->GetTransform());
    page->SetAlpha(0);
    page->SetInteractable(false);
    page->SetBlocksRaycasts(false);
}

void TabBarView::ActivateTab(TabView* tab) {
    // Set before the event is raised, so listeners that call GetActiveTabIndex() already get the
    // new index.
    activeTab = tab;
    const int index = IndexOf(tab);
    if (engine::CanvasGroup* page = GetTabTarget(index)) {
        engine::Tweens::Kill(*page);
        engine::Tweens::Kill(page->GetTransform());
        page->SetAlpha(0);
        engine::UiTweens::Fade(*page, 1.0f, PageFadeTime).SetEase(engine::Ease::InSine);
        page->SetInteractable(true);
        page->SetBlocksRaycasts(true);
        if (auto* manager = Pelmar::UISystem::UIManager::Instance())
            manager->StartRoutine(PopPageNextFrame(page));
        else
            PopPage(*page);  // no manager to wait on: pop now rather than not at all
    }
    // Raised even when the tab has no page.
    OnTabActivated.Invoke(index);
}

engine::Routine TabBarView::PopPageNextFrame(engine::Ref<engine::CanvasGroup> page) {
    co_await engine::NextFrame{};
    if (engine::CanvasGroup* p = page.Get()) PopPage(*p);
}

void TabBarView::PopPage(engine::CanvasGroup& page) {
    engine::Transform& t = page.GetTransform();
    t.SetLocalScale({PagePopFrom, PagePopFrom, PagePopFrom});
    engine::Tweens::Scale(t, 1.0f, PagePopTime).SetEase(engine::Ease::OutSine);
}

}  // namespace Pelmar::Common::View
