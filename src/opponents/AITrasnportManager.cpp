/*
 * Listens for the countdown while enabled and then equips the bots in two steps: a routine
 * rebuilds aiOpponents one frame later, and the same routine then has each listed skin's view set
 * its transports. The list holds references, so a skin that has gone by the second step is
 * skipped. The views come back here for a fallback model when they have none.
 */
#include "opponents/AITrasnportManager.hpp"

#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "engine/core/Engine.hpp"
#include "foundation/base/EventBus.hpp"
#include "opponents/AITransportView.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"

void AITrasnportManager::OnEnable() {
    m_CountDown = EventBus::OnCountDownStart().Add(this, &AITrasnportManager::Init);
}

void AITrasnportManager::OnDisable() {
    EventBus::OnCountDownStart().Remove(m_CountDown);
}

void AITrasnportManager::Init() {
    // The transport shop and the hybrid meta both equip the bots, and one of them is always on.
    if (m_Gather) StopRoutine(m_Gather);
    m_Gather = StartRoutine(GetOpponents());
}

engine::Routine AITrasnportManager::GetOpponents() {
    co_await engine::NextFrame{};
    aiOpponents.clear();
    if (BotManager* bots = BotManager::Instance())
        for (BotController* bot : bots->botControllers) {
            CharController* c = bot ? bot->characterController.Get() : nullptr;
            CharVisualController* v = c ? c->charVisualController.Get() : nullptr;
            if (HumanoidController* h = v ? v->humanoidController.Get() : nullptr)
                aiOpponents.emplace_back(&h->GetTransform());
        }
    // The handle is cleared before the mounting, as the routine has no waits left and a later Init
    // must not stop a finished one.
    m_Gather = {};
    SetTransportAllOpp();
}

void AITrasnportManager::SetTransportAllOpp() {
    for (const engine::Ref<engine::Transform>& t : aiOpponents) {
        engine::Transform* skin = t.Get();
        if (!skin) continue;
        AITransportView* view = skin->GetGameObject().GetComponent<AITransportView>();
        // A view from an earlier countdown is reused, so a skin does not collect a second one.
        if (!view) view = &skin->GetGameObject().AddComponent<AITransportView>();
        view->SetTransports();
    }
}

engine::GameObject* AITrasnportManager::RandomFallback(bool glider) {
    std::vector<engine::Ref<engine::GameObject>>& list = glider ? gliderPrefabs : buoyPrefabs;
    if (list.empty()) return nullptr;
    // The size is passed as the upper bound, which must be exclusive: three entries ask for
    // Range(0, 3) and may use indices 0 to 2.
    return list[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(list.size())))]
        .Get();
}
