/*
 * Keeps one on-screen counter in step with the wallet. On start it shows the balance and
 * subscribes to balance changes; a change in its own currency then either sets the number at once
 * or starts a routine that counts up to it. currentBalance is the number displayed, written by
 * both paths, so comparing it with the wallet's balance tells a rise from a fall. The add button
 * leads to the shop tab instead.
 */
#include "economy/CurrencyBarItem.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/CurrencyManager.hpp"
#include "economy/IAPShopScreen.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/UIManager.hpp"

// The count-up handle and the subscription flag are left out: a copy has subscribed to nothing
// until its own Start runs.
CurrencyBarItem::CurrencyBarItem(const CurrencyBarItem& other)
    : Component(other),
      currencyType(other.currencyType),
      currencyImage(other.currencyImage),
      quantityText(other.quantityText),
      addButtonObject(other.addButtonObject),
      currentBalance(other.currentBalance) {}

void CurrencyBarItem::VisitRefs(engine::RefVisitor& visit) {
    visit("currencyImage", currencyImage);
    visit("quantityText", quantityText);
    visit("addButtonObject", addButtonObject);
}

engine::Transform* CurrencyBarItem::IconTransform() const {
    return currencyImage ? &currencyImage->GetTransform() : nullptr;
}

void CurrencyBarItem::SetAddButtonObjectActive(bool value) {
    if (addButtonObject) addButtonObject->SetActive(value);
}

void CurrencyBarItem::Start() {
    CurrencyManager* wallet = CurrencyManager::Instance();
    ApplyBalance(wallet ? wallet->GetBalance(currencyType) : 0);
    if (wallet) {
        wallet->CurrencyBalanceChanged.Add(this, &CurrencyBarItem::OnCurrencyBalanceChanged);
        m_Subscribed = true;
    }
}

void CurrencyBarItem::OnDestroy() {
    // Set only when Start found a wallet, so a handler that was not added is not removed.
    if (!m_Subscribed) return;
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        wallet->CurrencyBalanceChanged.Remove(this, &CurrencyBarItem::OnCurrencyBalanceChanged);
}

void CurrencyBarItem::ApplyBalance(int balance) {
    currentBalance = balance;
    if (quantityText) quantityText->SetText(std::to_string(balance));
}

void CurrencyBarItem::OnCurrencyBalanceChanged(CurrencyType type, int, engine::Transform* origin) {
    if (type != currencyType) return;
    CurrencyManager* wallet = CurrencyManager::Instance();
    const int balance = wallet ? wallet->GetBalance(currencyType) : 0;
    using Pelmar::UISystem::UIManager;
    UIManager* host = UIManager::Instance();
    // Compared with the number on screen, which may be in mid-count: with 40 shown on the way from
    // 0 to 100, a spend that leaves 70 still counts up, from 40 to 70.
    if (balance < currentBalance || !GetGameObject().ActiveInHierarchy() || !host) {
        if (m_CountUp.IsRunning()) GetEngine().Routines().Stop(m_CountUp);
        ApplyBalance(balance);
        return;
    }
    if (m_CountUp.IsRunning()) GetEngine().Routines().Stop(m_CountUp);
    m_CountUp = host->StartRoutine(IncreaseQuantitySequence(balance, origin ? kFlyInDelaySeconds : 0.0f));
}

engine::Routine CurrencyBarItem::IncreaseQuantitySequence(int targetBalance, float delay) {
    engine::Ref<CurrencyBarItem> self(this);
    // Taken up front, so the loop reads the clock without going through a counter that may be
    // gone.
    engine::Engine& engine = GetEngine();
    float elapsed = 0;
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    while (elapsed < kCountUpSeconds) {
        if (!self) co_return;
        const float t = std::clamp(elapsed / kCountUpSeconds, 0.0f, 1.0f);
        // From the number shown last frame, so the counter covers most of the way early.
        const float shown = static_cast<float>(self->currentBalance);
        // With 0 shown and a target of 100, t = 0.5 gives 50; a next frame at t = 0.6 starts from
        // that 50 and gives 80.
        const float next = std::nearbyint(shown + t * (static_cast<float>(targetBalance) - shown));
        self->ApplyBalance(static_cast<int>(next));
        elapsed += engine.GetTime().DeltaTime();
        co_await engine::NextFrame{};
    }
    if (!self) co_return;
    CurrencyManager* wallet = CurrencyManager::Instance();
    self->ApplyBalance(wallet ? wallet->GetBalance(self->currencyType) : targetBalance);
}

void CurrencyBarItem::OnAddButtonClicked() {
    using namespace Pelmar::UISystem;
    // The tab is opened first, then the shop screen is scrolled or set to this currency through
    // Focus.
    if (Navigation::NavigationBar* bar = Navigation::NavigationBar::Instance()) bar->OpenTab<IAPShopScreen>();
    if (UIManager* manager = UIManager::Instance())
        if (IAPShopScreen* shop = manager->GetScreen<IAPShopScreen>()) shop->Focus(currencyType);
}
