/*
 * Drives the race's collectible key from race events. Race ready decides whether this race carries
 * a key, and Setup then either opens the chest room or places the key on a bot; a kill of the
 * carrier banks it, and taking the lead can move it. The flags active and keyCollected carry that
 * decision between the handlers, while the stored last collected race number keeps it across
 * retries. The bots must already be in place when race ready is raised, because the carrier is
 * looked up through their racers.
 */
#include "flow/ChestroomManager.hpp"

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/ChestKey.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "meta/ChestRoomPopup.hpp"
#include "meta/ChestroomController.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "race/track/LevelManager.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"
#include "ui/UIManager.hpp"

namespace {

// Prefers the running race's number and falls back to the saved one when there is no race manager.
// Both the check for an already won key and the stored win use this number, so they compare like
// with like.
int RaceNumber() {
    const RaceManager* race = RaceManager::Instance();
    return race ? race->m_RaceNum() : DataManager::GetRaceSettings().RaceNum;
}

ChestKey* KeyOfBot(const BotController* bot) {
    return bot ? ChestroomManager::KeyOf(bot->characterController.Get()) : nullptr;
}

}  // namespace

// Without a loader the first appearance comes from a default-built config, so the answer never
// depends on remote values having arrived. With a first appearance of 8, a saved number of 7 gives
// 8 >= 8 and is on; 6 gives 7 and is off.
bool ChestroomManager::IsChestRoomOn() {
    const ABTestLoader* loader = ABTestLoader::Instance();
    const int first = loader ? loader->S2Config.FirstTimeAppearanceChestRoom
                             : RemoteConfigs::OptimizationS2Config{}.FirstTimeAppearanceChestRoom;
    return DataManager::GetRaceSettings().RaceNum + 1 >= first;
}

// Each link from racer to key may be missing, and any gap gives null, so callers test only the
// result.
ChestKey* ChestroomManager::KeyOf(const CharController* racer) {
    const CharRigidController* rigid = racer ? racer->charRigidController.Get() : nullptr;
    engine::GameObject* key = rigid ? rigid->ChestKey.Get() : nullptr;
    return key ? key->GetComponent<ChestKey>() : nullptr;
}

// The flag keeps a repeated enable from adding the handlers twice, which would count one kill or
// one overtake double.
void ChestroomManager::OnEnable() {
    if (m_Subscribed) return;
    m_Subscribed = true;
    EventBus::OnReadyToRace().Add(this, &ChestroomManager::OnReadyToRace);
    EventBus::OnPlayerKill().Add(this, &ChestroomManager::OnPlayerKill);
    EventBus::OnRacePositionChange().Add(this, &ChestroomManager::OnRacePositionChange);
    EventBus::OnRaceStart().Add(this, &ChestroomManager::ShowKeysPanel);
    EventBus::OnRevive().Add(this, &ChestroomManager::ShowKeysPanel);
    EventBus::OnFinishJumpStart().Add(this, &ChestroomManager::HideKeysPanel);
    EventBus::OnEnterPool().Add(this, &ChestroomManager::HideKeysPanel);
    EventBus::OnDie().Add(this, &ChestroomManager::HideKeysPanel);
}

// Has to mirror OnEnable pair by pair: a handler added there and not removed here would still be
// called on a disabled manager.
void ChestroomManager::OnDisable() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    EventBus::OnReadyToRace().Remove(this, &ChestroomManager::OnReadyToRace);
    EventBus::OnPlayerKill().Remove(this, &ChestroomManager::OnPlayerKill);
    EventBus::OnRacePositionChange().Remove(this, &ChestroomManager::OnRacePositionChange);
    EventBus::OnRaceStart().Remove(this, &ChestroomManager::ShowKeysPanel);
    EventBus::OnRevive().Remove(this, &ChestroomManager::ShowKeysPanel);
    EventBus::OnFinishJumpStart().Remove(this, &ChestroomManager::HideKeysPanel);
    EventBus::OnEnterPool().Remove(this, &ChestroomManager::HideKeysPanel);
    EventBus::OnDie().Remove(this, &ChestroomManager::HideKeysPanel);
}

void ChestroomManager::ShowKeysPanel() {
    if (ChestroomController* bank = ChestroomController::Instance()) bank->ShowChestroomKeysPanel();
}

void ChestroomManager::HideKeysPanel() {
    if (ChestroomController* bank = ChestroomController::Instance()) bank->HideChestroomKeysPanel();
}

void ChestroomManager::OnChestPanelClose() {
    Setup();
}

// Sweeps every bot instead of just currentKey, so no key stays lit whichever bot carried it.
// Callers that want a key shown activate it after this call.
void ChestroomManager::DeactivateKeys() {
    currentKey = nullptr;
    if (const BotManager* bots = BotManager::Instance())
        for (const BotController* bot : bots->botControllers)
            if (ChestKey* key = KeyOfBot(bot)) key->Deactive();
}

