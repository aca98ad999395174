#pragma once
// One tile of the shop: a product of the catalogue shown with its quantity and price (the gem
// price, or the store's own price text for a pack sold in the store), a deal's "Claim!" or its
// countdown, and a button that buys it. A purchase short of gems shows "Not enough gems" flying
// up from the tile; the button comes back when the purchase has ended.
//
// Rules kept here:
// - A tile whose product id the shop does not sell is logged and stays disabled.
// - A pack sold in the store cannot be bought while the store gives no price for it.
// - The button is switched back on at the end of the frame, so a purchase that answers inside
//   Buy does not leave it disabled; a deal just claimed stays disabled and shows its countdown.
// - One countdown runs per tile (every 60 s while the tile is shown; it stops when the deal is back
//   or the tile is hidden).
// - Every widget reference is optional; a tile built without one skips what it would show there.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class ShineEffect;
class Text;
}  // namespace engine
namespace Pelmar::UISystem {
class UIScreen;
}

class IAPShopItemWidget : public engine::Component {
public:
    static constexpr float COOLDOWN_REFRESH_RATE_IN_SECOND = 60;
    static constexpr const char* CLAIM_TEXT = "Claim!";
    static constexpr const char* CANT_BUY_TEXT_GEMS = "Not enough gems";
    static constexpr float kFlyUpHeight = 150, kFlyUpSeconds = 1.5f, kFadeSeconds = 0.5f;

    IAPShopItemWidget() = default;
    IAPShopItemWidget(const IAPShopItemWidget& other);

    std::string productId;
    engine::Ref<engine::Text> priceText, quantityText, dealText;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> notification, adIcon;
    engine::Ref<engine::ShineEffect> uiShiny;
    engine::Ref<engine::RectTransform> cantBuyRectTransform;
    engine::Ref<engine::CanvasGroup> cantBuyCanvasGroup;
    engine::Ref<engine::Text> cantBuyText;

    // Whether the tile found its product (false: an id the shop does not sell).
    bool HasProduct() const { return m_HasProduct; }

    void TryBuy();
    void TrySetQuantityInfo();
    void TrySetPriceInfo();
    void TrySetDealsInfo();
    void RefreshGemsDealCountdown();
    void RefreshCoinsDealCountdown();
    void OnBuyResult(bool wasSuccessful);
    void DoSuccessfulBuyFeedbackSequence();
    void DoCantBuyFeedbackSequence();
    void OnScreenClosed(Pelmar::UISystem::UIScreen* screen);

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool IsGemsDeal() const;
    bool IsCoinsDeal() const;
    void SetButtonAtEndOfFrame(bool interactable);
    void SetInteractable(bool interactable);
    void StartCountdown();
    void StopCountdown();
    // Shows the time left; true (and the claim look) once the deal is back.
    bool RefreshDealCountdown(bool gems);
    engine::Routine Countdown();
    engine::Routine FlyUp();

    bool m_HasProduct = false;
    bool m_Started = false;
    bool m_StorePriceMissing = false;
    bool m_ListeningScreens = false;
    engine::RoutineHandle m_Countdown;
};
