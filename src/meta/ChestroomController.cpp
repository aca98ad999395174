#include "meta/ChestroomController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/ABTestLoader.hpp"
#include "foundation/Features.hpp"
#include "foundation/PlatformServices.hpp"
#include "foundation/PrefsStore.hpp"
#include "foundation/SaveKeys.hpp"
#include "foundation/SavedNumbers.hpp"
#include "meta/ChestRoomPopup.hpp"
#include "meta/ChestroomPanel.hpp"
#include "ui/UIManager.hpp"

void ChestroomController::ReportEvent(const char* name) {
    platform::CustomEvent event;
    event.name = name;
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

const ChestRoomChestsConfig& ChestroomController::Prizes() const {
    static const ChestRoomChestsConfig none;
    return chestRoomChestsConfig ? *chestRoomChestsConfig : none;
}

void ChestroomController::Awake() {
    SingletonMB<ChestroomController>::Awake();
    if (!IsTheInstance()) return;
    if (!chestRoomChestsConfig)
        chestRoomChestsConfig = std::make_shared<ChestRoomChestsConfig>(ChestRoomChestsConfig::Defaults());
    using Pelmar::Features::FeatureManager;
    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    const bool hybrid = !features || static_cast<bool>(features->HybridMeta);
    if (ABTestLoader* loader = ABTestLoader::Instance(); loader && hybrid)
        chestRoomChestsConfig->ImportChecked(loader->ChestRoomRemoteConfig.ChestsConfigurationJson,
                                             static_cast<std::size_t>(chestCount));
}

void ChestroomController::Update() {
    if (GetEngine().GetInput().GetKeyDown("x")) CollectKey(true, 1);
}

bool ChestroomController::CollectKey(bool showSideUI, int qty) {
    (void)showSideUI;
    const int keys = KeysCount();
    if (qty <= 0 || keys > MaxKeys - 1 || keys + qty > MaxKeys) {
        engine::Log::Warning("Trying to add more than 3 keys");
        return false;
    }
    KeysCount(keys + qty);
    OnKeyCollected.Invoke(keys + qty);
    ReportEvent("chestroom_key_collected");
    return true;
}

void ChestroomController::ConsumeKey() {
    KeysCount(KeysCount() - 1);
}

int ChestroomController::GetChestroomChestCardPackCardQuantity() const {
    for (const ChestroomPrize& prize : Prizes().ChestPrizes)
        if (prize.rewardType == ChestRoomChestRewardType::CardPack) return prize.currencyValue;
    return 0;
}

void ChestroomController::ShowChestroomPanel(std::function<void()> closeCallback) {
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    ChestRoomPopup* popup = ui ? ui->GetPopup<ChestRoomPopup>() : nullptr;
    ChestroomPanel* panel = popup ? popup->ChestRoomPanelHybrid() : nullptr;
    if (!panel) {
        engine::Log::Error("ChestroomController: no chest room panel in the scene");
        return;
    }
    panel->Show(std::move(closeCallback));
}
