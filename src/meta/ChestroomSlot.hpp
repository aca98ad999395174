#pragma once
// One chest of the chest room. Tapped with a key in hand, it takes the prize the room gives it:
// the key flies into it along a curve, the chest bursts open, the prize shows (a coin or gem
// amount on its plate, or a card pack with rays), and 2.1 s after the key arrives coins and gems
// are paid into the wallet, flying from the chest to the bar. Every step of the opening scales
// with the room's multiplier and runs in real time.
#include <functional>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "meta/ChestroomConfig.hpp"

class ChestroomSlot : public engine::Component {
public:
    ChestroomSlot() = default;
    ChestroomSlot(const ChestroomSlot&) = default;

    engine::Ref<engine::Image> _chest, _chestOpen, _coinIcon;
    engine::Ref<engine::Text> _prize;
    engine::Ref<engine::GameObject> _xpGo, _xpBackground, _cardPackRaysFxGo;
    engine::Ref<engine::Image> _cardIconBig;
    engine::Ref<engine::GameObject> _openingParticle;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Transform> _keySocket, _keyAnimationPoint;
    std::string _coinSprite = "icon_Coins", _gemSprite = "icon_Gems", _cardPackSprite = "icon_cardpack";
    float multiplier = 1;

    bool Reedemed() const { return _redeemed; }
    void Initialize(float delay, std::function<void(ChestroomSlot&)> onChestClicked);
    void Redeem(const ChestroomPrize& prize, engine::GameObject* key, float keyDuration, float animMultiplier,
                std::function<void(const ChestroomPrize&, engine::Transform&)> onComplete);
    void OnClick();
    void ShakeAnimation(float delay);
    void ScaleAnimation(engine::Component& graphic, float delay);
    std::string GetRewardSprite(const ChestroomPrize& prize) const;

protected:
    void Awake() override;

private:
    void OnKeyArrived(const ChestroomPrize& prize,
                      std::function<void(const ChestroomPrize&, engine::Transform&)> onComplete);
    std::function<void(ChestroomSlot&)> _onChestClicked;
    bool _redeemed = false;
};
