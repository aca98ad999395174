#pragma once
// Local notifications: channels, a schedule of notifications with explicit ids and fire times,
// cancel all, the notification that opened the game, and the permission to post them.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Service.hpp"

namespace platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 0 none ... 4 high
};

struct LocalNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::chrono::system_clock::time_point fireTime;
};

enum class NotificationPermission { NotAsked, Granted, Denied };

using PermissionAnswer = std::function<void(bool granted)>;

// The forms kept in the schedule file; the fire time as Unix seconds and, for people, UTC text.
void to_json(nlohmann::ordered_json& j, const NotificationChannel& c);
void to_json(nlohmann::ordered_json& j, const LocalNotification& n);
// False when a member is missing or of the wrong type.
bool FromJson(const nlohmann::json& j, NotificationChannel& out);
bool FromJson(const nlohmann::json& j, LocalNotification& out);

class INotifications : public Service {
public:
#define PLATFORM_CALL(R, N, P, A) virtual R N P = 0;
#include "platform/Notifications.inc"
#undef PLATFORM_CALL
};

}  // namespace platform
