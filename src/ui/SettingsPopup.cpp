/*
 * Connects the settings popup to saved data, the game services and the event hub. Awake wires the
 * buttons once and asks whether the privacy button applies; every Open then reloads the switches
 * from DataManager and gives them their store functions. Services and most widgets are checked for
 * null before use, so a popup lacking some of them still works with the rest.
 */
#include "ui/SettingsPopup.hpp"

#include "engine/canvas/Slider.hpp"
#include "engine/canvas/UiTweens.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/services/AppInfo.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/LocalNotificationManager.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/base/StartupHooks.hpp"
#include "platform/WebAddress.hpp"
#include "ui/SettingsToggle.hpp"

namespace Pelmar::Features::MainMenu {

void SettingsPopup::Awake() {
    UIPopup::Awake();
    if (gdprButton) gdprButton->onClick.Add(this, [this] { OnGDPRButtonClick(); });
    if (chatButton) chatButton->onClick.Add(this, [this] { OnChatButtonClick(); });
    if (platform::IGameServices* services = foundation::CurrentGameServices()) {
        // The answer may come after this popup is gone.
        engine::Ref<SettingsPopup> self(this);
        // Until an answer arrives, or when there are no game services, the privacy button keeps
        // the active state it was set up with. Both the popup and its button are looked up again
        // when the answer comes.
        services->AskPrivacyRulesApply([self](bool rulesApply) {
            if (SettingsPopup* p = self.Get())
                if (engine::Button* b = p->gdprButton.Get()) b->GetGameObject().SetActive(rulesApply);
        });
    }
    if (playerProfile) playerProfile->GetGameObject().SetActive(false);
}

void SettingsPopup::OnEnable() {
    EventBus::OnSettingPanelEnabled().Invoke(true);
}
void SettingsPopup::OnDisable() {
    EventBus::OnSettingPanelEnabled().Invoke(false);
}

void SettingsPopup::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIPopup::Open(useTransition, std::move(transitionParams));
    // Init replaces the switch's state and callback without calling the callback, so reopening
    // neither saves anything nor stacks up listeners. On a tap the switch flips first, so IsOn()
    // hands the new state to the store function.
    auto bind = [](engine::Ref<Game::SettingsToggle>& toggle, bool state, void (*store)(bool)) {
        Game::SettingsToggle* t = toggle.Get();
        if (!t) return;
        // The callback is kept inside the switch itself, so it holds a Ref and looks the switch up
        // at the tap rather than keeping a raw pointer.
        engine::Ref<Game::SettingsToggle> ref(t);
        t->Init(state, [ref, store] {
            if (Game::SettingsToggle* self = ref.Get()) store(self->IsOn());
        });
    };
    bind(soundToggle, DataManager::IsSFXActive(), &DataManager::SetSFX);
    bind(notificationToggle, DataManager::IsNotificationActive(),
         &Pelmar::Features::LocalNotification::LocalNotificationManager::SetNotificationsActive);
    bind(musicToggle, DataManager::IsMusicActive(), &DataManager::SetMusic);
    bind(vibrationToggle, DataManager::IsHapticActive(), &DataManager::SetHaptic);
}

void SettingsPopup::OnGDPRButtonClick() {
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->ShowPrivacySettings();
}

// A remote link wins only if the configuration and its hybrid section exist and the link is not
// empty; otherwise the popup's default is returned.
std::string SettingsPopup::ChatInviteLink() const {
    if (auto* configuration = Pelmar::Features::FeatureManager::Configuration())
        if (auto* hybrid = configuration->HybridMeta.Config(); hybrid && !hybrid->ChatInviteLink.empty())
            return hybrid->ChatInviteLink;
    return defaultChatInviteLink;
}

void SettingsPopup::OnChatButtonClick() {
    const std::string link = ChatInviteLink();
    // The check comes after the choice of link, so it covers the default as well as the remote
    // one.
    if (!platform::IsWebAddress(link)) {
        engine::Log::Warning("Chat invitation link is not a web address; not opened: {}", link);
        return;
    }
    if (platform::IApplication* app = foundation::CurrentApplication()) app->OpenUrl(link);
}

}  // namespace Pelmar::Features::MainMenu
