#pragma once
// The holder of the in-race notifications: it lifts every message by pushPosition, shows it on one
// of its rows, and keeps the list of the live ones (a notification leaves the list as it goes).
// The rows are kRows copies of its notification template under itself, made when it starts (or
// at its first message) and reused: a message takes a free row, or the oldest live one when all
// are showing, so the notices of a race ask nothing of the heap. Reached through
// InGameNotificationManager.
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

    // More than a race shows at once (a landing's bonus with its perfect landing and a knockout).
    static constexpr int kRows = 6;

    template <class T>
    Notification* NewNotif(const T& info) {
        static_assert(std::is_base_of_v<NotifInfo, T>, "a notification shows a NotifInfo");
        return Add(info);
    }
    void OnNotifDestroy(Notification* notification);

    const std::vector<engine::Ref<Notification>>& Notifications() const { return m_NotifList; }

protected:
    void Start() override;

private:
    Notification* Add(const NotifInfo& info);
    void MakeRows();
    std::vector<engine::Ref<Notification>> m_Rows;
    std::vector<engine::Ref<Notification>> m_NotifList;  // oldest first
};
