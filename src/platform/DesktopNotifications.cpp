/*
 * Keeps the game's notification channels, schedule and permission in memory and in a JSON file,
 * without showing anything. The constructor loads the file, and each accepted change rewrites it
 * whole through Save. The to_json and FromJson pairs must agree on member names, since one writes
 * what the other reads at the next start. A channel has to be registered before a notification can
 * be scheduled on it. Without a data folder m_Path stays empty, and both Load and Save do nothing.
 */
#include "platform/DesktopNotifications.hpp"

#include <algorithm>
#include <ctime>

#include "engine/core/Log.hpp"
#include "engine/data/KeepAside.hpp"
#include "engine/data/OutsideJson.hpp"
#include "platform/JsonText.hpp"

namespace platform {

namespace {
std::int64_t UnixSeconds(std::chrono::system_clock::time_point t) {
    // The cast drops the fraction towards zero, so 1.9 s becomes 1 and a saved fire time loses its
    // part of a second.
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::string UtcText(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // gmtime_r fills the caller's tm, not a shared static one. 0 seconds come out as
    // 1970-01-01T00:00:00Z, 20 characters, which fits the buffer.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string_view PermissionName(NotificationPermission p) {
    switch (p) {
        case NotificationPermission::Granted:
            return "granted";
        case NotificationPermission::Denied:
            return "denied";
        case NotificationPermission::NotAsked:
            // Leaves the switch to share the fallback below, which also covers a value outside the
            // enum.
            break;
    }
    return "not_asked";
}

// Writes to out only when the member exists and has the right kind; otherwise out keeps its value
// and the result is false. A number written as 3.0 is not an integer to the JSON library and is
// refused.
template <class T>
bool Member(const nlohmann::json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end()) return false;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
    } else {
        if (!it->is_number_integer()) return false;
    }
    out = it->get<T>();
    return true;
}
}  // namespace

void to_json(nlohmann::ordered_json& j, const NotificationChannel& c) {
    j = nlohmann::ordered_json{
        {"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}};
}

void to_json(nlohmann::ordered_json& j, const LocalNotification& n) {
    // The time is written twice: fireTimeUnix is the one FromJson reads back, while fireTime is
    // the same moment as readable text. Editing only the text in the file changes nothing.
    std::int64_t unixSeconds = UnixSeconds(n.fireTime);
    j = nlohmann::ordered_json{{"id", n.id},
                               {"channel", n.channel},
                               {"title", n.title},
                               {"text", n.text},
                               {"smallIcon", n.smallIcon},
                               {"fireTime", UtcText(unixSeconds)},
                               {"fireTimeUnix", unixSeconds}};
}

bool FromJson(const nlohmann::json& j, NotificationChannel& out) {
    if (!j.is_object()) return false;
    // All members are required. The chain stops at the first that fails, which can leave out
    // partly filled, so a caller must discard it on false.
    return Member(j, "id", out.id) && Member(j, "name", out.name) &&
           Member(j, "description", out.description) && Member(j, "importance", out.importance);
}

bool FromJson(const nlohmann::json& j, LocalNotification& out) {
    if (!j.is_object()) return false;
    std::int64_t unixSeconds = 0;
    bool ok = Member(j, "id", out.id) && Member(j, "channel", out.channel) && Member(j, "title", out.title) &&
              Member(j, "text", out.text) && Member(j, "smallIcon", out.smallIcon) &&
              Member(j, "fireTimeUnix", unixSeconds);
    // The clock counts in nanoseconds, so it holds about 292 years either side of 1970; a time
    // beyond that would overflow the conversion.
    constexpr std::int64_t kLimit =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max()).count();
    // With a nanosecond clock kLimit is 9223372036. The test has to come before the conversion
    // below. If a member was missing, unixSeconds may still be 0 and pass here, and the final
    // return of ok reports the failure.
    if (unixSeconds > kLimit || unixSeconds < -kLimit) return false;
    out.fireTime = std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds));
    return ok;
}

DesktopNotifications::DesktopNotifications(std::shared_ptr<PlatformSettings> settings)
    : m_Settings(std::move(settings)) {
    // Set before Load, which takes an empty path to mean that there is no file.
    if (!m_Settings->dataDir.empty()) m_Path = m_Settings->dataDir + "/notifications.json";
    Load();
}

DesktopNotifications::~DesktopNotifications() {
    // A queued permission answer uses this object, so it must be settled before the members go.
    m_Deferred.Shutdown();
}

