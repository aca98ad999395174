/*
 * Switches a reward button between its available and loading looks. Awake takes availability from
 * the skip-its manager or, when skip-its are disabled, straight from the rewarded video listener,
 * and both routes end in OnRVLoaded. That method stores the state in _isRVLoaded, which the Spin
 * coroutine polls each frame to learn when to stop. What Awake registers is undone in OnDestroy,
 * with m_WalletListened and m_VideoLoaded recording what there is to undo.
 */
#include "menu/RVButton.hpp"

#include "economy/CurrencyManager.hpp"
#include "engine/canvas/Graphic.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/services/PlatformServices.hpp"

namespace Pelmar::Common::Utils {

// Copies the settings and leaves runtime state, such as the button reference, the loaded flag and
// the subscription handles, at its defaults. A copy that took over the handles would unsubscribe
// the original when destroyed.
RVButton::RVButton(const RVButton& other)
    : Component(other),
      _rotationSpeed(other._rotationSpeed),
      _placementId(other._placementId),
      _rvImage(other._rvImage),
      _rvIcon(other._rvIcon),
      _skipItIcon(other._skipItIcon),
      _loadingIcon(other._loadingIcon) {}

void RVButton::VisitRefs(engine::RefVisitor& visit) {
    visit("_rvImage", _rvImage);
}

void RVButton::Awake() {
    _button = GetGameObject().GetComponent<engine::Button>();
    // The resting angles must be read before the first OnRVLoaded call, which either writes them
    // back or starts the spin that changes them.
    if (_rvImage) _defaultIconRotation = _rvImage->GetTransform().LocalEulerAngles();
    if (SkipItsManager::IsSkipItsEnabled()) {
        if (CurrencyManager* wallet = CurrencyManager::Instance()) {
            wallet->CurrencyBalanceChanged.Add(this, &RVButton::OnCurrencyBalancedChanged);
            m_WalletListened = true;
        }
        m_Availability = SkipItsManager::SubscribeOnRewardedVideoOrSkipItsAvailable(
            [self = engine::Ref<RVButton>(this)](bool available) {
                if (self) self->OnRewardedVideoLoadedOrSkipItAvailable(available);
            });
        OnRVLoaded(SkipItsManager::IsRewardedVideoOrSkipItsAvailable());
    } else {
        OnRVLoaded(SkipItsManager::IsRewardedVideoAvailable());
        if (platform::IGameServices* services = foundation::CurrentGameServices())
            m_VideoLoaded =
                services->AddRewardedVideoLoadedListener([self = engine::Ref<RVButton>(this)](bool loaded) {
                    if (self) self->OnRVLoaded(loaded);
                });
    }
}

void RVButton::OnEnable() {
    if (_placementId.empty()) return;
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->ReportRewardedButtonShown(_placementId);
}

void RVButton::OnDestroy() {
    if (m_WalletListened)
        if (CurrencyManager* wallet = CurrencyManager::Instance())
            wallet->CurrencyBalanceChanged.Remove(this, &RVButton::OnCurrencyBalancedChanged);
    SkipItsManager::UnsubscribeOnRewardedVideoOrSkipItsAvailable(m_Availability);
    // Zero means no listener was added: Awake took the skip-its route or found no game services.
    if (m_VideoLoaded)
        if (platform::Platform* platform = foundation::InstalledPlatform();
            platform && platform->gameServices)
            platform->gameServices->RemoveRewardedVideoLoadedListener(m_VideoLoaded);
}

void RVButton::OnRVLoaded(bool isLoaded) {
    _isRVLoaded = isLoaded;
    if (isLoaded) {
        if (_button) _button->SetInteractable(true);
        ApplyTransparency(1);
        ApplySkipItOrRvIcon();
        // The spin leaves the image at whatever angle it had reached, so the next icon needs the
        // resting angles back.
        if (_rvImage) _rvImage->GetTransform().SetLocalEulerAngles(_defaultIconRotation);
        return;
    }
    if (_button) _button->SetInteractable(false);
    ApplyTransparency(0.5f);
    ApplyIcon(_loadingIcon);
    if (_rvImage) RotateLoadingIcon();
}

void RVButton::ApplyTransparency(float alpha) {
    // Only what is shown now: a child switched on later keeps its own alpha.
    for (engine::Graphic* graphic : GetGameObject().GetComponentsInChildren<engine::Graphic>(false))
        if (graphic->GetGameObject().ActiveInHierarchy()) graphic->SetAlpha(alpha);
}

void RVButton::ApplySkipItOrRvIcon() {
    CurrencyManager* wallet = CurrencyManager::Instance();
    const bool skipIts = wallet && wallet->GetBalance(CurrencyType::SkipIts) > 0;
    ApplyIcon(skipIts ? _skipItIcon : _rvIcon);
}

void RVButton::ApplyIcon(const std::string& icon) {
    if (_rvImage) _rvImage->SetSprite(icon);
}

void RVButton::RotateLoadingIcon() {
    StartRoutine(Spin());
}

engine::Routine RVButton::Spin() {
    engine::Ref<RVButton> self(this);
    engine::Engine& engine = GetEngine();
    while (self && !self->_isRVLoaded) {
        co_await engine::NextFrame{};
        // The state may have changed during the wait. Turning the image once more after OnRVLoaded
        // restored its angles would leave the new icon tilted.
        if (!self || self->_isRVLoaded) break;
        if (engine::Image* image = self->_rvImage.Get()) {
            engine::Transform& t = image->GetTransform();
            // At the default 75 degrees a second, a frame of 0.02 s turns the icon 1.5 degrees,
            // and a full turn takes 4.8 s.
            const float degrees = engine.GetTime().DeltaTime() * self->_rotationSpeed;
            // About the local backward axis: clockwise on screen.
            t.SetLocalRotation(t.LocalRotation() * engine::Quaternions::AngleAxis(degrees, {0, 0, -1}));
        }
    }
}

// A balance above zero needs nothing here; at zero the state falls back to whether a video alone
// is loaded.
void RVButton::OnCurrencyBalancedChanged(CurrencyType currencyType, int, engine::Transform*) {
    if (currencyType != CurrencyType::SkipIts) return;
    CurrencyManager* wallet = CurrencyManager::Instance();
    if (wallet && wallet->GetBalance(CurrencyType::SkipIts) == 0)
        OnRVLoaded(SkipItsManager::IsRewardedVideoAvailable());
}

}  // namespace Pelmar::Common::Utils
