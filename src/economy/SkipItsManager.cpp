/*
 * Chooses between spending a skip-it and playing a rewarded video, and tells listeners when either
 * becomes available. Awake subscribes to the wallet, whose changes are passed on through
 * onSkipItsAvailable. ShowRewardedVideoOrConsumeSkipIts tries the wallet first and turns to the
 * game services only if nothing was spent. After a spend it reports success and then plays the
 * counter animation over the pressed button.
 */
#include "economy/SkipItsManager.hpp"

#include "economy/CurrencyManager.hpp"
#include "engine/canvas/UiTweens.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/PlatformServices.hpp"

// Copies the layout references only. The listeners of onSkipItsAvailable and the m_Subscribed flag
// stay behind, so a copy starts unsubscribed and subscribes in its own Awake.
SkipItsManager::SkipItsManager(const SkipItsManager& other)
    : SingletonMB<SkipItsManager>(other),
      skipItCountDownObject(other.skipItCountDownObject),
      skipItCountDownRectTransform(other.skipItCountDownRectTransform) {}

void SkipItsManager::VisitRefs(engine::RefVisitor& visit) {
    SingletonMB<SkipItsManager>::VisitRefs(visit);
    visit("skipItCountDownObject", skipItCountDownObject);
    visit("skipItCountDownRectTransform", skipItCountDownRectTransform);
}

void SkipItsManager::Awake() {
    SingletonMB<SkipItsManager>::Awake();
    if (CurrencyManager* wallet = CurrencyManager::Instance()) {
        wallet->CurrencyBalanceChanged.Add(this, &SkipItsManager::OnCurrencyBalanceChanged);
        m_Subscribed = true;
    } else {
        engine::Log::Error("SkipItsManager: no wallet to listen to");
    }
    // Replaces whatever rectangle was assigned before. If the object's transform is not a
    // RectTransform the result is null, and AnimateSkipItCountObject then shows nothing.
    if (skipItCountDownObject)
        skipItCountDownRectTransform =
            dynamic_cast<engine::RectTransform*>(&skipItCountDownObject->GetTransform());
}

void SkipItsManager::OnDestroy() {
    if (!m_Subscribed) return;
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        wallet->CurrencyBalanceChanged.Remove(this, &SkipItsManager::OnCurrencyBalanceChanged);
}

bool SkipItsManager::IsSkipItsEnabled() {
    auto* features = Pelmar::Features::FeatureManager::Configuration();
    // Asks the feature itself, not the raw switch in its Config() that the introduction reads.
    return features && static_cast<bool>(features->SkipIts);
}

bool SkipItsManager::IsRewardedVideoAvailable() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    return services && services->IsRewardedVideoAvailable();
}

bool SkipItsManager::IsRewardedVideoOrSkipItsAvailable() {
    CurrencyManager* wallet = CurrencyManager::Instance();
    // A held skip-it is enough, even with no video loaded. With the feature off or a balance of 0,
    // the answer is that of the video alone.
    if (IsSkipItsEnabled() && wallet && wallet->GetBalance(CurrencyType::SkipIts) > 0) return true;
    return IsRewardedVideoAvailable();
}

// Registers one callback with two independent sources. Each passes its own state, so false from
// one says nothing about the other; IsRewardedVideoOrSkipItsAvailable gives the combined answer. A
// token stays 0 when its source does not exist.
SkipItsManager::Subscription SkipItsManager::SubscribeOnRewardedVideoOrSkipItsAvailable(
    std::function<void(bool)> callback) {
    Subscription subscription;
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        subscription.video = services->AddRewardedVideoLoadedListener(callback);
    if (SkipItsManager* manager = Instance())
        subscription.skipIts = manager->onSkipItsAvailable.Add(callback);
    return subscription;
}

// Takes off only what was registered: a token of 0 is skipped. Both sources are looked up again,
// since either may have gone in the meantime.
void SkipItsManager::UnsubscribeOnRewardedVideoOrSkipItsAvailable(const Subscription& subscription) {
    if (subscription.video)
        if (platform::Platform* platform = foundation::InstalledPlatform();
            platform && platform->gameServices)
            platform->gameServices->RemoveRewardedVideoLoadedListener(subscription.video);
    if (subscription.skipIts)
        if (SkipItsManager* manager = Instance()) manager->onSkipItsAvailable.Remove(subscription.skipIts);
}

