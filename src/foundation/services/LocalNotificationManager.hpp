#pragma once
// LocalNotificationManager: reminder notifications that bring players back. On creation it
// registers the game's channel, reports the notification the game was opened from, and cancels
// every pending notification; on its first frame, while the LocalNotification feature is on, it
// schedules one notification per configured title (id 200 + i, its delay ahead of now) or, once
// the player has reached the configured level, asks for permission first. The permission answer
// is saved ("Local_Notification_Authorization": 0 never asked, 1 granted, -1 refused) and a
// refusal is final. The schedule is rebuilt at every launch, so each notification fires its
// delay after the latest launch.
//
// The player's notifications switch (DataManager, "notificationActive") is honoured here too:
// while it is off nothing is scheduled and nothing is asked, and turning it off cancels what is
// pending (SetNotificationsActive). Served lists shorter than Titles schedule only the entries
// all three lists have (logged); a delay outside 0 .. kMaxDelayMinutes is skipped (logged).
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.hpp"
#include "foundation/base/SingletonMB.hpp"

namespace Pelmar::Features::LocalNotification {

class LocalNotificationManager : public SingletonMB<LocalNotificationManager> {
public:
    static constexpr std::string_view NOTIFICATION_AUTHORIZATION_KEY = "Local_Notification_Authorization";
    static constexpr std::string_view ChannelId = "channel_id";
    static constexpr std::string_view SmallIcon = "small_icon";
    static constexpr int FirstNotificationId = 200;
    static constexpr int kMaxDelayMinutes = 10 * 366 * 24 * 60;  // ten years

    static bool CanAskForNotificationAuthorization();
    static bool HasNotificationAuthorization();
    static void SetHasNotificationAuthorization(bool granted);

    // The id of the notification whose tap opened the game, as decimal text.
    std::optional<std::string> AppWasOpenFromNotification() const;
    void CancelPendingNotifications();
    void RequestAndSchedule();
    void ScheduleNotificationsFromConfig();
    void ScheduleNotification(const std::string& title, const std::string& body, std::chrono::minutes delay,
                              int id);
    void TryRequestAuthorization(std::function<void()> onAuthorizationGranted);
    // Asks only once the player's level (race number + 1) has reached the feature's first
    // appearance; schedules on a grant.
    void TryRequestAuthorization();
    // Waits for the device's answer (a frame later) and calls back with it.
    engine::Routine RequestAuthorization(std::function<void(bool)> onAnswer);

    // The settings popup's switch: saves it, then cancels everything (off) or schedules as on a
    // launch (on).
    static void SetNotificationsActive(bool on);

protected:
    void Awake() override;
    void Start() override;

private:
    static bool FeatureOn();
    engine::RoutineHandle m_Request;  // one permission request at a time
    std::optional<bool> m_Answer;     // the device's answer to it
};

}  // namespace Pelmar::Features::LocalNotification
