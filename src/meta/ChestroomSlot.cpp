/*
 * Drives a single chest through its visit: Initialize resets it and lets it pop in, a tap is
 * passed to the panel's callback, and Redeem flies the key to the lock. OnKeyArrived then opens
 * the chest, shows the prize, credits coins or gems and reports back through onComplete. The steps
 * are chained by tweens and delayed calls whose times are scaled by `multiplier`, which Redeem
 * sets. The panel depends on that final report to accept the next tap.
 */
#include "meta/ChestroomSlot.hpp"

#include "economy/CurrencyManager.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "meta/ChestroomController.hpp"
#include "ui/UIFeedbackHooks.hpp"

namespace {

void ShowObject(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

void Enable(const auto& ref, bool on) {
    if (auto* c = ref.Get()) c->SetEnabled(on);
}

}  // namespace

void ChestroomSlot::Awake() {
    if (engine::Button* button = _button.Get()) button->onClick.Add(this, &ChestroomSlot::OnClick);
}

// Undoes what an earlier opening left: the chest faded out and enlarged to 1.2, the prize shown
// and the button disabled.
void ChestroomSlot::Initialize(float delay, std::function<void(ChestroomSlot&)> onChestClicked) {
    _onChestClicked = std::move(onChestClicked);
    _redeemed = false;
    if (engine::Button* button = _button.Get()) button->SetInteractable(true);
    Enable(_prize, false);
    Enable(_coinIcon, false);
    Enable(_chestOpen, false);
    ShowObject(_xpGo, false);
    ShowObject(_cardPackRaysFxGo, false);
    Enable(_cardIconBig, false);
    engine::Image* chest = _chest.Get();
    if (!chest) return;
    engine::Transform& t = chest->GetTransform();
    // A tween left from the last visit would overwrite the scale and position set below.
    engine::Tweens::Kill(t);
    t.SetLocalScale({0, 0, 0});
    t.SetLocalEulerAngles({0, 0, 0});
    chest->SetAlpha(1);
    auto& rect = static_cast<engine::RectTransform&>(t);
    // The resting height is fixed at 0 and not read from the rect, which may have been left in
    // mid-move; only x is kept. The chest starts 2 below it.
    const engine::Vec2 home{rect.AnchoredPosition().x, 0};
    rect.SetAnchoredPosition({home.x, home.y - 2});
    engine::Tweens::LocalMoveY(t, home.y, 0.3f).SetEase(engine::Ease::OutBack).SetDelay(delay);
    engine::Tweens::Scale(t, 1.0f, 0.3f).SetEase(engine::Ease::OutCirc).SetDelay(delay);
}

void ChestroomSlot::OnClick() {
    if (_onChestClicked) _onChestClicked(*this);
}

void ChestroomSlot::ShakeAnimation(float delay) {
    engine::Image* chest = _chest.Get();
    // A chest still popping in or already opening is left alone, since a punch on top would
    // disturb the running tween.
    if (!chest || engine::Tweens::IsTweening(chest->GetTransform())) return;
    engine::Tweens::PunchRotation(chest->GetTransform(), {0, 0, 18}, 0.3f * multiplier, 10, 1).SetDelay(delay);
}

void ChestroomSlot::ScaleAnimation(engine::Component& graphic, float delay) {
    // The graphic is enabled at once but at zero size, so it stays unseen until the delay is over.
    graphic.SetEnabled(true);
    engine::Transform& t = graphic.GetTransform();
    t.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(t, 1.0f, 0.4f * multiplier).SetEase(engine::Ease::OutBack).SetDelay(delay).SetUpdate(true);
}

std::string ChestroomSlot::GetRewardSprite(const ChestroomPrize& prize) const {
    switch (prize.rewardType) {
        case ChestRoomChestRewardType::Coins: return _coinSprite;
        case ChestRoomChestRewardType::Gems: return _gemSprite;
        case ChestRoomChestRewardType::CardPack: return _cardPackSprite;
    }
    // Reached only by a value outside the three cases; the icon then keeps the picture it has.
    return _coinIcon ? _coinIcon->SpriteName() : std::string();
}

void ChestroomSlot::Redeem(const ChestroomPrize& prize, engine::GameObject* key, float keyDuration, float animMultiplier,
                           std::function<void(const ChestroomPrize&, engine::Transform&)> onComplete) {
    multiplier = animMultiplier;
    const float m = multiplier;
    // The older room's key flies straight in at twice its size; its coin icon keeps its picture.
    const bool hybrid = ChestroomController::HybridMetaOn();
    // Marked at the start and not at payment, so the panel neither counts nor shakes this chest
    // while it opens.
    _redeemed = true;
    if (engine::Button* button = _button.Get()) button->SetInteractable(false);
    ShowObject(_xpGo, true);
    if (engine::Text* label = _prize.Get()) label->SetText(std::to_string(prize.currencyValue));
    if (engine::Image* icon = _coinIcon.Get(); icon && hybrid) icon->SetSprite(GetRewardSprite(prize));
    // With a keyDuration of 0.5 and m at 1, the flight takes 1 s in the newer room and 0.5 s in
    // the older one.
    const float flight = hybrid ? 2 * keyDuration : keyDuration;
    engine::Ref<ChestroomSlot> self(this);
    auto arrived = [self, prize, onComplete = std::move(onComplete)] {
        if (ChestroomSlot* slot = self.Get()) slot->OnKeyArrived(prize, onComplete);
    };
    engine::Transform* socket = _keySocket.Get();
    // With no key to fly or no socket to reach, the opening still goes on after the same time,
    // because the panel stays locked until onComplete. An unusable key copy is destroyed here, as
    // no flight will do it.
    if (!key || !socket) {
        if (key) GetEngine().Destroy(*key);
        engine::Tweens::DelayedCall(GetEngine(), flight * m, arrived, true);
        return;
    }
    engine::Transform& k = key->GetTransform();
    // Without a middle point the start is used twice, and the key flies straight to the socket.
    const engine::Vec3 points[] = {k.Position(),
                                   _keyAnimationPoint ? _keyAnimationPoint->Position() : k.Position(),
                                   socket->Position()};
    engine::Ref<engine::GameObject> keyRef(key);
    engine::Tweens::Path(k, points, flight * m)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self, keyRef, arrived] {
            if (engine::GameObject* flown = keyRef.Get())
                if (ChestroomSlot* slot = self.Get()) slot->GetEngine().Destroy(*flown);
            arrived();
        });
    // Two full turns, ending at the socket's own angle.
    engine::Tweens::LocalRotate(k, socket->LocalEulerAngles() + engine::Vec3{0, 0, 720}, 1.5f * m,
                                engine::RotateMode::FastBeyond360)
        .SetUpdate(true);
    // The key grows during the first 0.2 * m and shrinks to the socket's size from 1.3 * m to 1.5
    // * m, so the two scale tweens do not overlap.
    engine::Tweens::Scale(k, hybrid ? 1.25f : 2.0f, 0.2f * m).SetUpdate(true);
    engine::Tweens::Scale(k, socket->LocalScale(), 0.2f * m).SetDelay(1.3f * m).SetUpdate(true);
}

