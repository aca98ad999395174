/*
 * Runs one shop tile: it fills in quantity and price, starts the purchase and shows its outcome.
 * The product is looked up in the shop by productId, and the two deal products add a state of
 * their own, either claimable or counting down to the next refresh. Start must settle whether
 * there is a product and a store price first, because both ways of switching the button refuse to
 * enable it without them. A purchase disables the button; the result brings it back at the end of
 * the frame, after the refusal message, or when the deal returns.
 */
#include "economy/IAPShopItemWidget.hpp"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

#include "economy/IAPShopManager.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ShineEffect.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "ui/UIManager.hpp"

namespace {

using Pelmar::UISystem::UIManager;

void SetActive(engine::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

// Holds the button by handle and tests it after the wait, as the tile may be destroyed within the
// frame.
engine::Routine SwitchAtEndOfFrame(engine::Ref<engine::Button> button, bool interactable) {
    co_await engine::EndOfFrame{};
    if (engine::Button* b = button.Get()) b->SetInteractable(interactable);
}

}  // namespace

// State found at run time is left out, so a copy looks up its product and subscribes in its own
// Start.
IAPShopItemWidget::IAPShopItemWidget(const IAPShopItemWidget& other)
    : Component(other),
      productId(other.productId),
      priceText(other.priceText),
      quantityText(other.quantityText),
      dealText(other.dealText),
      button(other.button),
      notification(other.notification),
      adIcon(other.adIcon),
      uiShiny(other.uiShiny),
      cantBuyRectTransform(other.cantBuyRectTransform),
      cantBuyCanvasGroup(other.cantBuyCanvasGroup),
      cantBuyText(other.cantBuyText) {}

void IAPShopItemWidget::VisitRefs(engine::RefVisitor& visit) {
    visit("priceText", priceText);
    visit("quantityText", quantityText);
    visit("dealText", dealText);
    visit("button", button);
    visit("notification", notification);
    visit("adIcon", adIcon);
    visit("uiShiny", uiShiny);
    visit("cantBuyRectTransform", cantBuyRectTransform);
    visit("cantBuyCanvasGroup", cantBuyCanvasGroup);
    visit("cantBuyText", cantBuyText);
}

bool IAPShopItemWidget::IsGemsDeal() const {
    return productId == IAPShopManager::DEAL_GEMS;
}
bool IAPShopItemWidget::IsCoinsDeal() const {
    return productId == IAPShopManager::DEAL_COINS;
}

void IAPShopItemWidget::Start() {
    // Set ahead of the early return, so later enables refresh the deals even on a tile without a
    // product.
    m_Started = true;
    IAPShopManager* shop = IAPShopManager::Instance();
    IAPShopManager::Product* product = shop ? shop->GetProduct(productId) : nullptr;
    if (!shop) engine::Log::Error("IAPShopItemWidget: no shop for the tile of {}", productId);
    // Must be set before the calls below, since a button switched on without it stays disabled.
    m_HasProduct = product != nullptr;
    if (!product) {
        // Nothing to sell: the tile stays, disabled, so the screen keeps its layout.
        SetInteractable(false);
        return;
    }
    product->Origin = &GetTransform();
    TrySetQuantityInfo();
    // Comes before TrySetDealsInfo, which may enable the button and needs to know whether the
    // store price is missing.
    TrySetPriceInfo();
    if (UIManager* ui = UIManager::Instance()) {
        ui->OnScreenClosed.Add(this, &IAPShopItemWidget::OnScreenClosed);
        m_ListeningScreens = true;
    }
    TrySetDealsInfo();
}

void IAPShopItemWidget::OnDestroy() {
    if (m_ListeningScreens)
        if (UIManager* ui = UIManager::Instance())
            ui->OnScreenClosed.Remove(this, &IAPShopItemWidget::OnScreenClosed);
    m_ListeningScreens = false;
}

void IAPShopItemWidget::OnEnable() {
    // The first frame sets the deals itself, once the product is known.
    if (m_Started) TrySetDealsInfo();
}

void IAPShopItemWidget::OnDisable() {
    // Nothing needs to tick while hidden; OnEnable sets the deals again, which restarts the
    // countdown if the deal is still cooling down.
    StopCountdown();
}

void IAPShopItemWidget::SetInteractable(bool interactable) {
    // Disabling goes through unconditionally; enabling also needs a product and, for store
    // products, a known price.
    if (engine::Button* b = button.Get())
        b->SetInteractable(interactable && m_HasProduct && !m_StorePriceMissing);
}

// Defers the switch so that it comes after other changes in the same frame. If a purchase answers
// before Buy returns, TryBuy still disables the button after the result was handled, and the
// deferred switch then has the last word.
void IAPShopItemWidget::SetButtonAtEndOfFrame(bool interactable) {
    if (!button) return;
    UIManager* ui = UIManager::Instance();
    // The value is worked out now and handed to the routine, which does not look at the flags
    // again.
    interactable = interactable && m_HasProduct && !m_StorePriceMissing;
    if (!ui) {
        button->SetInteractable(interactable);
        return;
    }
    ui->StartRoutine(SwitchAtEndOfFrame(button, interactable));
}

void IAPShopItemWidget::TrySetQuantityInfo() {
    IAPShopManager* shop = IAPShopManager::Instance();
    const IAPShopManager::Product* product = shop ? shop->GetProduct(productId) : nullptr;
    if (quantityText && product) quantityText->SetText(std::to_string(product->Quantity));
}

void IAPShopItemWidget::TrySetPriceInfo() {
    IAPShopManager* shop = IAPShopManager::Instance();
    const IAPShopManager::Product* product = shop ? shop->GetProduct(productId) : nullptr;
    if (!product) return;
    if (product->BoughtWithCurrencyType == CurrencyType::IAP) {
        platform::Platform* p = foundation::CurrentPlatform();
        // No platform, no store and no price from the store all end as an empty optional, which
        // blanks the label and disables the button.
        std::optional<std::string> price = p && p->store ? p->store->PriceText(product->Id) : std::nullopt;
        // Assigned on both outcomes, so a later call that finds a price lifts the block.
        m_StorePriceMissing = !price;
        if (priceText) priceText->SetText(price.value_or(""));
        if (!price) SetInteractable(false);
        return;
    }
    // The invariant form: 30 shows "30", 2.5 "2.5".
    if (priceText) priceText->SetText(fmt::format("{}", product->Price));
}

void IAPShopItemWidget::TrySetDealsInfo() {
    const bool gems = IsGemsDeal();
    // Ordinary products have no cooldown; their button is handled by the purchase result.
    if (!gems && !IsCoinsDeal()) return;
    IAPShopManager* shop = IAPShopManager::Instance();
    if (!shop) return;
    const bool available = gems ? shop->CanUseGemsDeal() : shop->CanUseCoinsDeal();
    if (available) {
        SetButtonAtEndOfFrame(true);
        if (dealText) dealText->SetText(CLAIM_TEXT);
        SetActive(notification.Get(), true);
        SetActive(adIcon.Get(), true);
        if (uiShiny) uiShiny->Play();
        return;
    }
    SetButtonAtEndOfFrame(false);
    if (dealText) {
        // Fills the label at once, because the countdown waits a full interval before its first
        // tick.
        RefreshDealCountdown(gems);
        StartCountdown();
    }
    SetActive(notification.Get(), false);
    SetActive(adIcon.Get(), false);
    if (uiShiny) uiShiny->Stop();
}

void IAPShopItemWidget::StartCountdown() {
    // Keeps at most one countdown per tile, however often the deals are set.
    StopCountdown();
    // A hidden tile starts no routine; OnEnable comes back here through TrySetDealsInfo.
    if (GetGameObject().ActiveInHierarchy()) m_Countdown = StartRoutine(Countdown());
}

void IAPShopItemWidget::StopCountdown() {
    if (m_Countdown.IsRunning()) StopRoutine(m_Countdown);
}

engine::Routine IAPShopItemWidget::Countdown() {
    engine::Ref<IAPShopItemWidget> self(this);
    // Read once, so the routine keeps to the deal it started with.
    const bool gems = IsGemsDeal();
    while (true) {
        co_await engine::WaitForSeconds{COOLDOWN_REFRESH_RATE_IN_SECOND};
        if (!self || self->RefreshDealCountdown(gems)) co_return;  // the deal is back: no more ticks
    }
}

void IAPShopItemWidget::RefreshGemsDealCountdown() {
    RefreshDealCountdown(true);
}

void IAPShopItemWidget::RefreshCoinsDealCountdown() {
    RefreshDealCountdown(false);
}

// Returns true when ticking should end: the deal can be claimed again, or there is no shop to ask.
// False means the cooldown goes on.
bool IAPShopItemWidget::RefreshDealCountdown(bool gems) {
    IAPShopManager* shop = IAPShopManager::Instance();
    if (!shop) return true;
    if (dealText)
        dealText->SetText(gems ? shop->GetCooldownHoursMinutesBeforeGemsDealRefresh()
                               : shop->GetCooldownHoursMinutesBeforeCoinsDealRefresh());
    // The remaining time is already on the label here; if the deal is back, the claim text
    // replaces it below.
    if (!(gems ? shop->CanUseGemsDeal() : shop->CanUseCoinsDeal())) return false;
    SetInteractable(true);
    if (dealText) dealText->SetText(CLAIM_TEXT);
    SetActive(notification.Get(), true);
    // The video icon and the shine come back the next time the deals are set.
    return true;
}

void IAPShopItemWidget::TryBuy() {
    IAPShopManager* shop = IAPShopManager::Instance();
    if (!shop || !m_HasProduct) return;
    // The purchase may outlast the tile, so the callback holds a weak handle and drops the result
    // when the tile is gone.
    engine::Ref<IAPShopItemWidget> self(this);
    // Buy answers twice: the return value says whether the purchase was accepted, the callback how
    // it ended.
    const bool taken = shop->Buy(productId, [self](bool ok) {
        if (IAPShopItemWidget* tile = self.Get()) tile->OnBuyResult(ok);
    });
    // Refused while another purchase runs: the button stays as it is.
    if (taken && button) button->SetInteractable(false);
}

void IAPShopItemWidget::OnBuyResult(bool wasSuccessful) {
    if (wasSuccessful)
        DoSuccessfulBuyFeedbackSequence();
    else
        DoCantBuyFeedbackSequence();
}

void IAPShopItemWidget::DoSuccessfulBuyFeedbackSequence() {
    // For a claimed deal this moves the tile to its cooldown state. Other products return from it
    // at once and are made buyable again by the next line.
    TrySetDealsInfo();
    if (!IsGemsDeal() && !IsCoinsDeal()) SetButtonAtEndOfFrame(true);
}

void IAPShopItemWidget::DoCantBuyFeedbackSequence() {
    IAPShopManager* shop = IAPShopManager::Instance();
    const IAPShopManager::Product* product = shop ? shop->GetProduct(productId) : nullptr;
    const bool paidWithGems = product && product->BoughtWithCurrencyType == CurrencyType::Gems;
    // The message is written for gem prices only and needs all three of its parts; in other cases
    // a failed purchase just gives the button back.
    if (!cantBuyCanvasGroup || !cantBuyRectTransform || !cantBuyText || !paidWithGems) {
        SetButtonAtEndOfFrame(true);
        return;
    }
    cantBuyRectTransform->GetGameObject().SetActive(true);
    // FlyUp leaves the message raised, so height and alpha are reset before it is shown again.
    cantBuyRectTransform->SetAnchoredPosition({cantBuyRectTransform->AnchoredPosition().x, 0});
    cantBuyCanvasGroup->SetAlpha(1);
    cantBuyText->SetText(CANT_BUY_TEXT_GEMS);
    // The button stays disabled while the message plays; FlyUp enables it at the end.
    if (UIManager* ui = UIManager::Instance())
        ui->StartRoutine(FlyUp());
    else
        SetButtonAtEndOfFrame(true);
}

engine::Routine IAPShopItemWidget::FlyUp() {
    engine::Ref<IAPShopItemWidget> self(this);
    engine::Engine& engine = GetEngine();
    float elapsed = 0;
    while (elapsed < kFlyUpSeconds) {
        IAPShopItemWidget* tile = self.Get();
        if (!tile || !tile->cantBuyRectTransform) co_return;
        engine::RectTransform& r = *tile->cantBuyRectTransform;
        const float t = std::clamp(elapsed / kFlyUpSeconds, 0.0f, 1.0f);
        const float y = r.AnchoredPosition().y;
        // Moves by a share t of the distance still left, not of the whole: from 20 towards a
        // height of 100, t = 0.25 gives 40. The message therefore covers most of the way early.
        r.SetAnchoredPosition({r.AnchoredPosition().x, y + t * (kFlyUpHeight - y)});
        elapsed += engine.GetTime().DeltaTime();
        co_await engine::NextFrame{};
    }
    // The fade has its own clock and starts once the rise is over.
    elapsed = 0;
    while (elapsed < kFadeSeconds) {
        IAPShopItemWidget* tile = self.Get();
        if (!tile || !tile->cantBuyCanvasGroup) co_return;
        tile->cantBuyCanvasGroup->SetAlpha(1 - std::clamp(elapsed / kFadeSeconds, 0.0f, 1.0f));
        elapsed += engine.GetTime().DeltaTime();
        co_await engine::NextFrame{};
    }
    IAPShopItemWidget* tile = self.Get();
    if (!tile) co_return;
    // The loop's last step runs with elapsed still below kFadeSeconds, so alpha stops short of 0
    // and is finished here.
    if (tile->cantBuyCanvasGroup) tile->cantBuyCanvasGroup->SetAlpha(0);
    // Hiding the object also tells OnScreenClosed that no message is left to clear.
    if (tile->cantBuyRectTransform) tile->cantBuyRectTransform->GetGameObject().SetActive(false);
    tile->SetInteractable(true);
}

void IAPShopItemWidget::OnScreenClosed(Pelmar::UISystem::UIScreen*) {
    // Without this test, closing a screen would enable the button even during a running purchase
    // or a deal's cooldown. The visible message marks the one case where the button waits on the
    // animation.
    if (!cantBuyRectTransform || !cantBuyRectTransform->GetGameObject().ActiveSelf()) return;
    cantBuyRectTransform->GetGameObject().SetActive(false);
    SetInteractable(true);
}
