/*
 * Ties the upgrade widgets found under the screen to the tab's entry in the navigation bar. Start
 * collects the widgets and subscribes to their two events; these and the race-number event then
 * drive the badge and the lock, and OnDestroy takes the same subscriptions off. Opening the screen
 * starts a routine that scrolls one frame later.
 */
#include "economy/PowerUpsScreen.hpp"

#include "economy/PowerUpUpgrades.hpp"
#include "economy/PowerUpWidget.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Routine.hpp"
#include "foundation/base/EventBus.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/ScrollRectExtensions.hpp"
#include "ui/UIManager.hpp"

namespace {

using Pelmar::UISystem::Navigation::NavigationBar;

void SetTabLock() {
    if (NavigationBar* bar = NavigationBar::Instance())
        bar->SetUnlockedState<PowerUpsScreen>(PowerUpUpgrades::IsEnabled());
}

// Holds a handle, not a pointer, because the screen can be destroyed during the wait. The widget
// is picked after the wait, so the choice follows the coins held at that moment.
engine::Routine FocusLater(engine::Ref<PowerUpsScreen> screen) {
    co_await engine::NextFrame{};
    PowerUpsScreen* s = screen.Get();
    if (!s) co_return;
    engine::ScrollRect* view = s->scrollView.Get();
    engine::RectTransform* item = s->GetFirstUpgradablePowerUpWidget();
    if (view && item) ScrollRectExtensions::FocusOnItem(*view, *item);
}

}  // namespace

void PowerUpsScreen::Start() {
    UIScreen::Start();
    powerUpWidgets.clear();
    for (PowerUpWidget* w : GetGameObject().GetComponentsInChildren<PowerUpWidget>(true)) {
        powerUpWidgets.emplace_back(w);
        w->UpgradeCanBeBought.Add(this, &PowerUpsScreen::OnUpgradeCanBeBought);
        w->UpgradeBought.Add(this, &PowerUpsScreen::OnUpgradeBought);
    }
    // Needs the filled list above: with an empty one AreAllPowerUpsMaxedOut answers true and the
    // badge would go off.
    SetBadge(!AreAllPowerUpsMaxedOut());
    SetTabLock();
    if (!m_Subscribed) {
        EventBus::OnLevelNumberChanged().Add(this, &PowerUpsScreen::OnGameCompleted);
        m_Subscribed = true;
    }
}

void PowerUpsScreen::OnDestroy() {
    // A widget may be gone before the screen; its handle is then empty and is skipped.
    for (const auto& ref : powerUpWidgets)
        if (PowerUpWidget* w = ref.Get()) {
            w->UpgradeCanBeBought.Remove(this, &PowerUpsScreen::OnUpgradeCanBeBought);
            w->UpgradeBought.Remove(this, &PowerUpsScreen::OnUpgradeBought);
        }
    if (m_Subscribed) EventBus::OnLevelNumberChanged().Remove(this, &PowerUpsScreen::OnGameCompleted);
    m_Subscribed = false;
    UIScreen::OnDestroy();
}

void PowerUpsScreen::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIScreen::Open(useTransition, std::move(transitionParams));
    Focus();
}

bool PowerUpsScreen::AreAllPowerUpsMaxedOut() const {
    for (const auto& ref : powerUpWidgets)
        if (const PowerUpWidget* w = ref.Get(); w && !w->IsMaxedOut()) return false;
    return true;
}

void PowerUpsScreen::OnUpgradeCanBeBought() {
    SetBadge(true);
}

void PowerUpsScreen::OnUpgradeBought() {
    SetBadge(!AreAllPowerUpsMaxedOut());
}

// The number is not used: SetTabLock asks PowerUpUpgrades for the current state.
void PowerUpsScreen::OnGameCompleted(int) {
    SetTabLock();
}

// The routine runs on the UI manager, so without one nothing scrolls.
void PowerUpsScreen::Focus() {
    if (auto* ui = Pelmar::UISystem::UIManager::Instance())
        ui->StartRoutine(FocusLater(engine::Ref<PowerUpsScreen>(this)));
}

engine::RectTransform* PowerUpsScreen::GetFirstUpgradablePowerUpWidget() const {
    for (const auto& ref : powerUpWidgets)
        if (PowerUpWidget* w = ref.Get(); w && w->HasEnoughCoinsToBuyNextUpgrade())
            return dynamic_cast<engine::RectTransform*>(&w->GetTransform());
    return nullptr;
}

void PowerUpsScreen::SetBadge(bool on) {
    if (NavigationBar* bar = NavigationBar::Instance()) bar->SetNotificationActive<PowerUpsScreen>(on);
}
