#pragma once
// A burst of coin pictures flying from one place of the screen to another, for the older upgrade
// and transport-shop panels: the coins first spread round the start for half the time, then fly
// to the target's position (as it is when the burst starts) for the other half, eased by `Curve`.
// The callback runs once, after the coins are gone (real time: a frozen game still ends the burst).
// A burst of new coins destroys them at its end; a burst of the animator's own child coins hides
// them again.
#include <functional>
#include <vector>

#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/AnimationCurve.hpp"

class CoinAnimator : public engine::Component {
public:
    CoinAnimator() = default;
    CoinAnimator(const CoinAnimator& other);

    engine::Ref<engine::GameObject> coinTemplate;
    float Duration = 1;
    float SpreadDistance = 100;
    engine::AnimationCurve Curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::vector<engine::Ref<engine::RectTransform>> coins;
    std::function<void()> currentCallback;
    std::vector<engine::Ref<engine::RectTransform>> tempCoins;

    // A burst of `amount` new coins.
    void Animate(int amount, engine::RectTransform& from, engine::RectTransform& to, std::function<void()> callback);
    // A burst of the animator's own child coins.
    void Animate(engine::RectTransform& from, engine::RectTransform& to, std::function<void()> callback);
    void OnAnimationComplete();
    void OnAnimationCompleteDestroy();

    void VisitRefs(engine::RefVisitor& visit) override;

protected:
    void Awake() override;

private:
    void Fly(const std::vector<engine::Ref<engine::RectTransform>>& burst, engine::RectTransform& from,
             engine::RectTransform& to);
};
