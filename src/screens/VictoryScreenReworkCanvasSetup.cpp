/*
 * Runs the results overlay from the moment it is shown until the player collects. While enabled it
 * listens on the event bus; the show event resets the buttons, picks a banner and, after a short
 * delay, starts a routine that counts the race's gold into the total, bonus by bonus, and then
 * offers the buttons. Two fields tie the steps together: _collected stops late steps from bringing
 * the buttons back, and totalCoinAmount is both the number on screen and the start of the next
 * count. The remaining methods prepare the layout and drive the environment slider and its
 * particles.
 */
#include "screens/VictoryScreenReworkCanvasSetup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "foundation/localization/Translator.hpp"
#include "foundation/save/SavedNumbers.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"
#include "screens/VictoryScreenReworkManager.hpp"

namespace {

template <class T>
void ShowObjectOf(const engine::Ref<T>& ref, bool on) {
    if (T* c = ref.Get()) c->GetGameObject().SetActive(on);
}

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

void Show(const engine::Ref<engine::Transform>& t, bool on) {
    if (engine::Transform* transform = t.Get()) transform->GetGameObject().SetActive(on);
}

// Returns a reference, so the fallback for an empty list is static; a local string would be gone
// by the time the caller read it. The index relies on Range leaving out its upper bound.
const std::string& Pick(engine::Random& random, const std::vector<std::string>& list) {
    static const std::string none;
    return list.empty() ? none
                        : list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

SoundEffect* Sounds() {
    return SoundEffect::Instance();
}

}  // namespace

void VictoryScreenReworkCanvasSetup::OnEnable() {
    // Registration with the manager comes before the guard, so it is repeated on each enable,
    // while the event listeners are added once until OnDisable removes them.
    if (VictoryScreenReworkManager* manager = VictoryScreenReworkManager::Instance())
        manager->SetCanvas(this);
    if (m_Subscribed) return;
    m_Subscribed = true;
    EventBus::OnVictoryScreenShow().Add(this, &VictoryScreenReworkCanvasSetup::OnVictoryScreenShow);
    EventBus::OnHideCollectButton().Add(this, &VictoryScreenReworkCanvasSetup::HideCollectButtons);
    EventBus::OnGetEnvironmentPopUpValue().Add(this,
                                               &VictoryScreenReworkCanvasSetup::OnGetEnvironmentPopUpValue);
    // The listener holds a Ref instead of a bare pointer, so a call that arrives after the canvas
    // is gone finds null and does nothing. The returned handle is kept because OnDisable needs it
    // to remove the listener.
    engine::Ref<VictoryScreenReworkCanvasSetup> self(this);
    m_VideoLoaded = platform::PlatformSystem::Of(GetEngine())
                        .gameServices->AddRewardedVideoLoadedListener([self](bool available) {
                            if (VictoryScreenReworkCanvasSetup* canvas = self.Get())
                                canvas->CheckRV(available);
                        });
}

void VictoryScreenReworkCanvasSetup::OnDisable() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    EventBus::OnVictoryScreenShow().Remove(this, &VictoryScreenReworkCanvasSetup::OnVictoryScreenShow);
    EventBus::OnHideCollectButton().Remove(this, &VictoryScreenReworkCanvasSetup::HideCollectButtons);
    EventBus::OnGetEnvironmentPopUpValue().Remove(
        this, &VictoryScreenReworkCanvasSetup::OnGetEnvironmentPopUpValue);
    platform::PlatformSystem::Of(GetEngine()).gameServices->RemoveRewardedVideoLoadedListener(m_VideoLoaded);
}

int VictoryScreenReworkCanvasSetup::LastParticleIndex() const {
    // Uses the key that SetLastParticleIndex writes, with -1 as the fallback, which cannot be
    // mistaken for a real index.
    return SavedNumbers::ReadInt(_sliderIndexKey, -1, SaveKeys::SliderReworkLastParticleIndex.range);
}

void VictoryScreenReworkCanvasSetup::SetLastParticleIndex(int index) {
    foundation::PrefsStore().SetInt(_sliderIndexKey, index);
}

