#pragma once
// When the power-up upgrades open to the player: the build has them, and the next race number
// (saved RaceNum + 1) has reached the served PowerUpV2.FirstTimeAppearance (4 by default, so
// from RaceNum 3 on). The item boxes of a race and the power-ups tab's lock read the same rule.
namespace PowerUpUpgrades {

// The build switch: always on in this game.
constexpr bool IsAvailable() {
    return true;
}
bool IsActive();
inline bool IsEnabled() {
    return IsAvailable() && IsActive();
}

}  // namespace PowerUpUpgrades
