#include "ui/SettingsPopup.hpp"

#include "engine/canvas/Slider.hpp"
#include "engine/canvas/UiTweens.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/DataManager.hpp"
#include "foundation/EventBus.hpp"
#include "foundation/Features.hpp"
#include "foundation/StartupHooks.hpp"
#include "platform/WebAddress.hpp"
#include "ui/LoadingCanvas.hpp"
#include "foundation/AppInfo.hpp"
#include "foundation/PlatformServices.hpp"

namespace Game {

// The tap is wired on creation rather than on the first frame: the popup hides itself on its
// first frame, so its switches may only see their first frame after the popup has opened.
void SettingsToggle::Awake() {
    if (button) button->onClick.Add(this, [this] { Toggle(); });
}

void SettingsToggle::Start() { Refresh(); }

void SettingsToggle::Init(bool isOn, std::function<void()> toggleCallback) {
    _isOn = isOn;
    _toggleCallback = std::move(toggleCallback);
    Refresh();
}

void SettingsToggle::Toggle() {
    _isOn = !_isOn;
    if (_toggleCallback) _toggleCallback();
    Refresh();
}

void SettingsToggle::Refresh() {
    if (on) on->SetActive(_isOn);
    if (off) off->SetActive(!_isOn);
}

void LoadingCanvas::Awake() {
    if (StartupHooks* hooks = StartupHooks::Current()) {
        engine::Ref<LoadingCanvas> self(this);
        hooks->setProgress = [self](float progress, bool animate) {
            if (LoadingCanvas* c = self.Get()) c->SetProgress(progress, animate);
        };
    }
}

void LoadingCanvas::Start() {
    if (versionText) versionText->SetText(fmt::format("v{0} ({1})", AppInfo::GetVersion(), AppInfo::GetVersionCode()));
}

void LoadingCanvas::SetProgress(float progress, bool animate) {
    engine::Slider* s = slider.Get();
    if (!s) return;
    engine::Tweens::Kill(*s);
    if (animate) engine::UiTweens::Value(*s, progress, 0.25f);
    else s->SetValue(progress);
}

void MainInstaller::Awake() {
    if (engine::GameObject* gate = NewPlaneModeControllerView.Get()) {
        engine::GameObject& made = GetEngine().Instantiate(*gate);
        GetEngine().DontDestroyOnLoad(made);
    }
}

}  // namespace Game

namespace Pelmar::Features::MainMenu {

void SettingsPopup::Awake() {
    UIPopup::Awake();
    if (gdprButton) gdprButton->onClick.Add(this, [this] { OnGDPRButtonClick(); });
    if (chatButton) chatButton->onClick.Add(this, [this] { OnChatButtonClick(); });
    if (platform::IGameServices* services = foundation::CurrentGameServices()) {
        // The answer may come after this popup is gone.
        engine::Ref<SettingsPopup> self(this);
        services->AskPrivacyRulesApply([self](bool rulesApply) {
            if (SettingsPopup* p = self.Get())
                if (engine::Button* b = p->gdprButton.Get()) b->GetGameObject().SetActive(rulesApply);
        });
    }
    if (playerProfile) playerProfile->GetGameObject().SetActive(false);
}

void SettingsPopup::OnEnable() { EventBus::OnSettingPanelEnabled().Invoke(true); }
void SettingsPopup::OnDisable() { EventBus::OnSettingPanelEnabled().Invoke(false); }

void SettingsPopup::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIPopup::Open(useTransition, std::move(transitionParams));
    auto bind = [](engine::Ref<Game::SettingsToggle>& toggle, bool state, void (*store)(bool)) {
        Game::SettingsToggle* t = toggle.Get();
        if (!t) return;
        engine::Ref<Game::SettingsToggle> ref(t);
        t->Init(state, [ref, store] {
            if (Game::SettingsToggle* self = ref.Get()) store(self->IsOn());
        });
    };
    bind(soundToggle, DataManager::IsSFXActive(), &DataManager::SetSFX);
    bind(notificationToggle, DataManager::IsNotificationActive(), &DataManager::SetNotification);
    bind(musicToggle, DataManager::IsMusicActive(), &DataManager::SetMusic);
    bind(vibrationToggle, DataManager::IsHapticActive(), &DataManager::SetHaptic);
}

void SettingsPopup::OnGDPRButtonClick() {
    if (platform::IGameServices* services = foundation::CurrentGameServices()) services->ShowPrivacySettings();
}

std::string SettingsPopup::ChatInviteLink() const {
    if (auto* configuration = Pelmar::Features::FeatureManager::Configuration())
        if (auto* hybrid = configuration->HybridMeta.Config(); hybrid && !hybrid->ChatInviteLink.empty())
            return hybrid->ChatInviteLink;
    return defaultChatInviteLink;
}

void SettingsPopup::OnChatButtonClick() {
    const std::string link = ChatInviteLink();
    if (!platform::IsWebAddress(link)) {
        engine::Log::Warning("Chat invitation link is not a web address; not opened: {}", link);
        return;
    }
    if (platform::IApplication* app = foundation::CurrentApplication()) app->OpenUrl(link);
}

}  // namespace Pelmar::Features::MainMenu
