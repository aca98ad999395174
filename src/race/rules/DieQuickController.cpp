/*
 * Tracks the tubes around the racer and reports a fall after a delay. While checking runs, a
 * routine keeps the detector on the racer and the trigger callbacks maintain tubesInside. NoTube
 * starts the countdown to onNoTubesAtBottom; entering a tube, startChecking or stopChecking
 * cancels it.
 */
#include "race/rules/DieQuickController.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"

void DieQuickController::startChecking() {
    StopRoutine(m_NoTubeTimer);
    tubesInside.clear();
    StopRoutine(m_TubeChecking);
    m_TubeChecking = StartRoutine(TubeCheckingRoutine());
}

void DieQuickController::stopChecking() {
    checkingEnabled = false;
    StopRoutine(m_TubeChecking);
    tubesInside.clear();
    StopRoutine(m_NoTubeTimer);
}

void DieQuickController::NoTube() {
    // A repeated call restarts the full delay, so two countdowns never run side by side.
    StopRoutine(m_NoTubeTimer);
    m_NoTubeTimer = StartRoutine(NoTubeTimer());
}

engine::Routine DieQuickController::TubeCheckingRoutine() {
    checkingEnabled = true;
    checkingEnabledTime = GetEngine().GetTime().GameTime();
    while (true) {
        co_await engine::EndOfFrame{};
        if (rb && charrigid) rb->MovePosition(charrigid->Position());
    }
}

engine::Routine DieQuickController::NoTubeTimer() {
    co_await engine::WaitForSeconds{NoTubeDelay};
    if (onNoTubesAtBottom) onNoTubesAtBottom();
}

void DieQuickController::OnTriggerEnter(engine::Collider& other) {
    if (!checkingEnabled || !other.GetGameObject().CompareTag("tube")) return;
    StopRoutine(m_NoTubeTimer);
    tubesInside.emplace_back(&other.GetGameObject());
}

void DieQuickController::OnTriggerExit(engine::Collider& other) {
    if (!checkingEnabled || !other.GetGameObject().CompareTag("tube")) return;
    // The bound is inclusive: an exit exactly 1 s after checking began is still ignored.
    if (GetEngine().GetTime().GameTime() - checkingEnabledTime <= ExitGrace) return;
    engine::GameObject* tube = &other.GetGameObject();
    auto it = std::find_if(tubesInside.begin(), tubesInside.end(),
                           [tube](const engine::Ref<engine::GameObject>& t) { return t.Get() == tube; });
    // Removes one entry per exit, so a tube entered twice stays listed until its second exit.
    if (it != tubesInside.end()) tubesInside.erase(it);
}
