/*
 * Runs the whirlpool on the bots from roulette to release. StartWhirlpool keeps the handle of
 * Whirl, which waits out the roulette, whirls the bots, waits for the duration and disables the
 * power-up; OnPowerupDisabled frees the bots and despawns the object.
 */
#include "powerups/WhirlpoolPowerupController.hpp"

#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "powerups/PowerUpView.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/track/SpawnPool.hpp"
#include "race/track/TubeSceneController.hpp"

void WhirlpoolPowerupController::VisitRefs(engine::RefVisitor& visit) {
    visit("Settings.WhirlpoolPrefab", Settings.WhirlpoolPrefab);
}

void WhirlpoolPowerupController::StartWhirlpool() {
    m_Routine = StartRoutine(Whirl());
}

engine::Routine WhirlpoolPowerupController::Whirl() {
    if (Sprint1Container* hub = Sprint1Container::Instance())
        hub->ActivateRoulette(RouletteIndex::Whirlpool, Settings.duration, true);
    co_await engine::WaitForSeconds{PowerUpView::RouletteSeconds()};
    Sprint1Container* hub = Sprint1Container::Instance();
    // Without a hub the bots come from the manager's own instance and no hits are tallied.
    if (BotManager* bots = hub ? hub->botManager() : BotManager::Instance()) {
        for (BotController* bot : bots->botControllers) {
            if (!bot) continue;
            bot->StartWhirlpool(Settings.WhirlpoolPrefab.Get(), Settings.RotationDuration);
            if (hub) ++hub->tally.botsHit;
        }
    }
    co_await engine::WaitForSeconds{Settings.duration};
    DisablePowerup();
}

void WhirlpoolPowerupController::OnPowerupDisabled() {
    // Stopping the routine first matters when the disable comes during the roulette: otherwise it
    // could still whirl the bots after their release.
    if (m_Routine) StopRoutine(m_Routine);
    if (BotManager* bots = BotManager::Instance())
        for (BotController* bot : bots->botControllers)
            if (bot) bot->Unfreeze();
    Despawn(GetGameObject());
}