void DesktopNotifications::Load() {
    if (m_Path.empty()) return;
    engine::OutsideJson file = engine::ReadOutsideJsonFile(m_Path);
    // No file is the normal state of a first start, so nothing is logged.
    if (file.status == engine::OutsideJson::Status::Missing) return;
    if (!file || !file.value.is_object()) {
        // The damaged file is put aside before the next Save writes to the same path. An empty
        // result means there is no kept copy, and the message then leaves that part out.
        const std::string kept = engine::KeepAside(m_Path);
        engine::Log::Warning("Notification schedule {} is damaged ({}); {}starting with an empty schedule",
                             m_Path, file ? "not a JSON object" : file.Describe(),
                             kept.empty() ? std::string() : "kept it as " + kept + " and ");
        return;
    }
    const nlohmann::json& j = file.value;
    std::string permission = j.value("permission", std::string("not_asked"));
    // Any text other than the two known words counts as not asked.
    m_Permission = permission == "granted"  ? NotificationPermission::Granted
                   : permission == "denied" ? NotificationPermission::Denied
                                            : NotificationPermission::NotAsked;
    if (auto it = j.find("channels"); it != j.end() && it->is_array())
        for (const auto& c : *it) {
            NotificationChannel channel;
            // A damaged entry costs only itself; the rest of the list is still loaded.
            if (FromJson(c, channel))
                m_Channels.push_back(channel);
            else
                engine::Log::Warning("Notification schedule {}: a damaged channel was dropped", m_Path);
        }
    if (auto it = j.find("scheduled"); it != j.end() && it->is_array())
        for (const auto& n : *it) {
            LocalNotification notification;
            // Stored by id, so of two entries with the same id the later one in the file wins.
            if (FromJson(n, notification))
                m_Scheduled[notification.id] = notification;
            else
                engine::Log::Warning("Notification schedule {}: a damaged notification was dropped", m_Path);
        }
    // What came due while the game was closed has been shown by now; like a phone's, it stays
    // among the game's notifications until they are cancelled.
    auto now = std::chrono::system_clock::now();
    // This only logs and removes nothing, so a notification that has come due is reported again at
    // each start while it stays in the file.
    for (const auto& [id, n] : m_Scheduled)
        if (n.fireTime <= now)
            engine::Log::Info("Notification {} \"{}\" was delivered at {}", id, n.title,
                              UtcText(UnixSeconds(n.fireTime)));
}

void DesktopNotifications::Save() const {
    if (m_Path.empty()) return;
    nlohmann::ordered_json j;
    j["permission"] = PermissionName(m_Permission);
    j["channels"] = m_Channels;
    j["scheduled"] = nlohmann::ordered_json::array();
    // Only the values are written, since each notification carries its id as a member.
    for (const auto& [id, n] : m_Scheduled) j["scheduled"].push_back(n);
    WriteTextFileAtomically(m_Path, j.dump(2) + "\n");
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        engine::Log::Error("A notification channel needs an id; \"{}\" was not registered", channel.name);
        return;
    }
    // Registering an id again replaces the old channel and moves it to the end of the list.
    // Notifications already scheduled on it stay, because they refer to it by id.
    std::erase_if(m_Channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    m_Channels.push_back(channel);
    Save();
}

void DesktopNotifications::Schedule(const LocalNotification& notification) {
    bool known = std::any_of(m_Channels.begin(), m_Channels.end(),
                             [&](const NotificationChannel& c) { return c.id == notification.channel; });
    if (!known) {
        // A phone drops a notification sent on a channel that does not exist.
        engine::Log::Error("Notification {} is on channel \"{}\", which is not registered; not scheduled",
                           notification.id, notification.channel);
        return;
    }
    // A notification with an id already in use replaces the earlier one. The fire time is not
    // checked, so one in the past is accepted too.
    m_Scheduled[notification.id] = notification;
    Save();
}

void DesktopNotifications::CancelAll() {
    // Channels and the permission are left as they are.
    m_Scheduled.clear();
    Save();
}

std::optional<int> DesktopNotifications::OpenedFromNotification() {
    return m_Settings->notifications.openedFromNotification;
}

NotificationPermission DesktopNotifications::Permission() {
    return m_Permission;
}

void DesktopNotifications::RequestPermission(PermissionAnswer answer) {
    // The answer is settled now, but Permission() keeps its old value until the callback below
    // runs on a later frame.
    bool granted = m_Settings->notifications.permissionGranted;
    m_Deferred.Add(
        1,
        [this, answer, granted] {
            // Stored and saved before the callback, so code run by answer already sees the new
            // permission.
            m_Permission = granted ? NotificationPermission::Granted : NotificationPermission::Denied;
            Save();
            if (answer) answer(granted);
        },
        [answer] {
            // At shutdown the caller hears false, but m_Permission is neither changed nor saved:
            // the next start does not take it for a refusal.
            if (answer) answer(false);
        });
}

// Returns copies, so a caller may schedule or cancel while going through the list. Notifications
// already due are included until CancelAll clears them.
std::vector<LocalNotification> DesktopNotifications::Scheduled() {
    std::vector<LocalNotification> out;
    for (const auto& [id, n] : m_Scheduled) out.push_back(n);
    return out;
}

std::vector<NotificationChannel> DesktopNotifications::Channels() {
    return m_Channels;
}

}  // namespace platform
