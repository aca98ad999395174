// Adverts of the desktop game services: no advert is shown; each request ends with the outcome its
// placement is configured for, `frames` frames later, and exactly once (a shutdown ends pending
// ones with failure). An advert that is not available ends on the next frame: an interstitial's
// completion still runs (the game goes on in it), a rewarded video fails.
#include "platform/DesktopGameServices.hpp"

namespace platform {

AdvertOutcome DesktopGameServices::OutcomeFor(std::string_view placement,
                                              const AdvertOutcome& fallback) const {
    const auto& byPlacement = m_Settings->gameServices.placementOutcomes;
    auto it = byPlacement.find(placement);
    return it != byPlacement.end() ? it->second : fallback;
}

void DesktopGameServices::AnnounceRewardedAvailability() {
    bool now = m_Settings->gameServices.rewardedAvailable;
    if (m_AnnouncedRewarded == now) return;
    // Nothing is said while no video has loaded yet; after that every change is announced.
    bool announce = m_AnnouncedRewarded.has_value() || now;
    m_AnnouncedRewarded = now;
    if (announce) m_RewardedLoaded.Invoke(now);
}

void DesktopGameServices::ShowInterstitial(std::string_view placement, bool ignorePacing,
                                           InterstitialDone done) {
    (void)ignorePacing;  // the desktop has no pacing: every interstitial is "shown"
    AdvertOutcome outcome = OutcomeFor(placement, m_Settings->gameServices.interstitialOutcome);
    int frames = IsInterstitialAvailable() ? outcome.frames : 1;
    m_Deferred.Add(
        frames,
        [done] {
            if (done) done();
        },
        [done] {
            if (done) done();
        });
}

bool DesktopGameServices::IsInterstitialAvailable() {
    return m_Initialized && m_Settings->gameServices.interstitialAvailable;
}

void DesktopGameServices::ShowRewardedVideo(std::string_view placement, RewardedDone done) {
    AdvertOutcome outcome = OutcomeFor(placement, m_Settings->gameServices.rewardedOutcome);
    bool available = IsRewardedVideoAvailable();
    bool success = available && outcome.success;
    m_Deferred.Add(
        available ? outcome.frames : 1,
        [done, success] {
            if (done) done(success);
        },
        [done] {
            if (done) done(false);
        });
}

bool DesktopGameServices::IsRewardedVideoAvailable() {
    return m_AnnouncedRewarded.value_or(false);
}

engine::EventToken DesktopGameServices::AddRewardedVideoLoadedListener(RewardedLoadedHandler handler) {
    return m_RewardedLoaded.Add(std::move(handler));
}

void DesktopGameServices::RemoveRewardedVideoLoadedListener(engine::EventToken token) {
    m_RewardedLoaded.Remove(token);
}

void DesktopGameServices::ShowBanner(std::string_view placement) {
    (void)placement;
    m_BannerShown = m_Settings->gameServices.bannerAvailable;
}

void DesktopGameServices::HideBanner() {
    m_BannerShown = false;
}
bool DesktopGameServices::IsBannerShown() {
    return m_BannerShown;
}

void DesktopGameServices::SetAudioAdvertPosition(ScreenAnchor anchor, int offsetX, int offsetY) {
    m_AudioAdvertAnchor = anchor;
    m_AudioAdvertOffsetX = offsetX;
    m_AudioAdvertOffsetY = offsetY;
}

}  // namespace platform
