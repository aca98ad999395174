/*
 * Works out the whole panel from one saved number, the level in PrefsStore: price, value, bar and
 * button states are all derived from it. Buying with coins and buying with a video end in the same
 * three steps, SetLevel, SuccesUpgradeEffect and Init, and Init must come after the save because
 * it reads the level back. A coin event takes a shorter path that redraws only the buttons and the
 * popup. At the last level the next price is -1, which a balance of zero or more can pay, so a
 * money test has to go with a test of IsMaxLevel.
 */
#include "powerups/PowerUpElement.hpp"

#include <cstdio>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/remote/LegacySwitches.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "powerups/PowerUpV2Manager.hpp"

namespace {

// A missing service object counts as having no video, so callers need no null check of their own.
bool RewardedAvailable() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    return services && services->IsRewardedVideoAvailable();
}

// %g drops trailing zeros: 3 reads "3" and 2.5 reads "2.5".
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

// The cached level is left out, so a copy starts at 0 until Level() reads the saved one.
PowerUpElement::PowerUpElement(const PowerUpElement& other)
    : Component(other),
      elementLevelValues(other.elementLevelValues),
      powerUpType(other.powerUpType),
      _notificaitonPopup(other._notificaitonPopup),
      _levelupButton(other._levelupButton),
      _rvButton(other._rvButton),
      _priceText(other._priceText),
      _infoText(other._infoText),
      _currentValueText(other._currentValueText),
      _progressBar(other._progressBar),
      _valueType(other._valueType),
      _maxPanel(other._maxPanel),
      _upgradeClip(other._upgradeClip),
      OnActivatingVFX(other.OnActivatingVFX) {}

void PowerUpElement::VisitRefs(engine::RefVisitor& visit) {
    visit("_notificaitonPopup", _notificaitonPopup);
    visit("_levelupButton", _levelupButton);
    visit("_rvButton", _rvButton);
    visit("_priceText", _priceText);
    visit("_infoText", _infoText);
    visit("_currentValueText", _currentValueText);
    visit("_progressBar", _progressBar);
    visit("_maxPanel", _maxPanel);
    visit("OnActivatingVFX", OnActivatingVFX);
}

bool PowerUpElement::IsServedOn() {
    return LegacySwitches::PowerUpElements();
}

// This string is the save key: changing the prefix or a name from PowerUpTypeName makes levels
// already saved read as 0.
std::string PowerUpElement::powerUpPrefs() const {
    return "PUv2" + std::string(PowerUpTypeName(powerUpType));
}

// Reads the store each time; the field only mirrors the last value read or written. Elements of
// the same type therefore share one level.
int PowerUpElement::Level() {
    level = foundation::PrefsStore().GetInt(powerUpPrefs(), 0);
    return level;
}

void PowerUpElement::SetLevel(int value) {
    foundation::PrefsStore().SetInt(powerUpPrefs(), value);
    level = value;
}

// With five entries, level 4 is the last. An empty list counts as maxed too, which keeps
// GetNextUpgrade from indexing it.
bool PowerUpElement::IsMaxLevel() {
    return Level() + 1 >= UpgradeCount();
}

ElementLevelValues PowerUpElement::GetNextUpgrade() {
    if (IsMaxLevel()) return {-1, -1};
    const int next = Level() + 1;
    // Reached only when the saved level is -2 or lower; -1 still gives entry 0.
    if (next < 0) return {-1, -1};
    return elementLevelValues[static_cast<std::size_t>(next)];
}

// Amounts 2, 1 and 1 at saved level 1 give 3. The size check in the loop also caps a saved level
// that lies beyond the list.
float PowerUpElement::GetCurrentPowerUpValue() {
    const int saved = Level();
    float sum = 0;
    for (int i = 0; i < UpgradeCount() && i <= saved; ++i) sum += elementLevelValues[static_cast<std::size_t>(i)].upgradeAmount;
    return sum;
}

bool PowerUpElement::HasEnoughMoney() {
    return static_cast<int>(DataManager::GetCoins()) >= GetNextUpgrade().price;
}

void PowerUpElement::Init() {
    const ElementLevelValues next = GetNextUpgrade();
    if (_priceText) _priceText->SetText(std::to_string(next.price));
    if (_infoText) _infoText->SetText("+" + Number(next.upgradeAmount) + " " + _valueType);
    if (_progressBar) {
        const int span = UpgradeCount() - 1;
        // Five levels at level 2 fill 2 / 4, half the bar.
        _progressBar->SetFillAmount(span > 0 ? static_cast<float>(Level()) / static_cast<float>(span) : 1.0f);
    }
    if (_currentValueText) _currentValueText->SetText(Number(GetCurrentPowerUpValue()) + " " + _valueType);
    ButtonStatControl();
    HasPopup();
}