void VictoryScreenReworkCanvasSetup::CheckRV(bool hasRV) {
    // The video listener can fire late; once the reward is collected, the check keeps it from
    // showing the button again.
    if (!_collected) Show(_ButtonDoubleCoin, hasRV);
}

void VictoryScreenReworkCanvasSetup::HideCollectButtons() {
    // Set as well as hiding the buttons, because the coin routine may still be running and tests
    // this flag before it shows them.
    _collected = true;
    Show(_ButtonDoubleCoin, false);
    Show(_ButtonContiune, false);
}

void VictoryScreenReworkCanvasSetup::OnCollectAndContinueButtonPressed() {
    // The new slider takes over the old one's icons before it is shown, so it appears with the
    // current pictures.
    if (_newCurrentEnvIcon && _oldCurrentEnvIcon)
        _newCurrentEnvIcon->SetSprite(_oldCurrentEnvIcon->SpriteName());
    if (_newNextEnvIcon && _oldNextEnvIcon) _newNextEnvIcon->SetSprite(_oldNextEnvIcon->SpriteName());
    Show(_Slider, true);
    Show(animatedCoins, false);
}

void VictoryScreenReworkCanvasSetup::OnGetEnvironmentPopUpValue(bool) {
    if (VictoryScreenReworkManager::IsAvailable()) PlaySliderParticle();
}

void VictoryScreenReworkCanvasSetup::PlaySliderParticle() {
    const engine::Transform* holder = _Slider.Get();
    const auto* bar = holder ? holder->GetGameObject().GetComponent<engine::Slider>() : nullptr;
    const float value = bar ? bar->Value() : 0;
    // Each fifth of the bar has one particle system: 0.5 gives 2.5, cut to 2, so index 1, and a
    // full bar gives index 4. Below one fifth, or without a bar, the index is -1 and no particles
    // play, though the sound still does.
    const int index = static_cast<int>(std::trunc(value * 5)) - 1;
    // Their holder is shown first: a system under a hidden object does not start.
    Show(_sliderParticlesParent, true);
    if (index >= 0 && index < static_cast<int>(_sliderParticles.size()))
        if (engine::ParticleSystem* particles = _sliderParticles[static_cast<std::size_t>(index)].Get())
            particles->Play();
    if (SoundEffect* sounds = Sounds()) sounds->Play_EnvironmentReach();
}

void VictoryScreenReworkCanvasSetup::EnvironemntSlider(const engine::Slider& mainSlider) {
    engine::Transform* holder = _Slider.Get();
    if (auto* bar = holder ? holder->GetGameObject().GetComponent<engine::Slider>() : nullptr)
        bar->SetValue(mainSlider.Value());
}

void VictoryScreenReworkCanvasSetup::FetchCanvasInformation() {
    if (engine::Transform* popUp = newZonePopUp.Get()) popUp->SetParent(&GetTransform());
    for (const auto* t : {&currencyPanel, &slider, &_Slider, &cointext, &buttonDoubleCoin, &buttonContiune})
        Show(*t, false);
    Show(VSRCanvas, true);
}

void VictoryScreenReworkCanvasSetup::SetAllScaleZero() {
    // Zero scale makes these pieces invisible without deactivating them. The list differs from the
    // one in FetchCanvasInformation: it takes in the new zone pop-up and leaves out _Slider.
    for (const auto* t :
         {&currencyPanel, &slider, &cointext, &buttonDoubleCoin, &buttonContiune, &newZonePopUp})
        if (engine::Transform* transform = t->Get()) transform->SetLocalScale({0, 0, 0});
}

void VictoryScreenReworkCanvasSetup::DisableAnimatedCoins() {
    Show(animatedCoins, false);
}

std::string VictoryScreenReworkCanvasSetup::GetRandomFlag() {
    return Pick(GetEngine().GetRandom(), flags);
}

std::string VictoryScreenReworkCanvasSetup::GetRandomRacerIcon() {
    engine::Random& random = GetEngine().GetRandom();
    std::string icon = Pick(random, racerIcon);
    // The first pick is replaced here, yet it has already drawn from the shared random generator
    // when racerIcon is not empty; removing it would shift the random values that follow.
    if (VictoryScreenReworkManager::IsAvailable()) icon = Pick(random, newRacerIcons);
    return icon;
}

