#include "ui/SettingsBtn.hpp"

#include "engine/canvas/UiTweens.hpp"
#include "engine/tween/Tweens.hpp"

void settingsBtn::ShowHidePrivacy(bool isAvailable) {
    if (privacyIcon) privacyIcon->SetActive(isAvailable);
}

void settingsBtn::ToggleSettings() {
    isSettingsOpened = !isSettingsOpened;
    ToggleSettingsPanel(isSettingsOpened);
}

void settingsBtn::ToggleSettingsPanel(bool showPanel) {
    engine::RectTransform* container = Container.Get();
    if (!container) return;
    // A tap while the drawer is still moving turns it round from where it is.
    engine::Tweens::Kill(*container);
    const engine::Vec2 end{showPanel ? containerSize : 0.0f, container->SizeDelta().y};
    engine::UiTweens::SizeDelta(*container, end, SlideTime).SetEase(engine::Ease::OutQuad);
}
