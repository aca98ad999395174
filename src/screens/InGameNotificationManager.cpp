/*
 * Turns the score manager's coin notices into in-race notifications. Awake and each ready-to-race
 * event run FollowScoreManager, which keeps one subscription on the current manager; a notice then
 * goes through PostCoins to the view.
 */
#include "screens/InGameNotificationManager.hpp"

#include "foundation/base/EventBus.hpp"
#include "flow/ScoreManager.hpp"

void InGameNotificationManager::Awake() {
    SingletonMB<InGameNotificationManager>::Awake();
    // A duplicate object must not subscribe, or a bonus would be posted twice; OnDestroy makes the
    // same check.
    if (!IsTheInstance()) return;
    EventBus::OnReadyToRace().Add(this, &InGameNotificationManager::FollowScoreManager);
    FollowScoreManager();
}

void InGameNotificationManager::OnDestroy() {
    if (!IsTheInstance()) return;
    EventBus::OnReadyToRace().Remove(this, &InGameNotificationManager::FollowScoreManager);
    if (ScoreManager* score = m_Score.Get(); score && m_Notices) score->OnCoinNotice.Remove(m_Notices);
}

void InGameNotificationManager::FollowScoreManager() {
    ScoreManager* score = ScoreManager::Instance();
    // The event can name the manager already followed, and returning here avoids a second
    // subscription to it.
    if (!score || score == m_Score.Get()) return;
    if (ScoreManager* old = m_Score.Get(); old && m_Notices) old->OnCoinNotice.Remove(m_Notices);
    m_Score = score;
    m_Notices = score->OnCoinNotice.Add(
        [this](int coins, const std::string& text, float height) { PostCoins(coins, text, height); });
}

void InGameNotificationManager::PostCoins(int coins, const std::string& text, float height) {
    NotificationView* view = notificationView.Get();
    if (!view) return;
    const NotifInfoCoin fresh(coins);  // the size the current settings give a new notice
    // The kept notice still holds the last bonus's values, so its fields are set again each time.
    m_Post.m_NbCoin = coins;
    m_Post.SetText(text)
        .SetIconID(NotifInfo::kCoinIcon)
        .SetHeight(height)
        .SetSide(fresh.Side())
        .SetIsBig(fresh.IsBig)
        .SetIsLong(false);
    view->NewNotif(m_Post);
}