// The max block must stay last: at the last level the price of -1 normally leads into the first
// branch, where EnableRVButton(false) switches the level-up button on again.
void PowerUpElement::ButtonStatControl() {
    const bool max = IsMaxLevel();
    if (HasEnoughMoney()) {
        if (_levelupButton) _levelupButton->SetInteractable(true);
        EnableRVButton(false);
    } else {
        if (_levelupButton) _levelupButton->SetInteractable(false);
        if (!max) EnableRVButton(true);
    }
    if (max) {
        if (_levelupButton) _levelupButton->GetGameObject().SetActive(false);
        if (_maxPanel) _maxPanel->SetActive(true);
    }
}

// The two buttons replace each other. When a video is wanted but none is ready, the level-up
// button comes back greyed out, so the player still sees the price.
void PowerUpElement::EnableRVButton(bool isEnabled) {
    const bool available = RewardedAvailable();
    if (isEnabled && available) {
        if (_rvButton) _rvButton->GetGameObject().SetActive(true);
        if (_levelupButton) _levelupButton->GetGameObject().SetActive(false);
        return;
    }
    if (_rvButton) _rvButton->GetGameObject().SetActive(false);
    if (_levelupButton) {
        _levelupButton->GetGameObject().SetActive(true);
        _levelupButton->SetInteractable(!(isEnabled && !available));
    }
}

// Sets the badge as well as returning its state. Without the max test, the price of -1 would keep
// it lit on a finished power-up.
bool PowerUpElement::HasPopup() {
    const bool on = HasEnoughMoney() && !IsMaxLevel() && Level() < UpgradeCount();
    Popup(on);
    return on;
}

void PowerUpElement::Popup(bool isVisible) {
    if (_notificaitonPopup) _notificaitonPopup->SetActive(isVisible);
}

void PowerUpElement::LevelUp() {
    if (!HasEnoughMoney() || IsMaxLevel()) return;
    // Paid before the level is raised, because the price is looked up from the saved level. Going
    // from level 0 costs entry 1's price; in the other order it would cost entry 2's.
    DataManager::AddCoins(-GetNextUpgrade().price);
    SetLevel(Level() + 1);
    SuccesUpgradeEffect();
    Init();
}

void PowerUpElement::LevelUpWithRV() {
    SetLevel(Level() + 1);
    SuccesUpgradeEffect();
    Init();
}

void PowerUpElement::WatchRV() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    if (!services || !services->IsRewardedVideoAvailable()) return;
    // The callback holds a Ref rather than a bare pointer, and does nothing if the element can no
    // longer be reached when the video ends.
    engine::Ref<PowerUpElement> self(this);
    services->ShowRewardedVideo("powerup_v2_rv", [self](bool flag) {
        if (PowerUpElement* e = self.Get()) e->VideoCallback(flag);
    });
}

void PowerUpElement::VideoCallback(bool flag) {
    if (flag) LevelUpWithRV();
}

void PowerUpElement::SuccesUpgradeEffect() {
    if (PowerUpV2Manager* manager = PowerUpV2Manager::Instance()) manager->PlayPowerUpClip(_upgradeClip);
    NimbariPackages::Tool::Vibrations::Vibrations::Haptic(NimbariPackages::Tool::Vibrations::HapticTypes::Success,
                                                           false);
    if (engine::ParticleSystem* fx = OnActivatingVFX.Get()) {
        fx->GetGameObject().SetActive(true);
        fx->Play(true);
    }
}

// Coins change what can be bought, not the level, so the texts and the bar can stay as they are.
void PowerUpElement::OnMoneyEarned() {
    ButtonStatControl();
    HasPopup();
}

void PowerUpElement::OnEnable() {
    EventBus::OnMoneyEarned().Add(this, &PowerUpElement::OnMoneyEarned);
}

void PowerUpElement::OnDisable() {
    EventBus::OnMoneyEarned().RemoveAll(this);
}

void PowerUpElement::Start() {
    StartRoutine(FirstFrame());
}

engine::Routine PowerUpElement::FirstFrame() {
    if (!PowerUpV2Manager::IsAvailable() || !PowerUpV2Manager::IsActive()) co_return;
    // Waits out the first frame, so the panel is filled in after the other objects' work in that
    // frame.
    co_await engine::EndOfFrame{};
    Init();
}