// All times count from the key's arrival and are multiplied by m: the chest swells until 0.5,
// bursts open and fades at 0.9, the icon grows from 1.3, the amount from 1.6, and the prize is
// credited at 2.1. With m at 0.5 the credit comes after 1.05 s.
void ChestroomSlot::OnKeyArrived(const ChestroomPrize& prize,
                                 std::function<void(const ChestroomPrize&, engine::Transform&)> onComplete) {
    const float m = multiplier;
    const bool hybrid = ChestroomController::HybridMetaOn();
    if (engine::Image* chest = _chest.Get()) {
        engine::Transform& t = chest->GetTransform();
        // An idle shake may still be turning the chest; it is ended and the angle reset, or the
        // chest would open tilted.
        engine::Tweens::Kill(t);
        t.SetLocalEulerAngles({0, 0, 0});
        engine::Tweens::Scale(t, 1.2f, 0.5f * m).SetEase(engine::Ease::OutBounce).SetUpdate(true);
        engine::Ref<engine::Image> image(chest);
        engine::Tweens::To(
            *chest, [image] { return image ? image->Alpha() : 0.0f; },
            [image](float a) {
                if (engine::Image* c = image.Get()) c->SetAlpha(a);
            },
            0.0f, 0.25f * m)
            .SetDelay(0.9f * m)
            .SetUpdate(true);
    }
    engine::Ref<ChestroomSlot> self(this);
    const float ratio = prize.soundRatio;
    engine::Tweens::DelayedCall(
        GetEngine(), 0.9f * m,
        [self, ratio, hybrid] {
            ChestroomSlot* slot = self.Get();
            if (!slot) return;
            if (engine::GameObject* burst = slot->_openingParticle.Get())
                if (auto* particles = burst->GetComponent<engine::ParticleSystem>()) particles->Play();
            if (SoundEffect* sounds = SoundEffect::Instance()) sounds->PlayChestOpen(ratio);
            Pelmar::Common::View::UIFeedbackHooks::PlayHaptic(Haptic::HapticEvent::PlayerLanded);
            if (hybrid) Enable(slot->_chestOpen, true);
        },
        true);
    if (!hybrid) {
        // The older room shows the coins alone, without their plate.
        ShowObject(_xpGo, true);
        // Both references may name the same object; hiding it then would hide the coins with it.
        if (_xpBackground != _xpGo) ShowObject(_xpBackground, false);
        if (engine::Image* icon = _coinIcon.Get()) ScaleAnimation(*icon, 1.3f * m);
        if (engine::Text* label = _prize.Get()) ScaleAnimation(*label, 1.6f * m);
    } else if (prize.rewardType == ChestRoomChestRewardType::CardPack) {
        ShowObject(_xpGo, false);
        if (engine::GameObject* rays = _cardPackRaysFxGo.Get()) {
            rays->SetActive(true);
            engine::Transform& r = rays->GetTransform();
            // The rays' own scale is read before it is set to zero, because the tween needs it as
            // its end value.
            const engine::Vec3 own = r.LocalScale();
            r.SetLocalScale({0, 0, 0});
            engine::Tweens::Scale(r, own, 0.2f * m).SetEase(engine::Ease::OutBack).SetDelay(1.3f * m).SetUpdate(true);
        }
        if (engine::Image* big = _cardIconBig.Get()) ScaleAnimation(*big, 1.3f * m);
    } else {
        if (engine::GameObject* plate = _xpGo.Get()) {
            plate->SetActive(true);
            if (engine::GameObject* back = _xpBackground.Get()) {
                back->SetActive(true);
                back->GetTransform().SetLocalScale({0, 0, 0});
                engine::Tweens::Scale(back->GetTransform(), 1.0f, 0.4f * m)
                    .SetEase(engine::Ease::OutBack)
                    .SetDelay(1.3f * m)
                    .SetUpdate(true);
            }
        }
        if (engine::Image* icon = _coinIcon.Get()) ScaleAnimation(*icon, 1.3f * m);
        if (engine::Text* label = _prize.Get()) ScaleAnimation(*label, 1.6f * m);
    }
    // The credit waits until the amount has finished growing at 2.0 * m. A card pack matches
    // neither branch and is only passed on to onComplete. Without a wallet nothing is credited,
    // but onComplete still runs, which unlocks the panel.
    engine::Tweens::DelayedCall(
        GetEngine(), 2.1f * m,
        [self, prize, onComplete] {
            ChestroomSlot* slot = self.Get();
            if (!slot) return;
            engine::Transform* origin = slot->_coinIcon ? &slot->_coinIcon->GetTransform() : &slot->GetTransform();
            if (CurrencyManager* wallet = CurrencyManager::Instance()) {
                if (prize.rewardType == ChestRoomChestRewardType::Coins)
                    wallet->AddBalance(CurrencyType::Coins, prize.currencyValue,
                                       Tracking::TransactionPlacement::chestroom, origin);
                else if (prize.rewardType == ChestRoomChestRewardType::Gems)
                    wallet->AddBalance(CurrencyType::Gems, prize.currencyValue,
                                       Tracking::TransactionPlacement::chestroom, origin);
            }
            if (onComplete) onComplete(prize, slot->GetTransform());
        },
        true);
}
