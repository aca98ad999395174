#pragma once
// The transport shop's window on the main menu and its video bonus button (see TransportShop.hpp
// for the shop itself).
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {
class RectTransform;
}  // namespace engine
class CoinAnimator;

// The shop's video bonus: a rewarded video pays 200 legacy coins, flown in as 20 coins.
class TransportshopRV : public engine::Component {
public:
    static constexpr const char* Placement = "transportshop_rv";
    static constexpr int RewardCoins = 200;
    static constexpr int RewardIcons = 20;

    engine::Ref<CoinAnimator> coinAnimator;
    engine::Ref<engine::RectTransform> coinFrom, coinTo;
    engine::Ref<engine::GameObject> buoyRV, gliderRV;

    void CallRewarded();
    void VideoCallback(bool success);
    void AnimateCoin(int coinAmount);

protected:
    void OnEnable() override;
};

// The transport shop's window on the main menu: the menu's button that opens it (shown while the
// shop is served on and its first tab is open), the window itself, and the preview's camera, which
// draws only while the window is open. Opening and closing are announced on the event bus.
class TransportShopPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> openButton, window, previewCamera;

    void Open();
    void Close();
    bool IsOpen() const;
    // The menu's button follows the switch and the level.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { Refresh(); }

private:
    bool m_Subscribed = false;
};
