#pragma once
// Local notifications on the desktop: nothing pops up; the channels, the schedule and the
// permission answer are kept, and with a data folder written to <data dir>/notifications.json after
// every change (and read back at start, so a developer can see what a run left scheduled). At
// start, each notification whose time has passed is logged as delivered. A damaged file is logged
// and moved aside to "<file>.corrupt-<unix seconds>"; an entry that is damaged or fires outside the
// clock's range is logged and dropped. As on a phone, a notification on a channel that was never
// registered is dropped (and logged).
#include <map>
#include <memory>
#include <string>

#include "platform/DeferredCalls.hpp"
#include "platform/Notifications.hpp"
#include "platform/PlatformSettings.hpp"

namespace platform {

class DesktopNotifications final : public INotifications {
public:
    explicit DesktopNotifications(std::shared_ptr<PlatformSettings> settings);
    ~DesktopNotifications() override;

#define PLATFORM_CALL(R, N, P, A) R N P override;
#include "platform/Notifications.inc"
#undef PLATFORM_CALL

    void Tick() override {
        m_Deferred.Tick();
    }
    void Shutdown() override {
        m_Deferred.Shutdown();
    }
    // Empty when there is no data folder.
    const std::string& SchedulePath() const {
        return m_Path;
    }

private:
    void Load();
    void Save() const;
    std::shared_ptr<PlatformSettings> m_Settings;
    std::string m_Path;
    std::vector<NotificationChannel> m_Channels;
    std::map<int, LocalNotification> m_Scheduled;
    NotificationPermission m_Permission = NotificationPermission::NotAsked;
    DeferredCalls m_Deferred;
};

}  // namespace platform
