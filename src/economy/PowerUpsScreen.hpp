#pragma once
// The power-ups tab's screen: the upgrade widgets among its children, the tab's badge and lock in
// the navigation bar, and, on opening, a scroll to the first power-up the player can pay for.
//
// Rules kept here:
// - The badge is on while some power-up is not maxed out; a widget reporting that its next level
//   became affordable turns it on, and after each purchase it is worked out again. With no
//   widgets at all every power-up counts as maxed out: no badge.
// - The tab is unlocked exactly while the power-up upgrades are (PowerUpUpgrades): set on the
//   screen's first frame and again whenever the race number changes.
// - Opening scrolls a frame later (the layout has settled by then) to the first widget, in
//   hierarchy order, whose next level the coins pay for; with none the view stays where it is.
#include <typeindex>
#include <vector>

#include "engine/canvas/ScrollRect.hpp"
#include "engine/core/Object.hpp"
#include "ui/UIScreen.hpp"

class PowerUpWidget;
namespace engine {
class RectTransform;
}

class PowerUpsScreen : public Pelmar::UISystem::UIScreen {
public:
    PowerUpsScreen() = default;
    PowerUpsScreen(const PowerUpsScreen&) = default;

    std::vector<engine::Ref<PowerUpWidget>> powerUpWidgets;
    engine::Ref<engine::ScrollRect> scrollView;

    std::type_index Type() const override { return typeid(PowerUpsScreen); }
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;

    bool AreAllPowerUpsMaxedOut() const;
    void OnUpgradeCanBeBought();
    void OnUpgradeBought();
    void OnGameCompleted(int level);
    // Scrolls, a frame later, to the first upgradable widget.
    void Focus();
    // The rectangle of the first widget whose next level the coins pay for; null when none.
    engine::RectTransform* GetFirstUpgradablePowerUpWidget() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetBadge(bool on);
    bool m_Subscribed = false;
};
