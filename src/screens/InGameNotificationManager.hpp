#pragma once
// The one way the race's code reaches the in-race notification holder. It also shows the race's
// coin bonuses (landings, kicks, perfect landings) that the score manager announces: it follows
// the score manager of the race that is getting ready, since the race scene comes and goes
// independently of the interface.
#include <string>

#include "engine/core/Event.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "screens/NotificationView.hpp"

class ScoreManager;

class InGameNotificationManager : public SingletonMB<InGameNotificationManager> {
public:
    engine::Ref<NotificationView> notificationView;
    NotificationView* GetNotificationView() const { return notificationView.Get(); }

    // A coin notification: the text followed by the amount, with the coin icon.
    void PostCoins(int coins, const std::string& text, float height);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FollowScoreManager();
    engine::Ref<ScoreManager> m_Score;
    engine::EventToken m_Notices = 0;
    NotifInfoCoin m_Post{0};  // rewritten for every bonus, so its text keeps its room
};
