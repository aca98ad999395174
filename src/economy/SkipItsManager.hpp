#pragma once
// The single entry for every rewarded video of the live game. When the skip-its feature is on and
// the player holds a skip-it, one is spent and the reward is granted before the call returns (a
// small counter pops up over the pressed button); otherwise the game services play a video and
// report later whether it was watched.
//
// onSkipItsAvailable is raised on every change of the skip-it balance with whether one is left.
// Availability listeners (the rewarded-video buttons) subscribe to it and to the game services'
// "video loaded" notification at once; the subscription handed back removes both.
#include <functional>
#include <string>
#include <string_view>

#include "economy/CurrencyType.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Event.hpp"
#include "foundation/base/SingletonMB.hpp"

class SkipItsManager : public SingletonMB<SkipItsManager> {
public:
    SkipItsManager() = default;
    SkipItsManager(const SkipItsManager& other);

    engine::Ref<engine::GameObject> skipItCountDownObject;
    engine::Ref<engine::RectTransform> skipItCountDownRectTransform;
    engine::Event<bool> onSkipItsAvailable;

    struct Subscription {
        engine::EventToken video = 0;
        engine::EventToken skipIts = 0;
    };

    static bool IsSkipItsEnabled();
    static bool IsRewardedVideoOrSkipItsAvailable();
    static bool IsRewardedVideoAvailable();
    static Subscription SubscribeOnRewardedVideoOrSkipItsAvailable(std::function<void(bool)> callback);
    static void UnsubscribeOnRewardedVideoOrSkipItsAvailable(const Subscription& subscription);

    // onComplete(true): give the reward; onComplete(false): do not.
    void ShowRewardedVideoOrConsumeSkipIts(std::function<void(bool)> onComplete,
                                           std::string_view rewardedType,
                                           engine::RectTransform* rvButtonRectTransform);

    void AnimateSkipItCountObject(engine::RectTransform& sourceRectTransform);
    static engine::Vec2 GetAbsoluteScreenPosition(const engine::RectTransform& rectTransform);
    static void ApplyAbsoluteScreenPosition(engine::RectTransform& rectTransform, engine::Vec2 screenPos,
                                            float yOffset);

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCurrencyBalanceChanged(CurrencyType type, int quantity, engine::Transform* origin);
    bool m_Subscribed = false;
};
