/*
 * Decides when the gift popup opens and when to stop offering it. Start listens to the wallet only
 * while no skip-it gain is on record, and to the ready-to-race event only while the introduction
 * is not marked as shown. Each subscription is dropped as soon as its key is written. The popup
 * reports back through SetSkipItsIntroShown when the gift is claimed.
 */
#include "economy/SkipItsIntroManager.hpp"

#include "economy/CurrencyManager.hpp"
#include "economy/SkipItsIntroPopup.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "ui/UIManager.hpp"

void SkipItsIntroManager::Start() {
    auto* features = Pelmar::Features::FeatureManager::Configuration();
    // The raw switch, not the level-gated feature: below the first level it still listens.
    if (!features || !features->SkipIts.Config() || !features->SkipIts.Config()->IsEnabled) return;
    engine::Preferences& prefs = foundation::PrefsStore();
    // Only the key's presence counts, not its value. This check comes before the one for the
    // introduction, so the first gain is still recorded when the popup is already done.
    if (!prefs.HasKey(SaveKeys::HasSkipItsBoughtOnce.name))
        if (CurrencyManager* wallet = CurrencyManager::Instance())
            wallet->CurrencyBalanceChanged.Add(this, &SkipItsIntroManager::OnCurrencyBalanceChanged);
    if (prefs.HasKey(SaveKeys::WasSkipItsIntroShown.name)) return;
    EventBus::OnReadyToRace().Add(this, &SkipItsIntroManager::OnReadyToRace);
}

void SkipItsIntroManager::OnDestroy() {
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        wallet->CurrencyBalanceChanged.Remove(this, &SkipItsIntroManager::OnCurrencyBalanceChanged);
    EventBus::OnReadyToRace().Remove(this, &SkipItsIntroManager::OnReadyToRace);
}

void SkipItsIntroManager::OnCurrencyBalanceChanged(CurrencyType type, int quantity, engine::Transform*) {
    // Any gain sets the key, whatever its source; a change of zero or less does not.
    if (type != CurrencyType::SkipIts || quantity <= 0) return;
    foundation::PrefsStore().SetInt(SaveKeys::HasSkipItsBoughtOnce.name, 1);
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        wallet->CurrencyBalanceChanged.Remove(this, &SkipItsIntroManager::OnCurrencyBalanceChanged);
}

void SkipItsIntroManager::OnReadyToRace() {
    auto* features = Pelmar::Features::FeatureManager::Configuration();
    if (!features || !features->SkipIts.Config()) return;
    // RaceNum counts from 0. With a first appearance at 5, RaceNum 3 gives 4 and returns, RaceNum
    // 4 gives 5 and opens the popup.
    if (DataManager::GetRaceSettings().RaceNum + 1 < features->SkipIts.Config()->IntroFirstTimeAppearance)
        return;
    if (auto* manager = Pelmar::UISystem::UIManager::Instance()) manager->OpenPopup<SkipItsIntroPopup>();
}

void SkipItsIntroManager::SetSkipItsIntroShown() {
    foundation::PrefsStore().SetInt(SaveKeys::WasSkipItsIntroShown.name, 1);
    EventBus::OnReadyToRace().Remove(this, &SkipItsIntroManager::OnReadyToRace);
}
