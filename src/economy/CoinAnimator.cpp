/*
 * Flies a burst of coins between two UI rects, then clears them away and calls back. One Animate
 * makes fresh coins from the template and destroys them afterwards; the other reuses the child
 * coins gathered in Awake and hides them again. Both use Fly and share one callback slot, so a
 * burst should end before the next begins.
 */
#include "economy/CoinAnimator.hpp"

#include "engine/canvas/UiTweens.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"

#include <utility>

// The coin lists and the pending callback are left out: they belong to the original, and the copy
// gathers its own children in Awake.
CoinAnimator::CoinAnimator(const CoinAnimator& other)
    : Component(other),
      coinTemplate(other.coinTemplate),
      Duration(other.Duration),
      SpreadDistance(other.SpreadDistance),
      Curve(other.Curve) {}

void CoinAnimator::VisitRefs(engine::RefVisitor& visit) {
    visit("coinTemplate", coinTemplate);
}

void CoinAnimator::Awake() {
    coins.clear();
    for (engine::Transform* child : GetTransform().Children()) {
        if (engine::RectTransform* rt = engine::RectTransform::Of(child)) {
            coins.emplace_back(rt);
            child->GetGameObject().SetActive(false);
        }
    }
}

void CoinAnimator::Fly(const std::vector<engine::Ref<engine::RectTransform>>& burst, engine::RectTransform& from,
                       engine::RectTransform& to) {
    // With a Duration of 1, coins scatter until 0.5 and then travel until 1, just as the delayed
    // completion falls due.
    const float half = Duration / 2;
    // Read once, so the coins don't follow a target that moves during the flight.
    const engine::Vec3 target = to.Position();
    engine::Random& random = GetEngine().GetRandom();
    for (const auto& ref : burst) {
        engine::RectTransform* coin = ref.Get();
        if (!coin) continue;
        coin->SetPosition(from.Position());
        // A point within SpreadDistance of the coin's anchor.
        const engine::Vec2 spread = random.InsideUnitCircle() * SpreadDistance;
        engine::UiTweens::AnchorPos(*coin, spread, half);
        coin->GetGameObject().SetActive(true);
        // The delay keeps this move from competing with the scatter for the coin's position.
        engine::Tweens::Move(*coin, target, half).SetDelay(half).SetEase(Curve);
    }
}

void CoinAnimator::Animate(int amount, engine::RectTransform& from, engine::RectTransform& to,
                           std::function<void()> callback) {
    engine::GameObject* templ = coinTemplate.Get();
    if (!templ) {
        engine::Log::Error("CoinAnimator: no coin template; the burst is skipped");
        // The callback still runs, so a caller waiting on it isn't left hanging.
        if (callback) callback();
        return;
    }
    tempCoins.clear();
    for (int i = 0; i < amount; ++i) {
        engine::GameObject& coin = GetEngine().Instantiate(*templ, &GetTransform());
        coin.GetTransform().SetLocalScale({1, 1, 1});
        coin.SetActive(false);
        if (engine::RectTransform* rt = engine::RectTransform::Of(&coin.GetTransform())) tempCoins.emplace_back(rt);
    }
    Fly(tempCoins, from, to);
    currentCallback = std::move(callback);
    // A Ref rather than a bare pointer, since the animator may be destroyed before the delay ends;
    // the callback is then dropped.
    engine::Ref<CoinAnimator> self(this);
    engine::Tweens::DelayedCall(
        GetEngine(), Duration,
        [self] {
            if (CoinAnimator* a = self.Get()) a->OnAnimationCompleteDestroy();
        },
        true);
}

void CoinAnimator::Animate(engine::RectTransform& from, engine::RectTransform& to, std::function<void()> callback) {
    Fly(coins, from, to);
    currentCallback = std::move(callback);
    engine::Ref<CoinAnimator> self(this);
    engine::Tweens::DelayedCall(
        GetEngine(), Duration,
        [self] {
            if (CoinAnimator* a = self.Get()) a->OnAnimationComplete();
        },
        true);
}

void CoinAnimator::OnAnimationComplete() {
    for (const auto& coin : coins)
        if (coin) coin->GetGameObject().SetActive(false);
    // The slot is emptied before the call, so a callback may start another burst without its new
    // callback being erased.
    if (auto callback = std::exchange(currentCallback, nullptr)) callback();
}

void CoinAnimator::OnAnimationCompleteDestroy() {
    for (const auto& coin : tempCoins)
        if (coin) GetEngine().Destroy(coin->GetGameObject());
    tempCoins.clear();
    if (auto callback = std::exchange(currentCallback, nullptr)) callback();
}
