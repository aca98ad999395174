#pragma once
// The cups tab's screen, also where the main menu's cup widget leads: every cup as a row, the last
// cup on top and the first at the bottom, each with the share of players it stands for (70% for
// the first cup down to 1% for the last, evenly between, rounded half to even); the player's
// profile picture sits on the current cup, whose play button starts the next race. The rows are
// built on the first frame and rebuilt when the cups are (start-up, a new iteration); progress and
// unlocks only restyle them. Opening it centres the view on the current cup. The list's content is
// sized to its rows when they are built, so it scrolls over all of them.
#include <functional>
#include <typeindex>
#include <vector>

#include "engine/canvas/ScrollRect.hpp"
#include "engine/core/GameObject.hpp"
#include "meta/CupView.hpp"
#include "ui/UIScreen.hpp"

class CupData;

class CupScreen : public Pelmar::UISystem::UIScreen {
public:
    CupScreen() = default;
    CupScreen(const CupScreen&) = default;

    engine::Ref<CupView> rowTemplate;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::GameObject> _playerProfileView;
    std::vector<engine::Ref<CupView>> _cupViews;
    // The current cup's play button: open the main menu's tab, then start the race (set by the
    // menus, which sit above the cups).
    std::function<void()> onPlay;

    std::type_index Type() const override { return typeid(CupScreen); }
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;

    void Initialize();
    void UpdateView();
    void FocusOnCurrentCup();
    // The share shown for cup i of n.
    static int PlayersPercent(int index, int count);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnOpened() override;

private:
    void UpdateViewFor(CupData*) { UpdateView(); }
    void FitContent();
    bool m_Subscribed = false;
};