// ---- the show ----

void VictoryScreenReworkCanvasSetup::EnableBanners(int place) {
    for (const auto& banner : _banners) Show(banner, false);
    // Places count from zero, so 0 to 2 get their own banner if the list is long enough. Other
    // places, negative ones included, fall back to the last banner.
    if (place >= 0 && place < 3 && place < static_cast<int>(_banners.size())) {
        Show(_banners[static_cast<std::size_t>(place)], true);
    } else if (!_banners.empty()) {
        engine::GameObject* last = _banners.back().Get();
        if (last) {
            last->SetActive(true);
            // The last banner says "Finished" in every language: its translation is switched off.
            if (auto* translator = last->GetComponentInChildren<Nimbari::Distribution::Translator>(true))
                translator->SetEnabled(false);
            if (auto* text = last->GetComponentInChildren<engine::Text>(true)) text->SetText("Finished");
        }
    }
    using Pelmar::Features::FeatureManager;
    // Configuration is asked for only when the manager exists. Without a configuration the sound
    // counts as enabled.
    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    if ((!features || features->SoundEffects()) && Sounds()) Sounds()->Play_WinPosition(place);
}

void VictoryScreenReworkCanvasSetup::OnVictoryScreenShow() {
    _collected = false;
    Show(_ButtonDoubleCoin, false);
    Show(_ButtonContiune, false);
    Show(_Slider, false);
    Show(_Cointext, false);
    if (VictoryScreenReworkManager::IsAvailable()) {
        const RaceManager* race = RaceManager::Instance();
        // The place is the index of the entry -1 in the standings: {4, -1, 7} gives 1. Without a
        // race or such an entry it stays 5, which leads EnableBanners to the last banner.
        int place = 5;
        if (race) {
            const auto& standings = race->CharactersPositions;
            const auto it = std::find(standings.begin(), standings.end(), -1);
            if (it != standings.end()) place = static_cast<int>(it - standings.begin());
        }
        EnableBanners(place);
    }
    engine::Ref<VictoryScreenReworkCanvasSetup> self(this);
    engine::Tweens::DelayedCall(GetEngine(), 0.2f, [self] {
        VictoryScreenReworkCanvasSetup* canvas = self.Get();
        if (!canvas) return;
        Show(canvas->animatedCoins, true);
        // The tally is read when the delay ends, not when the event arrives, so gold added in
        // between still counts. The values are then passed on as copies and stay fixed for the
        // routine.
        const VictoryScreenReworkManager* tally = VictoryScreenReworkManager::Instance();
        const int position = tally ? tally->earnedPositionGold : 0, kill = tally ? tally->earnedKillGold : 0,
                  glide = tally ? tally->earnedGlideGold : 0, landing = tally ? tally->earnedLandingGold : 0;
        if (engine::Text* text = canvas->_MultipliedMoney.Get())
            text->SetText(std::to_string(2 * (position + kill + glide + landing)));
        if (engine::Text* text = canvas->infoText.Get()) text->GetTransform().SetLocalScale({0, 0, 0});
        if (engine::Text* text = canvas->totalCoin.Get())
            text->SetText(std::to_string(canvas->totalCoinAmount));
        // A second show event replaces the running count, so two routines never add to the same
        // total.
        canvas->StopRoutine(canvas->m_Show);
        canvas->m_Show = canvas->StartRoutine(canvas->AnimateEarnedCoins(position, kill, glide, landing));
    });
}

