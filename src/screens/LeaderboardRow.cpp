/*
 * Writes a leaderboard row's rank, points and vertical position into its canvas parts. An unset
 * label is skipped, but SetRank stores the number even then, so Rank() does not depend on the
 * label.
 */
#include "screens/LeaderboardRow.hpp"

#include <cmath>
#include <cstdio>

void LeaderboardRow::SetRank(int rank) {
    m_Rank = rank;
    if (engine::Text* text = rankText.Get()) text->SetText("#" + std::to_string(rank));
}

std::string LeaderboardRow::PointsText(double points) {
    if (!(points >= 0)) return "0";  // below zero, and a value that is not a number
    char buf[32];
    // Whole values below 1e15 print in full, 1500 as "1500", and 2.5 takes the other branch and
    // stays "2.5". From 1e15 up, %.15g switches to an exponent ("1e+15"), which keeps huge values
    // inside the 32 bytes.
    if (points < 1e15 && std::floor(points) == points)
        std::snprintf(buf, sizeof buf, "%.0f", points);
    else
        std::snprintf(buf, sizeof buf, "%.15g", points);
    return buf;
}

void LeaderboardRow::SetPoints(double points) {
    if (engine::Text* text = pointsText.Get()) text->SetText(PointsText(points));
}

float LeaderboardRow::Y() const {
    return static_cast<const engine::RectTransform&>(GetTransform()).AnchoredPosition().y;
}

void LeaderboardRow::SetY(float y) {
    engine::Vec2 p = Rect().AnchoredPosition();
    p.y = y;
    Rect().SetAnchoredPosition(p);
}

float LeaderboardRow::Height() const {
    return static_cast<const engine::RectTransform&>(GetTransform()).Rect().height;
}

std::string LeaderboardRow::DumpState() const {
    std::string s = "rank=" + std::to_string(m_Rank);
    if (const engine::Text* text = nameText.Get()) s += " name=" + text->GetText();
    if (const engine::Text* text = pointsText.Get()) s += " points=" + text->GetText();
    return s;
}
