/*
 * Connects the race gem to the generator, the racer and the wallet through callbacks set while
 * this component is enabled. A spawned gem enters through InitGem and becomes CurrentGem, which
 * the pickup and removal paths then act on. Removal also reaches DestroyCurrentGem through the
 * game-completed event, which is listened to from Start until OnDestroy.
 */
#include "pickups/RaceGemManager.hpp"

#include "characters/RacerLink.hpp"
#include "economy/CurrencyManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/LirrowSceneManager.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/SpawnPool.hpp"

void RaceGemManager::OnEnable() {
    engine::Engine& e = GetEngine();
    RaceTrackLink& track = e.GetSystem<RaceTrackLink>();
    track.raceGemPrefab = raceGemPrefab;
    track.gemSpawnTimeMinMax = spawnTimeMinMax;
    track.InitGem = [this](engine::GameObject& gem) { InitGem(gem); };
    track.DestroyCurrentGem = [this] { DestroyCurrentGem(); };
    e.GetSystem<RacerLink>().AddGems = [this](int amount) { PickupGems(amount); };
}

// The callbacks capture this object, so they are cleared here; left in place, they could call a
// keeper that is disabled or gone.
void RaceGemManager::OnDisable() {
    engine::Engine& e = GetEngine();
    RaceTrackLink& track = e.GetSystem<RaceTrackLink>();
    track.raceGemPrefab = {};
    track.InitGem = nullptr;
    track.DestroyCurrentGem = nullptr;
    e.GetSystem<RacerLink>().AddGems = nullptr;
}

void RaceGemManager::Start() {
    EventBus::OnGameCompleted().Add(this, &RaceGemManager::DestroyCurrentGem);
    m_Listening = true;
}

void RaceGemManager::OnDestroy() {
    // Start may not have run before destruction, so only a listener that was really added is
    // removed.
    if (m_Listening) EventBus::OnGameCompleted().Remove(this, &RaceGemManager::DestroyCurrentGem);
}

// The old gem is compared with the new one before it is despawned, since the pool can hand out the
// same object again; without the check, the gem about to start would be put away.
void RaceGemManager::InitGem(engine::GameObject& gem) {
    RaceGemController* controller = gem.GetComponent<RaceGemController>();
    if (!controller) {
        engine::Log::Error("Race gem template {} has no RaceGemController", gem.Name());
        Despawn(gem);
        return;
    }
    // A gem left over from earlier in the race gives way: one gem per race.
    if (RaceGemController* old = CurrentGem.Get(); old && old != controller)
        Despawn(old->GetGameObject());
    CurrentGem = controller;
    controller->Init();
}

void RaceGemManager::PlayCurrentGemCollectFX() {
    RaceGemController* gem = CurrentGem.Get();
    if (!gem) return;
    // The effect must leave the visual before the visual is hidden.
    gem->PlayCollectFX();
    gem->SetVisualActive();
}

void RaceGemManager::DestroyCurrentGem() {
    RaceGemController* gem = CurrentGem.Get();
    // Leaving here also leaves IsGemSpawned as it was, so repeated calls do not disturb the
    // generator.
    if (!gem) return;
    Despawn(gem->GetGameObject());
    CurrentGem = {};
    if (LevelManager* levels = LevelManager::Instance())
        if (Lirrow::SceneManager* generator = levels->DefaultController.Get())
            generator->IsGemSpawned = false;
}

// Payment and effect do not depend on each other: gems are credited even when there is no current
// gem, and the effect plays even without a wallet.
void RaceGemManager::PickupGems(int amount) {
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        wallet->AddBalance(CurrencyType::Gems, amount, Tracking::TransactionPlacement::in_game);
    PlayCurrentGemCollectFX();
}
