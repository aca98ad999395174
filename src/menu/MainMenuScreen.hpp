#pragma once
// The screen between races, the main menu tab of the navigation bar: the nickname field, play,
// play with the boost, settings, the currency bar and the cup widget. Every time it opens it
// places the race camera for the menu and switches it on (so the 3D scene shows again after a
// race or the cups tab, which switch it off), and applies the first-time flow of the current
// level (which tabs and buttons are unlocked), so unlocks earned in a race show the next time
// the menu opens.
#include <string>
#include <typeindex>

#include "economy/CurrencyBarView.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/InputField.hpp"
#include "ui/UIScreen.hpp"

namespace Pelmar::Features::MainMenu {

class MainMenuScreen : public Pelmar::UISystem::UIScreen {
public:
    MainMenuScreen() = default;
    MainMenuScreen(const MainMenuScreen& other);

    engine::Ref<Pelmar::Features::ShopCurrency::CurrencyBarView> CurrencyBar;
    engine::Ref<engine::InputField> InputField;
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::GameObject> PlayerProfileViewContent;
    engine::Ref<engine::Button> BoostRVButton;
    engine::Ref<engine::GameObject> CupHUD;

    static constexpr float MenuCameraFieldOfView = 60;
    static constexpr float MenuCameraFarClipPlane = 100;
    static constexpr engine::Vec3 MenuCameraPosition{0, 4, -10};
    static constexpr engine::Vec3 MenuCameraAngles{32, 3, 0};

    std::type_index Type() const override { return typeid(MainMenuScreen); }
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;

    void Callback_OnPlayButtonClicked();
    void Callback_OnPlayWithBoosterButtonClicked();
    void Callback_OnSettingsButtonClicked();
    void Callback_OnCupHUDButtonClicked();
    void OnInputFieldEndEdit(const std::string& playerName);

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void Start() override;

private:
    void ApplyMenuCamera();
    void ApplyFlowLevel();
};

}  // namespace Pelmar::Features::MainMenu
