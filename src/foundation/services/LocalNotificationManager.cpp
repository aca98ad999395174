/*
 * Asks for permission to notify and schedules the notifications listed in the feature's
 * configuration. Awake registers the channel, reports a launch from a notification and clears the
 * old schedule; Start then schedules anew if permission is saved, or tries to ask for it. A
 * granted answer leads back to scheduling through a callback. The saved authorization number
 * steers all this: 1 is granted, -1 refused and 0 not yet answered. SetNotificationsActive takes
 * the same path when the player changes the setting.
 */
#include "foundation/services/LocalNotificationManager.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SavedNumbers.hpp"

namespace Pelmar::Features::LocalNotification {

namespace {

// Permission and click events go out bare: no properties, type or provider list.
void SendEvent(std::string name) {
    platform::CustomEvent e;
    e.name = std::move(name);
    if (platform::IGameServices* services = foundation::CurrentGameServices()) services->ReportCustomEvent(e);
}

// A missing key reads 0, which leaves the question open.
int AuthorizationKey() {
    return SavedNumbers::ReadInt(LocalNotificationManager::NOTIFICATION_AUTHORIZATION_KEY, 0,
                                 SaveKeys::LocalNotificationAuthorization.range);
}

// Null when there are no features or no notification settings, so callers test it before use.
const LocalNotificationConfig* Config() {
    FeatureConfiguration* features = FeatureManager::Configuration();
    return features ? features->LocalNotification.Config() : nullptr;
}

}  // namespace

bool LocalNotificationManager::FeatureOn() {
    FeatureConfiguration* features = FeatureManager::Configuration();
    return features && static_cast<bool>(features->LocalNotification);
}

// Also true once permission is granted; TryRequestAuthorization rules out that case itself.
bool LocalNotificationManager::CanAskForNotificationAuthorization() {
    return AuthorizationKey() != -1;
}

bool LocalNotificationManager::HasNotificationAuthorization() {
    return AuthorizationKey() == 1;
}

// Writes without a flush; the permission routine flushes after its event is sent.
void LocalNotificationManager::SetHasNotificationAuthorization(bool granted) {
    foundation::PrefsStore().SetInt(NOTIFICATION_AUTHORIZATION_KEY, granted ? 1 : -1);
}

std::optional<std::string> LocalNotificationManager::AppWasOpenFromNotification() const {
    platform::INotifications* n = foundation::CurrentNotifications();
    std::optional<int> id = n ? n->OpenedFromNotification() : std::nullopt;
    if (!id) return std::nullopt;
    return std::to_string(*id);
}

void LocalNotificationManager::CancelPendingNotifications() {
    if (platform::INotifications* n = foundation::CurrentNotifications()) n->CancelAll();
}

void LocalNotificationManager::Awake() {
    SingletonMB::Awake();
    // The channel is registered before Start can schedule anything, since each notification names
    // it by ChannelId.
    if (platform::INotifications* n = foundation::CurrentNotifications()) {
        platform::NotificationChannel channel;
        channel.id = ChannelId;
        channel.name = "Default Channel";
        channel.description = "Generic notifications";
        channel.importance = 4;
        n->RegisterChannel(channel);
    }
    // The id becomes part of the event name: notification 7 reports "local_notification_click7".
    if (auto opened = AppWasOpenFromNotification()) SendEvent("local_notification_click" + *opened);
    // Every launch clears the schedule; the first frame rebuilds it.
    CancelPendingNotifications();
}

void LocalNotificationManager::Start() {
    if (FeatureOn() && DataManager::IsNotificationActive()) RequestAndSchedule();
}

void LocalNotificationManager::RequestAndSchedule() {
    if (HasNotificationAuthorization())
        ScheduleNotificationsFromConfig();
    else
        TryRequestAuthorization();
}

// The first request waits for the configured race: with FirstTimeAppearance 3, a saved race number
// of 2 is enough. Without a configuration the question is not asked.
void LocalNotificationManager::TryRequestAuthorization() {
    const LocalNotificationConfig* config = Config();
    if (!config) return;
    if (DataManager::GetRaceSettings().RaceNum + 1 >= config->FirstTimeAppearance)
        TryRequestAuthorization([this] { ScheduleNotificationsFromConfig(); });
}

void LocalNotificationManager::TryRequestAuthorization(std::function<void()> onAuthorizationGranted) {
    int key = AuthorizationKey();
    // An answer already saved, either way, or a request still waiting makes this call do nothing;
    // its callback is then dropped without being run.
    if (key == -1 || key == 1 || m_Request.IsRunning()) return;
    m_Request = StartRoutine(RequestAuthorization([granted = std::move(onAuthorizationGranted)](bool ok) {
        // The answer is stored before the callback runs, so code reached from there already reads
        // the new authorization.
        SetHasNotificationAuthorization(ok);
        if (ok) {
            if (granted) granted();
            SendEvent("local_notification_permission_accepted");
        } else {
            // A refusal is final: the game never asks again.
            SendEvent("local_notification_permission_denied");
        }
        foundation::PrefsStore().Flush();
    }));
    SendEvent("local_notification_permission_request");
}

engine::Routine LocalNotificationManager::RequestAuthorization(std::function<void(bool)> onAnswer) {
    // Clears the answer of an earlier request, which would otherwise end the wait at once.
    m_Answer.reset();
    if (platform::INotifications* n = foundation::CurrentNotifications()) {
        // The answer may come after this manager is gone.
        engine::Ref<LocalNotificationManager> self(this);
        // The platform's callback only stores the answer; the routine below picks it up and runs
        // onAnswer, so the game's work stays out of that callback.
        n->RequestPermission([self](bool granted) {
            if (LocalNotificationManager* m = self.Get()) m->m_Answer = granted;
        });
    } else {
        m_Answer = true;  // nothing to ask: this platform needs no runtime permission
    }
    co_await engine::WaitUntil{[this] { return m_Answer.has_value(); }};
    if (onAnswer) onAnswer(*m_Answer);
}

void LocalNotificationManager::ScheduleNotificationsFromConfig() {
    const LocalNotificationConfig* config = Config();
    if (!config) return;
    const auto& titles = config->Titles;
    const auto& bodies = config->Bodies;
    const auto& delays = config->DelaysInMinutes;
    // The shortest list sets the count: 3 titles, 3 bodies and 2 delays schedule 2. Surplus bodies
    // or delays are ignored without a warning, as only missing partners for a title are reported.
    std::size_t count = std::min({titles.size(), bodies.size(), delays.size()});
    if (count < titles.size())
        engine::Log::Warning(
            "LocalNotificationConfig has {} titles but {} bodies and {} delays; scheduling the first {}",
            titles.size(), bodies.size(), delays.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        // The id follows the position in the list, so skipping a bad delay leaves a gap and later
        // notifications keep their ids.
        int id = FirstNotificationId + static_cast<int>(i);
        if (delays[i] < 0 || delays[i] > kMaxDelayMinutes) {
            engine::Log::Warning("Notification {} has a delay of {} minutes, outside 0 .. {}; not scheduled",
                                 id, delays[i], kMaxDelayMinutes);
            continue;
        }
        ScheduleNotification(titles[i], bodies[i], std::chrono::minutes(delays[i]), id);
    }
}

// Checks the feature and the player's setting again, so a direct call or a late permission answer
// schedules nothing once either is off.
void LocalNotificationManager::ScheduleNotification(const std::string& title, const std::string& body,
                                                    std::chrono::minutes delay, int id) {
    if (!FeatureOn() || !DataManager::IsNotificationActive()) return;
    platform::INotifications* n = foundation::CurrentNotifications();
    if (!n) return;
    platform::LocalNotification notification;
    notification.id = id;
    notification.channel = ChannelId;
    notification.title = title;
    notification.text = body;
    notification.smallIcon = SmallIcon;
    // Uses the wall clock because the notification is due at a real time, whether or not the game
    // is still running.
    notification.fireTime = std::chrono::system_clock::now() + delay;
    n->Schedule(notification);
}

// The setting is saved first because ScheduleNotification reads it back; in the other order,
// switching on would schedule nothing. With no manager only the setting changes, and Start acts on
// it later.
void LocalNotificationManager::SetNotificationsActive(bool on) {
    DataManager::SetNotification(on);
    LocalNotificationManager* manager = Instance();
    if (!manager) return;
    if (!on)
        manager->CancelPendingNotifications();
    else if (FeatureOn())
        manager->RequestAndSchedule();
}

}  // namespace Pelmar::Features::LocalNotification
