#pragma once
// The main menu's settings: four switches bound to the player's saved settings (sound, music,
// vibration, notifications), shown as stored each time the popup opens and saved on every tap (the
// notifications switch goes through the notifications manager, which cancels or reschedules);
// a privacy button, shown when the game services say privacy rules apply to the player; and a
// button that opens the chat-group invitation from remote configuration. The link is opened
// only when it is an http or https address. The popup tells the event hub when it is shown and
// hidden.
#include <string>
#include <typeindex>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "ui/SettingsToggle.hpp"
#include "ui/UIPopup.hpp"

namespace Pelmar::Features::MainMenu {

class SettingsPopup : public Pelmar::UISystem::UIPopup {
public:
    SettingsPopup() = default;
    SettingsPopup(const SettingsPopup& o) : UIPopup(o) {}

    engine::Ref<engine::Button> gdprButton;
    engine::Ref<engine::Button> chatButton;
    engine::Ref<Game::SettingsToggle> soundToggle;
    engine::Ref<Game::SettingsToggle> musicToggle;
    engine::Ref<Game::SettingsToggle> vibrationToggle;
    engine::Ref<Game::SettingsToggle> notificationToggle;
    engine::Ref<engine::RectTransform> title;
    engine::Ref<engine::RectTransform> playerProfile;
    engine::Ref<engine::RectTransform> layout;

    // Used when remote configuration carries no invitation link.
    std::string defaultChatInviteLink = "https://chat.floatrace.example/invite";

    std::type_index Type() const override { return typeid(SettingsPopup); }
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    void OnGDPRButtonClick();
    void OnChatButtonClick();
    std::string ChatInviteLink() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Pelmar::Features::MainMenu
