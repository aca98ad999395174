/*
 * Opens and closes the shop window on the main menu and pays the video bonus. Open and Close
 * switch the window and the preview camera together and then announce it on the event bus, while
 * Refresh decides at each showing of the menu whether the shop's button is offered. The bonus does
 * not depend on the window: it requests a video and pays in the callback, on success only.
 */
#include "economy/TransportShopPanel.hpp"

#include "economy/CoinAnimator.hpp"
#include "economy/TransportShop.hpp"
#include "economy/TransportShopShared.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Log.hpp"
#include "foundation/base/EventBus.hpp"

using namespace transport_shop;

// ---- video bonus ----

void TransportshopRV::OnEnable() {
    if (!TransportShopManager::IsEnabled()) return;
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->ReportRewardedButtonShown(Placement);
}

void TransportshopRV::CallRewarded() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    if (!services) {
        engine::Log::Warning("TransportshopRV: no game services; no video");
        return;
    }
    // The callback can come after this component is gone, so it goes through a Ref and does
    // nothing if that reads null.
    engine::Ref<TransportshopRV> self(this);
    services->ShowRewardedVideo(Placement, [self](bool success) {
        if (TransportshopRV* rv = self.Get()) rv->VideoCallback(success);
    });
}

void TransportshopRV::VideoCallback(bool success) {
    if (!success) return;
    // The coins are paid before the effect, so a missing animator or end point costs only the
    // animation.
    DataManager::AddCoins(RewardCoins);
    AnimateCoin(RewardIcons);
}

void TransportshopRV::AnimateCoin(int coinAmount) {
    if (coinAnimator && coinFrom && coinTo) coinAnimator->Animate(coinAmount, *coinFrom, *coinTo, nullptr);
}

// ---- window ----

void TransportShopPanel::OnEnable() {
    if (m_Subscribed) return;
    m_Subscribed = true;
    EventBus::OnMainMenuShow().Add(this, &TransportShopPanel::Refresh);
    EventBus::OnStartButton().Add(this, [this] {
        // Closing only an open window avoids a close event that no opening came before.
        if (IsOpen()) Close();
        Show(openButton, false);
    });
}

void TransportShopPanel::OnDisable() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    EventBus::OnMainMenuShow().RemoveAll(this);
    EventBus::OnStartButton().RemoveAll(this);
}

bool TransportShopPanel::IsOpen() const {
    return window && window->ActiveSelf();
}

void TransportShopPanel::Refresh() {
    TransportShopManager* shop = TransportShopManager::Instance();
    // Either tab being available is enough to offer the button.
    const bool open = shop && TransportShopManager::IsEnabled() &&
                      (shop->BuoysTabAvailable() || shop->GlidersTabAvailable());
    Show(openButton, open);
    if (!open && IsOpen()) Close();
}

void TransportShopPanel::Open() {
    TransportShopManager* shop = TransportShopManager::Instance();
    if (!shop || !TransportShopManager::IsEnabled()) {
        engine::Log::Warning("TransportShopPanel: no transport shop is running; the window stays shut");
        return;
    }
    Show(window, true);
    Show(previewCamera, true);
    shop->HardInit();
    shop->OpenTab(shop->BuoysTabAvailable() ? TransportShopItem::ItemType::Buoy : TransportShopItem::ItemType::Glider);
    // Sent last, so listeners find the window active and a tab already open; Close likewise hides
    // everything before its event.
    EventBus::OnTrasnportShopOpen().Invoke();
}

void TransportShopPanel::Close() {
    Show(window, false);
    Show(previewCamera, false);
    EventBus::OnTrasnportShopClose().Invoke();
}