engine::Routine VictoryScreenReworkCanvasSetup::AnimateEarnedCoins(int position, int kill, int glide,
                                                                   int landing) {
    // The position gold is counted first, without a sound or caption. With position 50, kill 20,
    // glide 0 and landing 10, the total goes to 50, then 70, then 80, and the doubled label reads
    // 160.
    AddCoin(position, false);
    if (engine::Text* text = infoText.Get()) text->SetText("");
    if (engine::Text* text = infoTextCoinAmount.Get()) text->SetText("");
    ShowObjectOf(infoTextCoinImage, false);
    co_await engine::WaitForSeconds{_delayForFirstInfo};
    const std::pair<int, const std::string*> bonuses[] = {
        {kill, &_killInfoKey}, {glide, &_landingInfoKey}, {landing, &_perfectLandingInfoKey}};
    for (const auto& [amount, label] : bonuses) {
        // An empty bonus is skipped together with its wait, so it leaves no pause.
        if (amount == 0) continue;
        if (engine::Text* text = infoTextCoinAmount.Get()) text->SetText("+" + std::to_string(amount));
        // The target builds on the total as it stands now, so the previous count must have ended.
        // _delayForFirstInfo has to cover the first 0.2 second count, and _waitBetweenTwoInfo has
        // to cover _delayForTotalCoinAdd plus another 0.2 seconds; otherwise gold is lost from the
        // total.
        const int target = totalCoinAmount + amount;
        if (engine::Text* text = infoText.Get()) text->SetText(*label);
        AnimateCoins();
        engine::Ref<VictoryScreenReworkCanvasSetup> self(this);
        engine::Tweens::DelayedCall(
            GetEngine(), _delayForTotalCoinAdd,
            [self, target] {
                if (VictoryScreenReworkCanvasSetup* canvas = self.Get()) canvas->AddCoin(target, true);
            },
            true);
        co_await engine::WaitForSeconds{_waitBetweenTwoInfo};
    }
    // Without a video ready the routine goes straight to the last pause; a video that loads later
    // can still show the button through the listener.
    if (platform::PlatformSystem::Of(GetEngine()).gameServices->IsRewardedVideoAvailable()) {
        co_await engine::WaitForSeconds{_infoScaleTimer + 0.4f};
        CheckRV(true);
    }
    co_await engine::WaitForSeconds{1.0f};
    if (!_collected) Show(_ButtonContiune, true);
}

// The argument is the total to reach, not the amount to add: with 50 on screen, 70 counts up by
// 20. Each tween step writes the truncated value back to totalCoinAmount, refreshes the label and
// asks for a haptic tick.
void VictoryScreenReworkCanvasSetup::AddCoin(int earnedGold, bool shouldPlaySound) {
    engine::Ref<VictoryScreenReworkCanvasSetup> self(this);
    auto tween = engine::Tweens::To(
        *this, [self] { return self ? static_cast<float>(self->totalCoinAmount) : 0.0f; },
        [self](float v) {
            VictoryScreenReworkCanvasSetup* canvas = self.Get();
            if (!canvas) return;
            canvas->totalCoinAmount = static_cast<int>(std::trunc(v));
            if (engine::Text* text = canvas->totalCoin.Get())
                text->SetText(std::to_string(canvas->totalCoinAmount));
            const GameManager* game = GameManager::Instance();
            if (Haptic::HapticManager* haptics = game ? game->HapticManager() : nullptr)
                haptics->ApplyHaptic(Haptic::HapticEvent::ButtonUI);
        },
        static_cast<float>(earnedGold), 0.2f);
    if (shouldPlaySound)
        tween.OnComplete([] {
            if (SoundEffect* sounds = Sounds()) sounds->Play_VictoryScreenCoinAdd();
        });
}

void VictoryScreenReworkCanvasSetup::AnimateCoins() {
    // Stops the previous caption's timer, which would otherwise shrink the new caption too early.
    StopRoutine(m_InfoScaleDown);
    ShowObjectOf(infoTextCoinImage, true);
    m_InfoScaleDown = StartRoutine(InfoScaleDown());
}

engine::Routine VictoryScreenReworkCanvasSetup::InfoScaleDown() {
    co_await engine::WaitForSeconds{_infoScaleTimer};
    if (engine::Text* text = infoText.Get()) engine::Tweens::Scale(text->GetTransform(), 0.0f, 0.2f);
}

std::string VictoryScreenReworkCanvasSetup::DumpState() const {
    return std::string(_collected ? "collected" : "open") + " total=" + std::to_string(totalCoinAmount);
}
