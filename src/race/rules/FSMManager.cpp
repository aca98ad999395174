/*
 * Stores the current phase, then announces it, so listeners calling CurrentPhase see the new one.
 */
#include "race/rules/FSMManager.hpp"

void FSMManager::Start() {
    ChangePhase(GamePhase::MAIN_MENU);
}

void FSMManager::ChangePhase(GamePhase phase) {
    m_CurrentPhase = phase;
    OnGamePhaseChanged.Invoke(phase);
}