void SkipItsManager::OnCurrencyBalanceChanged(CurrencyType type, int, engine::Transform*) {
    if (type != CurrencyType::SkipIts) return;
    CurrencyManager* wallet = CurrencyManager::Instance();
    // Reports what is left, not the change: going from 2 to 1 raises true, going from 1 to 0
    // raises false.
    onSkipItsAvailable.Invoke(wallet && wallet->GetBalance(CurrencyType::SkipIts) > 0);
}

void SkipItsManager::ShowRewardedVideoOrConsumeSkipIts(std::function<void(bool)> onComplete,
                                                       std::string_view rewardedType,
                                                       engine::RectTransform* rvButtonRectTransform) {
    CurrencyManager* wallet = CurrencyManager::Instance();
    // RemoveBalance comes last in the chain, so nothing is taken unless the other conditions hold.
    // If it refuses, spend is false and the video path is used.
    const bool spend =
        IsSkipItsEnabled() && wallet && wallet->GetBalance(CurrencyType::SkipIts) > 0 &&
        wallet->RemoveBalance(CurrencyType::SkipIts, 1, Tracking::TransactionPlacement::skipit);
    if (!spend) {
        platform::IGameServices* services = foundation::CurrentGameServices();
        if (!services) {
            engine::Log::Error("SkipItsManager: no game services to show a rewarded video");
            // Answers the caller at once, who would otherwise wait for a result that never comes.
            if (onComplete) onComplete(false);
            return;
        }
        services->ShowRewardedVideo(rewardedType, std::move(onComplete));
        return;
    }
    AnalyticsController::TrackSkipItUsed("skipit_" + std::string(rewardedType));
    // The button may be gone once the reward has been handed over.
    engine::Ref<engine::RectTransform> button(rvButtonRectTransform);
    if (onComplete) onComplete(true);
    if (button) AnimateSkipItCountObject(*button);
}

// The centre of the rectangle on screen: x 100, y 40, width 60 and height 20 give (130, 50).
engine::Vec2 SkipItsManager::GetAbsoluteScreenPosition(const engine::RectTransform& rectTransform) {
    const engine::UiRect rect = rectTransform.ScreenRect();
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

// Anchored positions are relative to the parent, so the screen point is converted first. If that
// fails the rectangle stays where it is; with no parent the point (0, 0) is used. A local point
// (10, 20) with an offset of 5 ends at (10, 25).
void SkipItsManager::ApplyAbsoluteScreenPosition(engine::RectTransform& rectTransform, engine::Vec2 screenPos,
                                                 float yOffset) {
    engine::RectTransform* parent = rectTransform.ParentRect();
    engine::Vec2 local{0, 0};
    if (parent && !parent->ScreenPointToLocalPoint(screenPos, local)) return;
    rectTransform.SetAnchoredPosition({local.x, local.y + yOffset});
}

void SkipItsManager::AnimateSkipItCountObject(engine::RectTransform& sourceRectTransform) {
    if (!skipItCountDownObject || !skipItCountDownRectTransform) return;
    skipItCountDownObject->SetActive(true);
    engine::RectTransform& counter = *skipItCountDownRectTransform;
    ApplyAbsoluteScreenPosition(counter, GetAbsoluteScreenPosition(sourceRectTransform), 0);
    // Stops the tweens of an earlier press, which would otherwise work against the new ones on the
    // same counter.
    engine::Tweens::Kill(counter);
    counter.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(counter, 1.25f, 0.25f).SetEase(engine::Ease::OutBounce);
    // Starts from the position applied above, so that step has to come first: from y 20 the
    // counter rises to 70 in one second.
    engine::UiTweens::AnchorPosY(counter, counter.AnchoredPosition().y + 50, 1.0f);
    engine::Ref<engine::RectTransform> handle(&counter);
    engine::Tweens::DelayedCall(
        GetEngine(), 1.0f,
        [handle] {
            // The counter may have been destroyed during the second. If not, it shrinks to scale 0
            // and its object stays active; the next press starts again from there.
            if (!handle) return;
            engine::Tweens::Kill(*handle);
            engine::Tweens::Scale(*handle, 0.0f, 0.25f).SetEase(engine::Ease::OutSine);
        },
        true);
}
