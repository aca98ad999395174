/*
 * Runs one upgrade tile: it shows a power-up's level, total effect and next price, and raises the
 * level for coins or for a rewarded video. The saved number under the widget's key is the one
 * record of the level; it is read afresh on each use, so whatever changes it must be followed by
 * RefreshWidget. Awake and Start put the served level list in place before anything is drawn, and
 * Start then listens for coin changes. Both ways of buying end in Upgrade, which saves, redraws,
 * plays the effect and reports.
 */
#include "economy/PowerUpWidget.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "economy/CurrencyManager.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "ui/Grayscale.hpp"
#include "foundation/save/SavedNumbers.hpp"

namespace {

// Invariant-culture number text: no trailing zeros, a point as decimal mark ("5.5", "3").
std::string Invariant(float v) {
    char buf[32];
    // %g prints at most six significant digits, so 0.5 stays 0.5 and a million would read 1e+06.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

bool HybridMetaOn() {
    using Pelmar::Features::FeatureManager;
    // Without a manager or a configuration the feature counts as on; only an existing
    // configuration can switch it off.
    if (!FeatureManager::Instance()) return true;
    auto* config = FeatureManager::Configuration();
    return !config || static_cast<bool>(config->HybridMeta);
}

void SetActive(engine::Component* c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}

}  // namespace

// Copies the settings and references but not the state of a running widget: the balance token, the
// subscription flag, the recorded positions and the first-upgrade flag are left for the copy's own
// Start. A field added to the class has to be added to this list by hand if copies should carry
// it.
PowerUpWidget::PowerUpWidget(const PowerUpWidget& other)
    : Component(other),
      powerUpData(other.powerUpData),
      powerUpType(other.powerUpType),
      powerUpShowItemType(other.powerUpShowItemType),
      lockObject(other.lockObject),
      descriptionTransform(other.descriptionTransform),
      fillBarTransform(other.fillBarTransform),
      fillBarImage(other.fillBarImage),
      fillBarText(other.fillBarText),
      effectText(other.effectText),
      priceText(other.priceText),
      rvEffectText(other.rvEffectText),
      upgradeButton(other.upgradeButton),
      rvUpgradeButton(other.rvUpgradeButton),
      upgradeParticleSystem(other.upgradeParticleSystem),
      grayscale(other.grayscale),
      upgradeButtonGrayscale(other.upgradeButtonGrayscale),
      maxedOutOffsetY(other.maxedOutOffsetY) {}

void PowerUpWidget::VisitRefs(engine::RefVisitor& visit) {
    visit("lockObject", lockObject);
    visit("descriptionTransform", descriptionTransform);
    visit("fillBarTransform", fillBarTransform);
    visit("fillBarImage", fillBarImage);
    visit("fillBarText", fillBarText);
    visit("effectText", effectText);
    visit("priceText", priceText);
    visit("rvEffectText", rvEffectText);
    visit("upgradeButton", upgradeButton);
    visit("rvUpgradeButton", rvUpgradeButton);
    visit("upgradeParticleSystem", upgradeParticleSystem);
    visit("grayscale", grayscale);
    visit("upgradeButtonGrayscale", upgradeButtonGrayscale);
}

std::string PowerUpWidget::powerUpPlayerPrefsKey() const {
    return std::string(SaveKeys::PowerUpLevel.name) + std::string(PowerUpTypeName(powerUpType));
}

int PowerUpWidget::currentLevel() const {
    // The key is put together on the stack: a power-up reads its level as it fires mid-race.
    const std::string_view prefix = SaveKeys::PowerUpLevel.name;
    const std::string_view type = PowerUpTypeName(powerUpType);
    std::array<char, 64> key{};
    // A key longer than the 64-byte buffer takes the allocating way; both ways have to spell the
    // same key, since SetCurrentLevel writes under powerUpPlayerPrefsKey.
    if (prefix.size() + type.size() > key.size())
        return SavedNumbers::ReadInt(powerUpPlayerPrefsKey(), 0, SaveKeys::PowerUpLevel.range);
    std::copy(prefix.begin(), prefix.end(), key.begin());
    std::copy(type.begin(), type.end(), key.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
    return SavedNumbers::ReadInt(std::string_view(key.data(), prefix.size() + type.size()), 0,
                                 SaveKeys::PowerUpLevel.range);
}

void PowerUpWidget::SetCurrentLevel(int level) {
    foundation::PrefsStore().SetInt(powerUpPlayerPrefsKey(), level);
}

float PowerUpWidget::TotalAmountForCurrentLevel() const {
    const int L = currentLevel();
    float sum = 0;
    const auto& levels = powerUpData.PowerUpLevels;
    // Level 0 counts too: the built-in Freezer list at level 2 gives 3 + 0.5 + 0.5 = 4. A level of
    // -1 gives 0, and one beyond the list stops at its end.
    for (int i = 0; i < static_cast<int>(levels.size()) && i <= L; ++i) sum += levels[i].upgradeAmount;
    return sum;
}

bool PowerUpWidget::IsMaxedOut() const {
    // The last index is the top: with five levels, level 4 is maxed out. An empty list counts as
    // maxed out at level 0, which keeps callers from indexing it.
    return currentLevel() + 1 >= static_cast<int>(powerUpData.PowerUpLevels.size());
}

bool PowerUpWidget::HasEnoughCoinsToBuyNextUpgrade() const {
    if (IsMaxedOut()) return false;
    const int L = currentLevel();
    if (L + 1 < 0) return false;
    const CurrencyManager* wallet = CurrencyManager::Instance();
    const int balance = wallet ? wallet->GetBalance(CurrencyType::Coins) : 0;
    return balance >= powerUpData.PowerUpLevels[L + 1].price;
}

std::string PowerUpWidget::UnitText() const {
    return powerUpType == PowerUpType::RubberDuck ? "duck" : "sec";
}

const std::string& PowerUpWidget::GetConfigurationJson() const {
    // The function returns a reference, so the empty answer has to outlive the call.
    static const std::string empty;
    const ABTestLoader* loader = ABTestLoader::Instance();
    if (!loader) return empty;
    const auto& c = loader->PowerUpsRemoteConfiguration;
    switch (powerUpType) {
        case PowerUpType::Freezer:
            return c.FreezeConfigurationJson;
        case PowerUpType::Giant:
            return c.GiantConfigurationJson;
        case PowerUpType::RubberDuck:
            return c.RubberDuckConfigurationJson;
        case PowerUpType::Electric:
            return c.ShockConfigurationJson;
        default:
            return empty;
    }
}

void PowerUpWidget::ApplyServedLevels() {
    if (m_ServedApplied) return;
    // Set before the import, so a refused text is not tried again by the call in Start.
    m_ServedApplied = true;
    if (const std::string& json = GetConfigurationJson(); !json.empty()) powerUpData.ImportChecked(json);
}

void PowerUpWidget::Awake() {
    ApplyServedLevels();
}

void PowerUpWidget::Start() {
    isFirstUpgrade = std::make_unique<PlayerPrefsVars::PlayerPrefsBool>(
        std::string(SaveKeys::PowerUpWidgetIsFirstUpgrade.name) + std::string(PowerUpTypeName(powerUpType)),
        true, true);
    ApplyServedLevels();
    // The resting heights have to be recorded before the first RefreshWidget, which may already
    // shift both parts for a maxed-out widget.
    if (descriptionTransform)
        descriptionTransformAnchoredPositionY = descriptionTransform->AnchoredPosition().y;
    if (fillBarTransform) fillBarTransformAnchoredPositionY = fillBarTransform->AnchoredPosition().y;
    if (CurrencyManager* wallet = CurrencyManager::Instance()) {
        // The handler holds a Ref and looks the widget up on each call, so it does nothing once
        // the widget is gone.
        m_BalanceToken = wallet->CurrencyBalanceChanged.Add(
            [self = engine::Ref<PowerUpWidget>(this)](CurrencyType t, int change, engine::Transform* origin) {
                if (PowerUpWidget* w = self.Get()) w->OnCurrencyBalanceChanged(t, change, origin);
            });
        m_Subscribed = true;
    }
    RefreshWidget();
    const int L = currentLevel();
    const auto& levels = powerUpData.PowerUpLevels;
    if (L >= 0 && L < static_cast<int>(levels.size()) && levels[L].price == 0) Upgrade();
}

void PowerUpWidget::OnDestroy() {
    if (!m_Subscribed) return;
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        wallet->CurrencyBalanceChanged.Remove(m_BalanceToken);
    m_Subscribed = false;
}

void PowerUpWidget::TryUpgrade() {
    if (IsMaxedOut()) return;
    const int price = powerUpData.PowerUpLevels[currentLevel() + 1].price;
    // A free level passes without a wallet. Otherwise the coins are taken before the level goes
    // up, and a failed RemoveBalance ends the attempt with the level unchanged.
    if (price != 0) {
        CurrencyManager* wallet = CurrencyManager::Instance();
        if (!wallet || wallet->GetBalance(CurrencyType::Coins) < price) return;
        if (!wallet->RemoveBalance(CurrencyType::Coins, price,
                                   Tracking::TransactionPlacement::powerup_upgrade))
            return;
    }
    Upgrade();
    if (AudioLibrary* audio = AudioLibrary::Instance()) audio->PlaySFX(SFXAudioType::upgrade);
}

void PowerUpWidget::TryRVUpgrade() {
    if (IsMaxedOut() || !HybridMetaOn()) return;
    // Both ways below hand over this callback, which can come after the widget is destroyed, hence
    // the Ref.
    auto done = [self = engine::Ref<PowerUpWidget>(this)](bool success) {
        if (PowerUpWidget* w = self.Get()) w->OnRvWatched(success);
    };
    if (SkipItsManager::IsSkipItsEnabled()) {
        if (SkipItsManager* skipIts = SkipItsManager::Instance()) {
            engine::RectTransform* rect =
                rvUpgradeButton ? rvUpgradeButton->GetGameObject().GetComponent<engine::RectTransform>()
                                : nullptr;
            skipIts->ShowRewardedVideoOrConsumeSkipIts(done, "powerup_upgrade", rect);
        }
        // While skip-its are on, the plain video is not used as a fallback, even with no manager
        // to ask.
        return;
    }
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->ShowRewardedVideo("powerup_upgrade", done);
}

void PowerUpWidget::OnRvWatched(bool success) {
    if (!success) return;
    if (isFirstUpgrade) isFirstUpgrade->SetValue(false);
    Upgrade();
    if (AudioLibrary* audio = AudioLibrary::Instance()) audio->PlaySFX(SFXAudioType::upgrade);
}

void PowerUpWidget::Upgrade() {
    const int level = currentLevel() + 1;
    // RefreshWidget reads the level back from the store, so it is saved first; UpgradeBought comes
    // later, when the widget already shows the new level.
    SetCurrentLevel(level);
    RefreshWidget();
    DoSuccessfulBuyFeedbackSequence();
    UpgradeBought.Invoke();
    AnalyticsController::PowerUpUpgradeBought(std::string(PowerUpTypeName(powerUpType)), level);
}

void PowerUpWidget::RefreshWidget() {
    // UnlockWidget switches the fill bar on, and RefreshFillBar may switch it off again at level
    // -1, so the order counts.
    if (IsMaxedOut())
        SetMaxedOutWidget();
    else
        UnlockWidget();
    RefreshFillBar();
    RefreshUpgradeButton();
}

void PowerUpWidget::RefreshFillBar() {
    const int L = currentLevel();
    if (L == -1) {
        SetActive(fillBarImage.Get(), false);
        return;
    }
    SetActive(fillBarImage.Get(), true);
    if (fillBarText) fillBarText->SetText(Invariant(TotalAmountForCurrentLevel()) + " " + UnitText());
    const auto count = static_cast<float>(powerUpData.PowerUpLevels.size());
    // Counts the levels reached, with level 0 as one: level 2 of five fills 3 / 5 = 0.6. An empty
    // list shows a full bar.
    if (fillBarImage) fillBarImage->SetFillAmount(count > 0 ? static_cast<float>(L + 1) / count : 1.0f);
}

void PowerUpWidget::RefreshUpgradeButton() {
    if (IsMaxedOut()) {
        SetActive(upgradeButton.Get(), false);
        SetActive(rvUpgradeButton.Get(), false);
        return;
    }
    // One button shows at a time: the coin button when the next level can be paid, else the video
    // button.
    const bool enough = HasEnoughCoinsToBuyNextUpgrade();
    SetActive(upgradeButton.Get(), enough);
    SetActive(rvUpgradeButton.Get(), !enough);
    SetButtonUpgradeTexts(currentLevel() + 1);
    // Raised on each refresh that finds the level affordable, not just when it becomes so, so
    // listeners have to bear repeats.
    if (enough) UpgradeCanBeBought.Invoke();
}

void PowerUpWidget::SetButtonUpgradeTexts(int level) {
    if (level < 0 || level >= static_cast<int>(powerUpData.PowerUpLevels.size())) return;
    const ElementLevelValues& v = powerUpData.PowerUpLevels[level];
    const std::string effect = "+" + Invariant(v.upgradeAmount) + " " + UnitText();
    if (effectText) effectText->SetText(effect);
    if (rvEffectText) rvEffectText->SetText(effect);
    if (priceText) priceText->SetText(std::to_string(v.price));
}

void PowerUpWidget::SetMaxedOutWidget() {
    SetActive(upgradeButton.Get(), false);
    SetActive(rvUpgradeButton.Get(), false);
    // Measured from the height recorded in Start, not the current one, so repeated refreshes do
    // not move the parts further each time.
    if (engine::RectTransform* d = descriptionTransform.Get())
        d->SetAnchoredPosition(
            {d->AnchoredPosition().x, descriptionTransformAnchoredPositionY - maxedOutOffsetY});
    if (engine::RectTransform* f = fillBarTransform.Get())
        f->SetAnchoredPosition(
            {f->AnchoredPosition().x, fillBarTransformAnchoredPositionY - maxedOutOffsetY});
}

void PowerUpWidget::UnlockWidget() {
    if (engine::GameObject* lock = lockObject.Get()) lock->SetActive(false);
    SetActive(fillBarImage.Get(), true);
    if (grayscale) grayscale->Revert();
}

void PowerUpWidget::LockWidget() {
    if (engine::GameObject* lock = lockObject.Get()) lock->SetActive(true);
    SetActive(fillBarImage.Get(), false);
    if (grayscale) grayscale->Apply();
}

// Sets whether the buttons react, not whether they are visible; visibility is left to the refresh
// methods.
void PowerUpWidget::SetButtonActive(bool value) {
    if (upgradeButton) upgradeButton->SetInteractable(value);
    if (rvUpgradeButton) rvUpgradeButton->SetInteractable(value);
    if (upgradeButtonGrayscale) value ? upgradeButtonGrayscale->Revert() : upgradeButtonGrayscale->Apply();
}

void PowerUpWidget::DoSuccessfulBuyFeedbackSequence() {
    RefreshFillBar();
    if (engine::ParticleSystem* p = upgradeParticleSystem.Get()) {
        p->GetGameObject().SetActive(true);
        p->Play(true);
    }
}

void PowerUpWidget::OnCurrencyBalanceChanged(CurrencyType type, int, engine::Transform*) {
    // Prices are in coins, so other currencies cannot change what the tile offers.
    if (type == CurrencyType::Coins) RefreshWidget();
}
