/*
 * Switches the menu between tabs and their screens. A toggle's change event and OpenTab meet in
 * OnToggleValueChanged, which turns the other tabs off and lets ActivateTab open the screen and
 * move the highlight. Both rely on activeTab, which filters out repeats and supplies the index the
 * slide starts from. Awake wires the tabs before Start opens the first one. The height adjuster is
 * independent of all this.
 */
#include "ui/NavigationBar.hpp"

#include "engine/core/Log.hpp"
#include "ui/UIManager.hpp"

namespace Pelmar::UISystem::Navigation {

void NavigationBar::Awake() {
    SingletonMB<NavigationBar>::Awake();
    // A second bar stops here, so it adds no listeners to the toggles and initializes no tabs.
    if (!IsTheInstance()) return;
    canvas = GetComponent<engine::Canvas>();
    canvasGroup = GetComponent<engine::CanvasGroup>();
    toggleGroup = GetComponent<engine::ToggleGroup>();
    for (NavigationSet& set : navigationSets) {
        NavigationTab* tab = set.tab.Get();
        if (!tab) continue;
        if (engine::Toggle* t = tab->toggle()) {
            if (!t->Group() && toggleGroup) t->SetGroup(toggleGroup.Get());
            // The listener holds a reference instead of a raw pointer: a destroyed tab arrives as
            // null, which OnToggleValueChanged ignores.
            engine::Ref<NavigationTab> ref(tab);
            t->onValueChanged.Add(this, [this, ref](bool value) { OnToggleValueChanged(ref.Get(), value); });
        }
        tab->Initialize(set.Name, true);
    }
    activeTab.Reset();
}

void NavigationBar::Start() {
    for (NavigationSet& set : navigationSets) {
        if (!set.ActivateOnStart) continue;
        if (NavigationTab* tab = set.tab.Get()) OpenTabNow(*tab);
        // The first flagged set ends the search even when its tab is missing; in that case no tab
        // is opened.
        return;
    }
}

int NavigationBar::IndexOf(const NavigationTab* tab) const {
    if (!tab) return -1;
    for (std::size_t i = 0; i < navigationSets.size(); ++i)
        if (navigationSets[i].tab.Get() == tab) return static_cast<int>(i);
    return -1;
}

NavigationTab* NavigationBar::TabAt(int index) const {
    if (index < 0 || index >= static_cast<int>(navigationSets.size())) {
        engine::Log::Error("Tab index {} is out of range", index);
        return nullptr;
    }
    return navigationSets[static_cast<std::size_t>(index)].tab.Get();
}

void NavigationBar::OpenTab(int index) {
    if (NavigationTab* tab = TabAt(index)) OpenTabNow(*tab);
}
void NavigationBar::SetNotificationActive(int index, bool active) {
    if (NavigationTab* tab = TabAt(index)) tab->SetNotificationActive(active);
}
void NavigationBar::SetUnlockedState(int index, bool isUnlocked) {
    if (NavigationTab* tab = TabAt(index)) tab->SetUnlockedState(isUnlocked);
}

void NavigationBar::OpenTabNow(NavigationTab& tab) {
    Show(false);
    engine::Ref<NavigationTab> ref(&tab);
    // The quiet switch does not fire the toggle's listeners, so the handler is called by hand
    // below, after checking that the tab still exists.
    if (engine::Toggle* t = tab.toggle()) t->SetIsOnWithoutNotify(true);
    if (ref) OnToggleValueChanged(ref.Get(), true);
}

void NavigationBar::OnToggleValueChanged(NavigationTab* tab, bool value) {
    // A toggle going off is ignored, because the tab that replaces it turns the old one off in the
    // loop below.
    if (!value || !tab || tab == activeTab.Get()) return;
    for (NavigationSet& set : navigationSets) {
        NavigationTab* other = set.tab.Get();
        if (other && other != tab && other->isActive()) other->SetTabActive(false);
    }
    ActivateTab(*tab);
}

void NavigationBar::ActivateTab(NavigationTab& tab) {
    // Must be read before activeTab changes, or the slide would start and end on the same index.
    // Going from the first tab to the third gives 0 and 2.
    const int previous = IndexOf(activeTab.Get());
    activeTab = &tab;
    tab.SetTabActive(true);
    const int next = IndexOf(&tab);
    if (next < 0) return;
    const int count = static_cast<int>(navigationSets.size());
    if (UIManager* manager = UIManager::Instance()) {
        // A popup opened over the old tab's screen goes with it.
        if (UIPopup* popup = manager->CurrentPopup()) manager->ClosePopup(popup);
        manager->OpenScreen(navigationSets[static_cast<std::size_t>(next)].screen.Get(),
                            std::make_shared<UISlideTransitionParams>(previous, next));
    }
    // With three tabs, index 0 shows only the right arrow, 1 shows both and 2 only the left.
    if (selection) selection->Animate(tab.GetTransform(), next > 0, next < count - 1);
}

void NavigationBar::Show(bool) {
    SetInteractable(true);
    if (canvas) canvas->SetEnabled(true);
    if (canvasGroup) canvasGroup->SetAlpha(1);
}

void NavigationBar::Hide(bool clean, bool) {
    SetInteractable(false);
    // Forgetting the tab lets the same one pass the repeat check later, so OpenTab can reopen its
    // screen; the tab keeps its own active flag.
    if (clean) activeTab.Reset();
    if (canvas) canvas->SetEnabled(false);
    if (canvasGroup) canvasGroup->SetAlpha(0);
}

void NavigationBar::SetInteractable(bool active) {
    for (NavigationSet& set : navigationSets) {
        NavigationTab* tab = set.tab.Get();
        if (!tab || !tab->isUnlocked()) continue;
        if (engine::Toggle* t = tab->toggle()) t->SetInteractable(active);
    }
}

void NavigationBarHeightAdjuster::Awake() {
    _rectTransform = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (_rectTransform) _defaultAnchoredPositionY = _rectTransform->AnchoredPosition().y;
}

void NavigationBarHeightAdjuster::SetHeight(float height) {
    engine::RectTransform* rt = _rectTransform.Get();
    if (!rt) return;
    engine::Vec2 p = rt->AnchoredPosition();
    // Added to the recorded height, so calls do not pile up: from 20, SetHeight(50) gives 70 and
    // SetHeight(0) returns to 20. Negative heights count as 0.
    p.y = _defaultAnchoredPositionY + (height > 0 ? height : 0.0f);
    rt->SetAnchoredPosition(p);
}

}  // namespace Pelmar::UISystem::Navigation
