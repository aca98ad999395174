#pragma once
// The game services on the desktop, without a publisher behind them. Initialisation finishes on the
// first Tick (the frame after the platform was made); remote configuration comes from the settings'
// items and --remote-config file; adverts end as the settings say, never inside the request;
// analytics go to an in-memory journal and the --analytics-out lines file; the counters persist in
// the given store or <data dir>/game_services.json. Main thread only.
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/AnalyticsLog.hpp"
#include "platform/DebugMenu.hpp"
#include "platform/DeferredCalls.hpp"
#include "platform/GameServices.hpp"
#include "platform/PlatformSettings.hpp"
#include "platform/RemoteConfig.hpp"

namespace platform {

class DesktopGameServices final : public IGameServices {
public:
    // The counters' keys in their store.
    static constexpr std::string_view kGamesPlayedKey = "GamesPlayed";
    static constexpr std::string_view kLaunchesKey = "ApplicationLaunches";
    // Counters stop at the largest int instead of wrapping to a negative count.
    static constexpr int SaturatingIncrement(int count) {
        return count == std::numeric_limits<int>::max() ? count : count + 1;
    }

    explicit DesktopGameServices(std::shared_ptr<PlatformSettings> settings);
    ~DesktopGameServices() override;

#define PLATFORM_CALL(R, N, P, A) R N P override;
#include "platform/GameServices.inc"
#undef PLATFORM_CALL

    void Tick() override;
    void Shutdown() override;
    // Ticks so far; the "frame" of the analytics lines.
    long Frame() const {
        return m_Frame;
    }
    std::size_t PendingRequests() const {
        return m_Deferred.Pending();
    }

private:
    AdvertOutcome OutcomeFor(std::string_view placement, const AdvertOutcome& fallback) const;
    void AnnounceRewardedAvailability();

    std::shared_ptr<PlatformSettings> m_Settings;
    RemoteConfigItems m_Config;
    AnalyticsLog m_Analytics;
    DebugMenu m_DebugMenu;
    DeferredCalls m_Deferred;
    std::shared_ptr<IKeyValueStore> m_Counters;

    engine::Event<const InitializationResult&> m_InitializationFinished;
    engine::Event<bool> m_RewardedLoaded;
    InitializationResult m_InitializationResult;
    bool m_Initialized = false;
    std::optional<bool> m_AnnouncedRewarded;

    int m_GamesPlayed = 0;
    int m_Launches = 0;
    long m_Frame = 0;
    bool m_BannerShown = false;
    bool m_CrossPromotionShown = false;
    bool m_Interactive = false;
    ScreenAnchor m_AudioAdvertAnchor = ScreenAnchor::CentreRight;
    int m_AudioAdvertOffsetX = 0;
    int m_AudioAdvertOffsetY = 0;
};

}  // namespace platform
