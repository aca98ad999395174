#pragma once
// The bar of tabs at the bottom of the menus. Each navigation set pairs a tab with the screen it
// opens; the list order is the tab index the slide uses (0 is the leftmost). Choosing a tab opens
// its screen through the UI manager with a slide from the previous tab's index (-1 after a Hide
// that forgot the active tab: no slide), animates the tabs and moves the highlight.
//
// OpenTab also switches the chosen tab's toggle on (quietly), so the toggle group always shows
// the tab whose screen is open: after OpenTab<CupScreen>() a tap on the main menu's tab works.
// Locks only stop taps: OpenTab ignores them, and locking the active tab leaves its screen open.
#include <string>
#include <vector>

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/ToggleGroup.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "ui/NavigationBarSelection.hpp"
#include "ui/NavigationTab.hpp"
#include "ui/UIScreen.hpp"

namespace Pelmar::UISystem::Navigation {

struct NavigationSet {
    std::string Name;
    bool ActivateOnStart = false;
    engine::Ref<NavigationTab> tab;
    engine::Ref<UIScreen> screen;
};

class NavigationBar : public SingletonMB<NavigationBar> {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::ToggleGroup> toggleGroup;
    engine::Ref<NavigationTab> activeTab;
    std::vector<NavigationSet> navigationSets;
    engine::Ref<NavigationBarSelection> selection;

    template <class T>
    void OpenTab() {
        if (NavigationTab* tab = TabOf<T>()) OpenTabNow(*tab);
    }
    template <class T>
    void SetNotificationActive(bool active) {
        if (NavigationTab* tab = TabOf<T>()) tab->SetNotificationActive(active);
    }
    template <class T>
    void SetUnlockedState(bool isUnlocked) {
        if (NavigationTab* tab = TabOf<T>()) tab->SetUnlockedState(isUnlocked);
    }
    void OpenTab(int index);
    void SetNotificationActive(int index, bool active);
    void SetUnlockedState(int index, bool isUnlocked);

    // `animated` is not used: the bar shows and hides at once.
    void Show(bool animated);
    void Hide(bool clean, bool animated);
    // Unlocked tabs only; a locked tab's toggle stays off limits.
    void SetInteractable(bool active);

    int IndexOf(const NavigationTab* tab) const;

protected:
    void Awake() override;
    void Start() override;

private:
    template <class T>
    NavigationTab* TabOf() const {
        for (const NavigationSet& set : navigationSets)
            if (dynamic_cast<T*>(set.screen.Get())) return set.tab.Get();
        return nullptr;
    }
    NavigationTab* TabAt(int index) const;
    void OpenTabNow(NavigationTab& tab);
    void OnToggleValueChanged(NavigationTab* tab, bool value);
    void ActivateTab(NavigationTab& tab);
};

// Puts the bar back at its layout height on its first frame (a height above 0 would lift it).
class NavigationBarHeightAdjuster : public engine::Component {
public:
    NavigationBarHeightAdjuster() = default;
    NavigationBarHeightAdjuster(const NavigationBarHeightAdjuster&) = default;
    void SetHeight(float height);

protected:
    void Awake() override;
    void Start() override { SetHeight(0); }

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    float _defaultAnchoredPositionY = 0;
};

}  // namespace Pelmar::UISystem::Navigation
