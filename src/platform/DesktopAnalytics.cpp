// Analytics of the desktop game services: each report becomes one journal entry (and one line of
// the analytics file); a game-started report also counts a game played.
#include "platform/DesktopGameServices.hpp"

#include "platform/JsonText.hpp"

namespace platform {

void DesktopGameServices::ReportGameStarted(std::string_view level, const Properties& properties) {
    // The new total is kept in the member and written to the counters at every start, before the
    // report is appended.
    m_GamesPlayed = SaturatingIncrement(m_GamesPlayed);
    m_Counters->SetInt(kGamesPlayedKey, m_GamesPlayed);
    // An ordered_json keeps keys in the order they are assigned, so the order of these lines is
    // the order of the keys in the report.
    nlohmann::ordered_json m;
    m["level"] = level;
    m["properties"] = PropertiesJson(properties);
    m_Analytics.Append("game_started", m_Frame, m);
}

// Leaves the games-played counter alone: a game counts when it starts, so one that is abandoned is
// counted too.
void DesktopGameServices::ReportGameFinished(bool levelComplete, float score, std::string_view level,
                                             const Properties& properties) {
    nlohmann::ordered_json m;
    m["levelComplete"] = levelComplete;
    m["score"] = FloatJson(score);
    m["level"] = level;
    m["properties"] = PropertiesJson(properties);
    m_Analytics.Append("game_finished", m_Frame, m);
}

void DesktopGameServices::ReportItemTransaction(const ItemTransaction& transaction) {
    // The record's own JSON conversion decides the keys, so a change there changes the report
    // without any edit here. The same goes for custom events.
    m_Analytics.Append("item_transaction", m_Frame, nlohmann::ordered_json(transaction));
}

void DesktopGameServices::ReportCustomEvent(const CustomEvent& event) {
    m_Analytics.Append("custom", m_Frame, nlohmann::ordered_json(event));
}

void DesktopGameServices::ReportRewardedButtonShown(std::string_view placement) {
    nlohmann::ordered_json m;
    m["placement"] = placement;
    m_Analytics.Append("rewarded_button_shown", m_Frame, m);
}

AnalyticsJournal DesktopGameServices::Journal() {
    return m_Analytics.Entries();
}

}  // namespace platform
