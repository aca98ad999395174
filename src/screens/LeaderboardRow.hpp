#pragma once
// One row of a leaderboard: the racer's rank, picture, flag, name and points, the image that takes
// the colour of the rank's band, and a marker (bots' rows) or the points just added (the player's
// row). The row keeps the rank it shows as a number, so a climb reads the player's new rank from
// the row itself and never parses it back out of the label. Its home is where the board lays it
// out before a climb scrolls it.
#include <string>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class LeaderboardRow : public engine::Component {
public:
    engine::Ref<engine::Image> tint;  // takes the colour of the rank's band
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> rankText;
    engine::Ref<engine::Image> flag;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> pointsText;
    engine::Ref<engine::GameObject> marker;     // bots' rows: hidden on every row laid out
    engine::Ref<engine::Text> addedPointsText;  // the player's row: the points just added
    engine::Ref<engine::Text> nicknameText;     // the older board's player row: the nickname
    engine::Vec2 home{0, 0};                    // the anchored position the board lays it out at

    int Rank() const { return m_Rank; }
    void SetRank(int rank);
    // Shows `points` as the game writes a points value: whole numbers without decimals, "0" below 0.
    void SetPoints(double points);
    static std::string PointsText(double points);

    engine::RectTransform& Rect() { return static_cast<engine::RectTransform&>(GetTransform()); }
    float Y() const;
    void SetY(float y);
    float Height() const;

    std::string DumpState() const override;

private:
    int m_Rank = 0;
};
