/*
 * Shows messages on a pool of rows cloned from one template. Add finds a row that is not showing,
 * or hides the oldest live one to free it, then activates and initialises it and puts it at the
 * back of m_NotifList. A row raises its OnNotifDestroy event when it hides, and the handler here
 * takes it off that list, so the list stays ordered from oldest to newest.
 */
#include "screens/NotificationView.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

void NotificationView::Start() {
    MakeRows();
}

void NotificationView::MakeRows() {
    // Start and Add both call this; once rows exist it does nothing.
    if (!m_Rows.empty()) return;
    engine::GameObject* original = notificationTemplate.Get();
    if (!original || !original->GetComponent<Notification>()) return;
    m_Rows.reserve(kRows);
    m_NotifList.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        engine::GameObject& copy = GetEngine().Instantiate(*original, &GetTransform());
        copy.SetActive(false);
        auto* row = copy.GetComponent<Notification>();
        row->MakeReusable();
        row->OnNotifDestroy.Add(this, &NotificationView::OnNotifDestroy);
        m_Rows.emplace_back(row);
    }
}

Notification* NotificationView::Add(const NotifInfo& info) {
    engine::GameObject* original = notificationTemplate.Get();
    if (!original) {
        engine::Log::Warning("NotificationView: no notification template; \"{}\" is not shown", info.Text());
        return nullptr;
    }
    if (!original->GetComponent<Notification>()) {
        engine::Log::Warning("NotificationView: the notification template has no Notification");
        return nullptr;
    }
    MakeRows();
    Notification* row = nullptr;
    for (const auto& r : m_Rows)
        if (Notification* n = r.Get(); n && !n->Shown()) {
            row = n;
            break;
        }
    if (!row && !m_NotifList.empty()) {
        row = m_NotifList.front().Get();
        // Hide erases this row's entry from m_NotifList through OnNotifDestroy, so the row is read
        // out first and joins again at the back below.
        if (row) row->Hide();
    }
    if (!row) return nullptr;
    // The newest message draws over the older ones.
    row->GetTransform().SetAsLastSibling();
    row->GetGameObject().SetActive(true);
    row->Init(info, pushPosition);
    m_NotifList.emplace_back(row);
    return row;
}

void NotificationView::OnNotifDestroy(Notification* notification) {
    std::erase_if(m_NotifList, [notification](const engine::Ref<Notification>& n) {
        return n.IsEmpty() || n.Get() == notification;
    });
}
