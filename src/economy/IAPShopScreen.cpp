/*
 * Shows the shop screen: it scrolls to a section, keeps the navigation bar's badge in step with
 * the deals, and blocks input while a purchase runs. Start subscribes to the shop manager's events
 * and OnDestroy undoes it; between them the manager drives the badge and the blocker. Open
 * schedules a scroll to the cards one frame later, and Focus with a currency, called in the
 * meantime, takes its place by setting focusOnCurrency. Close clears that flag for the next visit.
 */
#include "economy/IAPShopScreen.hpp"

#include "characters/CameraController.hpp"
#include "economy/IAPShopItemWidget.hpp"
#include "economy/IAPShopManager.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/ScrollRectExtensions.hpp"
#include "ui/UIManager.hpp"

namespace Pelmar::Features::MainMenu {

namespace {

using Pelmar::UISystem::Navigation::NavigationBar;

void FocusOn(engine::ScrollRect* view, engine::RectTransform* section) {
    if (!view || !section) return;
    // The list may not have been laid out yet (the screen opened this very frame): lay it out
    // first, so the section is found where it will be drawn.
    view->GetEngine().GetSystem<engine::CanvasSystem>().ForceUpdateCanvases();
    ScrollRectExtensions::FocusOnItem(*view, *section);
}

// Waiting one frame gives whoever opened the screen time to call Focus with a currency, which then
// wins over the cards. The screen is held by Ref and resolved after the wait, because it may have
// been destroyed meanwhile.
engine::Routine DefaultFocus(engine::Ref<IAPShopScreen> screen) {
    co_await engine::NextFrame{};
    IAPShopScreen* s = screen.Get();
    if (!s || s->focusOnCurrency) co_return;
    FocusOn(s->scrollRect.Get(), s->cardsContainer.Get());
}

}  // namespace

// Copies the references only. m_Subscribed and focusOnCurrency are left out, so a copy does not
// take itself for subscribed and adds its own handlers in Start. A new reference field must be
// added to this list, or a copy would lose it.
IAPShopScreen::IAPShopScreen(const IAPShopScreen& other)
    : UIScreen(other),
      scrollRect(other.scrollRect),
      cardsContainer(other.cardsContainer),
      skipitsContainer(other.skipitsContainer),
      gemsContainer(other.gemsContainer),
      dealsContainer(other.dealsContainer),
      coinsContainer(other.coinsContainer),
      iAPShopItemWidget(other.iAPShopItemWidget),
      inputsBlocker(other.inputsBlocker) {}

void IAPShopScreen::VisitRefs(engine::RefVisitor& visit) {
    UIScreen::VisitRefs(visit);
    visit("scrollRect", scrollRect);
    visit("cardsContainer", cardsContainer);
    visit("skipitsContainer", skipitsContainer);
    visit("gemsContainer", gemsContainer);
    visit("dealsContainer", dealsContainer);
    visit("coinsContainer", coinsContainer);
    visit("iAPShopItemWidget", iAPShopItemWidget);
    visit("inputsBlocker", inputsBlocker);
}

void IAPShopScreen::Start() {
    UIScreen::Start();
    IAPShopManager* shop = IAPShopManager::Instance();
    if (!shop) {
        engine::Log::Error("IAPShopScreen: no shop manager; the shop's badge and blocker stay as they are");
        return;
    }
    // Guards against adding the handlers twice, which would run each of them twice per event.
    if (!m_Subscribed) {
        shop->GemsDealAvailabilityChanged.Add(this, &IAPShopScreen::OnGemsAvailabilityChanged);
        shop->CoinsDealAvailabilityChanged.Add(this, &IAPShopScreen::OnCoinsAvailabilityChanged);
        shop->OnShopBusyInTransaction.Add(this, &IAPShopScreen::InputsBlocker);
        m_Subscribed = true;
    }
    // The events report changes only, so the state at the start has to be read here; either deal
    // is enough to light the badge.
    SetBadge(shop->CanUseGemsDeal() || shop->CanUseCoinsDeal());
}

// The handlers are removed only if Start added them, and only if the shop manager still exists, as
// it may be destroyed before this screen.
void IAPShopScreen::OnDestroy() {
    if (m_Subscribed)
        if (IAPShopManager* shop = IAPShopManager::Instance()) {
            shop->GemsDealAvailabilityChanged.Remove(this, &IAPShopScreen::OnGemsAvailabilityChanged);
            shop->CoinsDealAvailabilityChanged.Remove(this, &IAPShopScreen::OnCoinsAvailabilityChanged);
            shop->OnShopBusyInTransaction.Remove(this, &IAPShopScreen::InputsBlocker);
        }
    m_Subscribed = false;
    UIScreen::OnDestroy();
}

void IAPShopScreen::SetBadge(bool on) {
    if (NavigationBar* bar = NavigationBar::Instance()) bar->SetNotificationActive<IAPShopScreen>(on);
}

void IAPShopScreen::OnGemsAvailabilityChanged(bool value) {
    IAPShopManager* shop = IAPShopManager::Instance();
    SetBadge(value || (shop && shop->CanUseGemsDeal()));
}

void IAPShopScreen::OnCoinsAvailabilityChanged(bool value) {
    IAPShopManager* shop = IAPShopManager::Instance();
    SetBadge(value || (shop && shop->CanUseCoinsDeal()));
}

// True blocks and false frees. The navigation bar is locked as well, so the player cannot leave
// the shop through it while a purchase is waiting for its answer.
void IAPShopScreen::InputsBlocker(bool state) {
    if (inputsBlocker) inputsBlocker->SetActive(state);
    if (NavigationBar* bar = NavigationBar::Instance()) bar->SetInteractable(!state);
}

void IAPShopScreen::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIScreen::Open(useTransition, std::move(transitionParams));
    // Done before Focus, because showing or hiding this section can shift the others and so the
    // place to scroll to.
    if (skipitsContainer) skipitsContainer->GetGameObject().SetActive(SkipItsManager::IsSkipItsEnabled());
    Focus();
}

