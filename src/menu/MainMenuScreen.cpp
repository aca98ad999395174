/*
 * Refreshes the main menu each time it opens and turns its button taps into calls on other
 * systems. Open sets the nickname, the camera and the unlocks, then lets the reward bubble and the
 * older panels appear. Race starts go through MainMenuLink, whose two start functions are defined
 * here and log a warning when no race flow has bound a handler. The nickname is kept in
 * DataManager: the field is filled from it and written back when editing ends.
 */
#include "menu/MainMenuScreen.hpp"

#include "characters/CameraController.hpp"
#include "economy/IAPShopScreen.hpp"
#include "economy/PowerUpsScreen.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/core/Log.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/base/FlowController.hpp"
#include "foundation/remote/LegacySwitches.hpp"
#include "meta/CardScreen.hpp"
#include "meta/CupScreen.hpp"
#include "meta/RewardBubble.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/SettingsPopup.hpp"
#include "ui/UIManager.hpp"
#include "menu/MainMenuLink.hpp"

void MainMenuLink::StartRace() {
    MainMenuLink* link = Current();
    // Both tests are needed: Current is null with no engine running, and calling an empty
    // std::function throws.
    if (link && link->GameStartBtn)
        link->GameStartBtn();
    else
        engine::Log::Warning("MainMenu: no race flow to start a race");
}

void MainMenuLink::StartRaceWithBoost(std::string_view placement) {
    MainMenuLink* link = Current();
    if (link && link->GameStartWithBoostBtn)
        link->GameStartWithBoostBtn(placement);
    else
        engine::Log::Warning("MainMenu: no race flow to start a race");
}

namespace Pelmar::Features::MainMenu {

// A field added to the class must be listed here and in VisitRefs by hand; left out here, it would
// be default-initialised in a copy.
MainMenuScreen::MainMenuScreen(const MainMenuScreen& other)
    : UIScreen(other),
      CurrencyBar(other.CurrencyBar),
      InputField(other.InputField),
      Content(other.Content),
      PlayerProfileViewContent(other.PlayerProfileViewContent),
      BoostRVButton(other.BoostRVButton),
      CupHUD(other.CupHUD) {}

void MainMenuScreen::VisitRefs(engine::RefVisitor& visit) {
    visit("CurrencyBar", CurrencyBar);
    visit("InputField", InputField);
    visit("Content", Content);
    visit("PlayerProfileViewContent", PlayerProfileViewContent);
    visit("BoostRVButton", BoostRVButton);
    visit("CupHUD", CupHUD);
}

void MainMenuScreen::Awake() {
    UIScreen::Awake();
    if (InputField) InputField->onEndEdit.Add(this, &MainMenuScreen::OnInputFieldEndEdit);
}

void MainMenuScreen::Start() {
    UIScreen::Start();
    if (InputField) InputField->SetTextWithoutNotify(DataManager::GetNickName());
}

void MainMenuScreen::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    // transitionParams is moved into the base call, so nothing below may use it.
    UIScreen::Open(useTransition, std::move(transitionParams));
    if (InputField) InputField->SetTextWithoutNotify(DataManager::GetNickName());
    ApplyMenuCamera();
    ApplyFlowLevel();
    if (auto* bubble = Pelmar::RandomRewardBubble::RewardBubbleController::Instance()) bubble->TryShow();
    // The older upgrade panels, when served on, show with the menu.
    if (LegacySwitches::AnyOn()) EventBus::OnMainMenuShow().Invoke();
}

// Without a controller nothing happens; without a main camera only the placement is skipped, and
// the lens values and the switch-on still apply.
void MainMenuScreen::ApplyMenuCamera() {
    CameraController* camera = CameraController::Instance();
    if (!camera) return;
    camera->SetFoV(MenuCameraFieldOfView);
    camera->SetFarClipPlane(MenuCameraFarClipPlane);
    if (engine::Camera* view = camera->MainCamera()) {
        // Position and angles are local, so they count from whatever the camera hangs under.
        view->GetTransform().SetLocalPosition(MenuCameraPosition);
        view->GetTransform().SetLocalEulerAngles(MenuCameraAngles);
    }
    // The results screen and the cups tab switch the race camera off; the menu shows its scene.
    camera->SetCameraActive(true);
}

// With no FlowController each flag is false, so the four tabs lock and the extras go off. One flag
// drives both ways into a feature: cups sets the tab and the widget that leads to it, shop sets
// the tab and the currency bar's add buttons. The main menu's own tab is not touched, as no flag
// guards it.
void MainMenuScreen::ApplyFlowLevel() {
    using Pelmar::Features::FTUE::FlowController;
    using Pelmar::UISystem::Navigation::NavigationBar;
    FlowController* flow = FlowController::Instance();
    const bool shop = flow && flow->IsShopEnabled();
    const bool cards = flow && flow->IsCardsEnabled();
    const bool powerups = flow && flow->IsPowerupsEnabled();
    const bool cups = flow && flow->IsCupsEnabled();
    const bool boost = flow && flow->IsStartBoostEnabled();
    if (NavigationBar* bar = NavigationBar::Instance()) {
        bar->SetUnlockedState<IAPShopScreen>(shop);
        bar->SetUnlockedState<Pelmar::Features::Cards::CardScreen>(cards);
        bar->SetUnlockedState<PowerUpsScreen>(powerups);
        bar->SetUnlockedState<CupScreen>(cups);
    }
    if (BoostRVButton) BoostRVButton->GetGameObject().SetActive(boost);
    if (CupHUD) CupHUD->SetActive(cups);
    if (CurrencyBar) CurrencyBar->SetAddButtonActive(shop);
}

void MainMenuScreen::Callback_OnPlayButtonClicked() {
    // Hidden before the link is called, so the bubble goes even when no race flow answers.
    if (auto* bubble = Pelmar::RandomRewardBubble::RewardBubbleController::Instance()) bubble->Hide();
    MainMenuLink::StartRace();
}

void MainMenuScreen::Callback_OnPlayWithBoosterButtonClicked() {
    if (auto* bubble = Pelmar::RandomRewardBubble::RewardBubbleController::Instance()) bubble->Hide();
    MainMenuLink::StartRaceWithBoost(AnalyticsController::StartBoost);
}

void MainMenuScreen::Callback_OnSettingsButtonClicked() {
    if (auto* manager = Pelmar::UISystem::UIManager::Instance())
        manager->OpenPopup<Pelmar::Features::MainMenu::SettingsPopup>();
}

void MainMenuScreen::Callback_OnCupHUDButtonClicked() {
    if (auto* bar = Pelmar::UISystem::Navigation::NavigationBar::Instance()) bar->OpenTab<CupScreen>();
}

void MainMenuScreen::OnInputFieldEndEdit(const std::string& playerName) {
    if (!playerName.empty()) {
        DataManager::SetNickName(playerName);
        return;
    }
    // An empty entry is replaced by "Player", and the field is refilled from DataManager so that
    // it shows the stored name instead of staying blank.
    DataManager::SetNickName("Player");
    if (InputField) InputField->SetTextWithoutNotify(DataManager::GetNickName());
}

}  // namespace Pelmar::Features::MainMenu
