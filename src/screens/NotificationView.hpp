#pragma once
// The holder of the in-race notifications: it copies its notification template under itself for
// every message, lifts the message by pushPosition, and keeps the list of the live ones (a
// notification leaves the list as it goes). Reached through InGameNotificationManager.
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "screens/Notification.hpp"

class NotificationView : public engine::Component {
public:
    engine::Ref<engine::GameObject> notificationTemplate;
    float pushPosition = 0;

    template <class T>
    Notification* NewNotif(T info) {
        static_assert(std::is_base_of_v<NotifInfo, T>, "a notification shows a NotifInfo");
        info.SetHeight(info.Height() + pushPosition);
        return Add(std::make_shared<T>(std::move(info)));
    }
    void OnNotifDestroy(Notification* notification);

    const std::vector<engine::Ref<Notification>>& Notifications() const { return m_NotifList; }

private:
    Notification* Add(std::shared_ptr<const NotifInfo> info);
    std::vector<engine::Ref<Notification>> m_NotifList;
};
