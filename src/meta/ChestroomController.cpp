/*
 * Keeps the player's chest room keys and the wait before the next key race in saved preferences,
 * and answers the rest of the game from them. HybridMetaOn chooses between the two sets of rules:
 * the older one uses the race's side panel and shows the popup directly, the newer one skips both.
 * Collecting a key saves first, then tells the side panel, the listeners and analytics. Prizes are
 * settled once in Awake, built-in list first and served text over it.
 */
#include "meta/ChestroomController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"
#include "meta/ChestRoomPopup.hpp"
#include "meta/ChestroomKeysPanel.hpp"
#include "meta/ChestroomPanel.hpp"
#include "ui/UIManager.hpp"

void ChestroomController::ReportEvent(const char* name) {
    platform::CustomEvent event;
    event.name = name;
    // Without platform services the event is simply dropped, so callers need no check of their
    // own.
    if (platform::IGameServices* services = foundation::CurrentGameServices()) services->ReportCustomEvent(event);
}

int ChestroomController::KeysCount() {
    return SavedNumbers::ReadInt(SaveKeys::ChestroomKeys.name, 0, SaveKeys::ChestroomKeys.range);
}

void ChestroomController::KeysCount(int keys) {
    foundation::PrefsStore().SetInt(SaveKeys::ChestroomKeys.name, keys);
}

int ChestroomController::LastCollectedLevel() {
    return SavedNumbers::ReadInt(SaveKeys::ChestroomLastCollected.name, 0, SaveKeys::ChestroomLastCollected.range);
}

void ChestroomController::LastCollectedLevel(int raceNum) {
    foundation::PrefsStore().SetInt(SaveKeys::ChestroomLastCollected.name, raceNum);
}

int ChestroomController::MissingLevelsForKey() {
    return SavedNumbers::ReadInt(SaveKeys::ChestroomMissingLevelsForKey.name, 0,
                                 SaveKeys::ChestroomMissingLevelsForKey.range);
}

bool ChestroomController::HybridMetaOn() {
    using Pelmar::Features::FeatureManager;
    // The configuration is asked for only once a manager exists. With neither available the answer
    // below is on.
    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    if (!features) return true;
    // The meta progression answers "on" to the rest of the game whatever is served; the chest room
    // alone honours a served "IsEnabled": false, with its older key rules and room.
    const HybridMetaRemoteConfiguration* served = features->HybridMeta.Config();
    // Both must agree: a feature that is on with a served "IsEnabled" of false gives false, while
    // with nothing served the feature's own answer stands.
    return static_cast<bool>(features->HybridMeta) && (!served || served->IsEnabled);
}

bool ChestroomController::IsChestroomKeyLevel(int level) const {
    using Pelmar::Features::FeatureManager;
    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    const bool chestroom = !features || features->Chestroom();
    // With KeyFirstSpawn at 2, level 1 never carries a key; from level 2 on, a remaining wait of 1
    // still blocks it and 0 lets it through. A missing configuration counts as the room being on.
    return chestroom && level >= Config.KeyFirstSpawn && MissingLevelsForKey() <= 0;
}

void ChestroomController::DecreaseMissingLevelsForKey() {
    const auto& key = SaveKeys::ChestroomMissingLevelsForKey;
    foundation::PrefsStore().SetInt(key.name, SavedNumbers::Add(MissingLevelsForKey(), -1, key.range));
}

void ChestroomController::ChestroomKeyCollected() {
    foundation::PrefsStore().SetInt(SaveKeys::ChestroomMissingLevelsForKey.name, 0);
}

void ChestroomController::ShowChestroomKeysPanel() {
    if (HybridMetaOn()) return;
    if (ChestroomKeysPanel* panel = ChestroomKeysPanel::Instance()) panel->Show();
}

void ChestroomController::HideChestroomKeysPanel() {
    if (HybridMetaOn()) return;
    if (ChestroomKeysPanel* panel = ChestroomKeysPanel::Instance()) panel->Hide(0);
}

const ChestRoomChestsConfig& ChestroomController::Prizes() const {
    // The empty list gives callers a valid reference even before Awake has made the real one.
    static const ChestRoomChestsConfig none;
    return chestRoomChestsConfig ? *chestRoomChestsConfig : none;
}

void ChestroomController::Awake() {
    SingletonMB<ChestroomController>::Awake();
    // A duplicate of the singleton stops here and loads no prizes.
    if (!IsTheInstance()) return;
    if (!chestRoomChestsConfig)
        chestRoomChestsConfig = std::make_shared<ChestRoomChestsConfig>(ChestRoomChestsConfig::Defaults());
    // The result can be ignored, since a refused text leaves the list set just above. Under the
    // older rules the served text is not read at all.
    if (ABTestLoader* loader = ABTestLoader::Instance(); loader && HybridMetaOn())
        chestRoomChestsConfig->ImportChecked(loader->ChestRoomRemoteConfig.ChestsConfigurationJson,
                                             static_cast<std::size_t>(chestCount));
}

void ChestroomController::Update() {
    if (GetEngine().GetInput().GetKeyDown("x")) CollectKey(true, 1);
}

bool ChestroomController::CollectKey(bool showSideUI, int qty) {
    const int keys = KeysCount();
    // A request is taken whole or refused: with room for 3 and 2 held, asking for 2 adds none.
    // Zero and negative amounts are refused too.
    if (qty <= 0 || keys > MaxKeys - 1 || keys + qty > MaxKeys) {
        engine::Log::Warning("Trying to add more than 3 keys");
        return false;
    }
    // Saved before anyone is told, so a listener that reads KeysCount already sees the new total.
    KeysCount(keys + qty);
    // Under the older key rules a key won in the race lands in the race's side panel.
    if (showSideUI && !HybridMetaOn()) {
        ChestroomKeyCollected();
        if (ChestroomKeysPanel* panel = ChestroomKeysPanel::Instance()) panel->AddKey(keys + qty);
    }
    // Listeners get the total now held, not the amount added: one key held and one collected sends
    // 2.
    OnKeyCollected.Invoke(keys + qty);
    ReportEvent("chestroom_key_collected");
    return true;
}

void ChestroomController::ConsumeKey() {
    KeysCount(KeysCount() - 1);
}

// The first card pack in list order decides, which is 6 cards with the built-in prizes; a list
// without a pack gives 0.
int ChestroomController::GetChestroomChestCardPackCardQuantity() const {
    for (const ChestroomPrize& prize : Prizes().ChestPrizes)
        if (prize.rewardType == ChestRoomChestRewardType::CardPack) return prize.currencyValue;
    return 0;
}

void ChestroomController::ShowChestroomPanel(std::function<void()> closeCallback) {
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    ChestRoomPopup* popup = ui ? ui->GetPopup<ChestRoomPopup>() : nullptr;
    // Each step tolerates a null from the one before, so a single check covers a missing manager,
    // popup or panel.
    ChestroomPanel* panel = popup ? popup->ChestRoomPanelHybrid() : nullptr;
    if (!panel) {
        engine::Log::Error("ChestroomController: no chest room panel in the scene");
        return;
    }
    // Under the newer rules the popup's own Open is what calls this, so it is already opening;
    // under the older rules it must be activated before its panel is shown.
    if (!HybridMetaOn()) popup->ShowDirectly();
    panel->Show(std::move(closeCallback));
}