void ChestroomManager::OnReadyToRace() {
    // Cleared before the mode check, so a custom race that returns early cannot inherit a winnable
    // key from the race before.
    active = false;
    DeactivateKeys();
    if (const LevelManager* levels = LevelManager::Instance(); levels && levels->Mode != LevelMode::Normal) return;
    if (ChestroomController::HybridMetaOn()) {
        if (IsChestRoomOn()) active = true;
    } else if (ChestroomController* bank = ChestroomController::Instance()) {
        // Older rules: a race run while keys wait out their count of races brings the next closer.
        if (bank->IsChestroomKeyLevel(DataManager::GetRaceSettings().RaceNum + 1))
            active = true;
        else if (ChestroomController::MissingLevelsForKey() > 0)
            bank->DecreaseMissingLevelsForKey();
    }
    // A retry keeps its race number, so a match means this race's key was already won. Setup still
    // runs afterwards, because with the meta progression on a full set of keys must open the chest
    // room even then.
    if (ChestroomController::LastCollectedLevel() == RaceNumber()) {
        keyCollected = true;
        active = false;
    }
    Setup();
}

void ChestroomManager::Setup() {
    if (!ChestroomController::HybridMetaOn()) {
        if (!active) return;
        if (ChestroomController::KeysCount() >= ChestroomController::MaxKeys) {
            if (ChestroomController::LastCollectedLevel() == RaceNumber()) return;
            // The panel may close after this manager is gone, so the callback holds a Ref and
            // checks it instead of capturing this.
            engine::Ref<ChestroomManager> self(this);
            if (ChestroomController* bank = ChestroomController::Instance())
                bank->ShowChestroomPanel([self] {
                    if (ChestroomManager* manager = self.Get()) manager->OnChestPanelClose();
                });
            return;
        }
        PlaceKey();
        return;
    }
    if (ChestroomController::KeysCount() >= ChestroomController::MaxKeys) {
        auto* ui = Pelmar::UISystem::UIManager::Instance();
        if (!ui || !ui->OpenPopup<ChestRoomPopup>())
            engine::Log::Error("ChestroomManager: the chest room could not be opened");
        return;
    }
    if (!IsChestRoomOn()) return;
    // Uses >= where the older rules test equality: a stored number ahead of the current race also
    // blocks the key.
    if (ChestroomController::LastCollectedLevel() >= RaceNumber()) return;
    PlaceKey();
}

void ChestroomManager::PlaceKey() {
    const BotManager* bots = BotManager::Instance();
    // Three bots are needed because the draw below can give index 2.
    if (!bots || bots->botControllers.size() < 3) {
        engine::Log::Warning("ChestroomManager: fewer than three bots; no key this race");
        active = false;
        return;
    }
    DeactivateKeys();
    // The upper bound is exclusive: the draw gives 1 or 2, the second or third bot, and never the
    // first.
    const int index = GetEngine().GetRandom().Range(1, 3);
    ChestKey* key = KeyOfBot(bots->botControllers[static_cast<std::size_t>(index)]);
    if (!key) {
        engine::Log::Warning("ChestroomManager: bot {} has no key mount; no key this race", index);
        active = false;
        return;
    }
    key->Activate();
    currentKey = key;
    keyCollected = false;
}

// The key must be lit on the racer who died; knocking out any other bot changes nothing. active
// drops before the bank is asked, so a second kill cannot collect again. If the bank refuses, the
// race number is not stored and a retry can place a key.
void ChestroomManager::OnPlayerKill(int, CharController* dead) {
    ChestKey* key = KeyOf(dead);
    if (!active || !key || !key->IsActive()) return;
    active = false;
    keyCollected = true;
    DeactivateKeys();
    ChestroomController* bank = ChestroomController::Instance();
    if (!bank || !bank->CollectKey(true, 1)) return;
    ChestroomController::LastCollectedLevel(RaceNumber());
    if (SoundEffect* sounds = SoundEffect::Instance()) sounds->PlayKeySpawn();
    const GameManager* game = GameManager::Instance();
    if (Haptic::HapticManager* haptics = game ? game->HapticManager() : nullptr)
        haptics->ApplyHaptic(Haptic::HapticEvent::PlayerLanded);
}

void ChestroomManager::OnRacePositionChange(int, int newPos) {
    if (!active || newPos != 0 || keyCollected) return;
    // Drawn before the remaining checks, so each overtake that gets here uses one random number
    // whether or not the key moves. With a chance of 0.25 a draw of 0.2 goes on and 0.3 stops.
    const float draw = GetEngine().GetRandom().Value();
    const ChestroomController* bank = ChestroomController::Instance();
    const float chance = bank ? bank->Config.KeyProbabilityOvertake : 0.0f;
    const BotManager* bots = BotManager::Instance();
    const RaceManager* race = RaceManager::Instance();
    if (draw > chance || !bots || bots->botControllers.empty() || !race) return;
    const auto& standings = race->CharactersPositions;
    // The second entry of the standings is used as an index into the bot list, so a negative or
    // too large value, one that names no bot, leaves the key where it is.
    if (standings.size() < 2 || standings[1] < 0 ||
        standings[1] >= static_cast<int>(bots->botControllers.size()))
        return;
    DeactivateKeys();
    if (ChestKey* key = KeyOfBot(bots->botControllers[static_cast<std::size_t>(standings[1])])) {
        key->Activate();
        currentKey = key;
    }
    keyCollected = false;
}