void IAPShopScreen::Focus() {
    // The UI manager runs the routine, so it does not depend on this screen being able to run one;
    // without a manager the list stays where it is.
    if (auto* ui = Pelmar::UISystem::UIManager::Instance()) ui->StartRoutine(DefaultFocus(this));
}

void IAPShopScreen::Focus(CurrencyType currencyType) {
    switch (currencyType) {
        case CurrencyType::SkipIts:
            FocusOn(scrollRect.Get(), skipitsContainer.Get());
            break;
        case CurrencyType::Gems:
            FocusOn(scrollRect.Get(), gemsContainer.Get());
            break;
        case CurrencyType::Coins:
            FocusOn(scrollRect.Get(), coinsContainer.Get());
            break;
        default:
            break;
    }
    // Set for every currency, even one without a section such as Time: the list then stays where
    // it is and the pending default focus is cancelled.
    focusOnCurrency = true;
}

// Brings the screen up to date with what may have changed while it was closed: the deal tiles, the
// badge and the input blocker.
void IAPShopScreen::OnOpened() {
    UIScreen::OnOpened();
    if (CameraController* camera = CameraController::Instance()) camera->SetCameraActive(false);
    RefreshWidgets();
    IAPShopManager* shop = IAPShopManager::Instance();
    OnCoinsAvailabilityChanged(shop && shop->CanUseCoinsDeal());
    InputsBlocker(false);
}

void IAPShopScreen::Close(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIScreen::Close(useTransition, std::move(transitionParams));
    IAPShopManager* shop = IAPShopManager::Instance();
    OnCoinsAvailabilityChanged(shop && shop->CanUseCoinsDeal());
    // Without this reset the next plain Open would skip the scroll to the cards.
    focusOnCurrency = false;
}

// Refreshes only the deal part of each tile, the one that changes with time; empty references in
// the list are skipped.
void IAPShopScreen::RefreshWidgets() {
    for (const auto& ref : iAPShopItemWidget)
        if (IAPShopItemWidget* tile = ref.Get()) tile->TrySetDealsInfo();
}

}  // namespace Pelmar::Features::MainMenu
