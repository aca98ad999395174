#pragma once
// The colour a leaderboard row takes by how high its rank is: bands of the player count, each a
// share from 0 to 1 in ascending order; a row takes the first band that covers its share, or the
// default colour above every band.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

struct ColorWithPercentages {
    engine::Color color;
    float percentage = 0;
};

class LeaderboardColorPicker : public engine::Component {
public:
    std::vector<ColorWithPercentages> colors;
    engine::Color defaultColor;

    engine::Color Evaluate(float percentage) const;
};
