#include "screens/NotificationView.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

Notification* NotificationView::Add(std::shared_ptr<const NotifInfo> info) {
    engine::GameObject* original = notificationTemplate.Get();
    if (!original) {
        engine::Log::Warning("NotificationView: no notification template; \"{}\" is not shown", info->Text());
        return nullptr;
    }
    engine::GameObject& copy = GetEngine().Instantiate(*original, &GetTransform());
    copy.SetActive(true);
    auto* notification = copy.GetComponent<Notification>();
    if (!notification) {
        engine::Log::Warning("NotificationView: the notification template has no Notification");
        GetEngine().Destroy(copy);
        return nullptr;
    }
    notification->Init(std::move(info));
    notification->OnNotifDestroy.Add(this, &NotificationView::OnNotifDestroy);
    m_NotifList.emplace_back(notification);
    return notification;
}

void NotificationView::OnNotifDestroy(Notification* notification) {
    std::erase_if(m_NotifList, [notification](const engine::Ref<Notification>& n) {
        return n.IsEmpty() || n.Get() == notification;
    });
}
