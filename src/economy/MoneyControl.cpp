/*
 * Polls the legacy coin balance once a frame, both to tell listeners of a change and to keep a
 * label on it. The two components share no state; each reads DataManager for itself. In the label,
 * m_Running decides who writes the text: at zero Update does, above zero the running Count
 * routines do.
 */
#include "economy/MoneyControl.hpp"

#include <algorithm>
#include <string>

#include "engine/canvas/Text.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/LegacySwitches.hpp"

void MoneyControl::Start() {
    StartRoutine(TakeBalanceLater());
}

engine::Routine MoneyControl::TakeBalanceLater() {
    co_await engine::WaitForSeconds{1};
    lastMoney = static_cast<int>(DataManager::GetCoins());
}

void MoneyControl::Update() {
    CheckMoneyChanges();
}

void MoneyControl::CheckMoneyChanges() {
    const int money = static_cast<int>(DataManager::GetCoins());
    if (money == lastMoney) return;
    // Stored before the event goes out, so a listener that leads back here finds no change and
    // raises no second event.
    lastMoney = money;
    EventBus::OnMoneyEarned().Invoke();
}

void LegacyCoinLabel::VisitRefs(engine::RefVisitor& visit) {
    visit("label", label);
}

void LegacyCoinLabel::Show(int coins) {
    if (label) label->SetText(std::to_string(std::max(0, coins)));
}

void LegacyCoinLabel::Start() {
    // Hidden for good while the older systems are off: their balance reads -1.
    for (engine::Transform* child : GetTransform().Children()) child->GetGameObject().SetActive(LegacySwitches::AnyOn());
}

void LegacyCoinLabel::Update() {
    if (m_Running == 0) Show(static_cast<int>(DataManager::GetCoins()));
}

void LegacyCoinLabel::CountUp(int amount, float stepSeconds, float delaySeconds) {
    StartRoutine(Count(amount, stepSeconds, delaySeconds));
}

engine::Routine LegacyCoinLabel::Count(int amount, float stepSeconds, float delaySeconds) {
    ++m_Running;
    const int end = std::max(0, static_cast<int>(DataManager::GetCoins()));
    int shown = std::max(0, end - std::max(0, amount));
    Show(shown);
    if (delaySeconds > 0) co_await engine::WaitForSeconds{delaySeconds};
    // With a balance of 125 and an amount of 25, the label starts at 100 and i runs 0, 10, 20: it
    // shows 110, 120, then 125, held by min.
    for (int i = 0; i <= amount; i += 10) {
        co_await engine::WaitForSeconds{stepSeconds};
        shown = std::min(end, shown + 10);
        Show(shown);
    }
    --m_Running;
    Show(static_cast<int>(DataManager::GetCoins()));
}
