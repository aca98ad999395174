/*
 * Freezes every listed bot once the roulette has run, then ends itself after the hub's freeze
 * time. The thaw sits in OnPowerupDisabled, not in the routine, so an early end releases the bots
 * too.
 */
#include "powerups/FreezeController.hpp"

#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "powerups/PowerUpView.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/track/SpawnPool.hpp"
#include "race/track/TubeSceneController.hpp"

void FreezeController::VisitRefs(engine::RefVisitor& visit) {
    visit("freezeObj", freezeObj);
}

void FreezeController::StartFreeze() {
    m_Routine = StartRoutine(FreezeRoutine());
}

engine::Routine FreezeController::FreezeRoutine() {
    if (Sprint1Container* hub = Sprint1Container::Instance())
        hub->ActivateRoulette(RouletteIndex::Freeze, hub->freezeTime(), true);
    co_await engine::WaitForSeconds{PowerUpView::RouletteSeconds()};
    Sprint1Container* hub = Sprint1Container::Instance();
    if (hub) hub->Freeze();
    if (BotManager* bots = BotManager::Instance()) {
        for (BotController* bot : bots->botControllers) {
            if (!bot) continue;
            bot->StarFreezing(freezeObj.Get());
            if (hub) ++hub->tally.botsHit;
        }
    }
    // Looked up afresh for the wait; without a hub the wait is 0 s and the effect ends at once.
    hub = Sprint1Container::Instance();
    co_await engine::WaitForSeconds{hub ? hub->freezeTime() : 0.0f};
    DisablePowerup();
}

void FreezeController::OnPowerupDisabled() {
    // Stopped before the thaw, so an effect ended during the roulette cannot freeze the bots
    // afterwards.
    if (m_Routine) StopRoutine(m_Routine);
    if (BotManager* bots = BotManager::Instance())
        for (BotController* bot : bots->botControllers)
            if (bot) bot->Unfreeze();
    Despawn(GetGameObject());
}
