#pragma once
// The older settings drawer beside the settings button: it widens to containerSize and narrows
// to nothing (keeping its height) over half a second, and can show or hide its privacy icon.
// The current menus use the settings popup; nothing in the game places this drawer.
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class settingsBtn : public engine::Component {
public:
    settingsBtn() = default;
    settingsBtn(const settingsBtn& o)
        : Component(o), Container(o.Container), privacyIcon(o.privacyIcon), containerSize(o.containerSize),
          containerMaxWidth(o.containerMaxWidth), containerMinWidth(o.containerMinWidth),
          isPrivacyAvailable(o.isPrivacyAvailable) {}

    static constexpr float SlideTime = 0.5f;

    engine::Ref<engine::RectTransform> Container;
    engine::Ref<engine::GameObject> privacyIcon;
    float containerSize = 0;  // the open width
    float containerMaxWidth = 0;  // not used
    float containerMinWidth = 0;  // not used
    bool isSettingsOpened = false;
    bool isPrivacyAvailable = true;  // not used

    void ShowHidePrivacy(bool isAvailable);
    void ToggleSettings();
    void ToggleSettingsPanel(bool showPanel);

protected:
    void Start() override { isSettingsOpened = false; }
};
