#include "screens/LeaderboardColorPicker.hpp"

engine::Color LeaderboardColorPicker::Evaluate(float percentage) const {
    // The first match wins, so bands out of ascending order would hide narrower ones.
    for (const ColorWithPercentages& band : colors)
        if (band.percentage >= percentage) return band.color;
    return defaultColor;
}
