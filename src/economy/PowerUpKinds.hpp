#pragma once
// The three numberings of the same power-ups, kept in one place: the in-race kind the hub's
// choice table names (PowerUpEnum), the upgrade kind the widgets and their saved levels are keyed
// by (PowerUpType), and the icon index of the roulette display (RouletteIndex). The values are
// part of the settings data and the save format, so they never change.
#include <string_view>

// The in-race power-up kinds of the hub's choice table.
enum class PowerUpEnum : int {
    None = 0,
    Freeze = 1,
    Shield = 2,
    RubberDuck = 3,
    Electric = 4,
    Whirlpool = 5
};

// The upgrade kinds; each widget stands for one and saves its level under "PowerUp" + the name.
enum class PowerUpType : int { Freezer = 0, LifeBuoy = 1, RubberDuck = 2, Electric = 3, Giant = 4 };

// "Freezer", "LifeBuoy", "RubberDuck", "Electric", "Giant"; empty for a value outside the list.
std::string_view PowerUpTypeName(PowerUpType type);

// The roulette's icon of each live power-up: freeze, rubber duck, electric, giant, whirlpool.
namespace RouletteIndex {
inline constexpr int Freeze = 0, RubberDuck = 1, Electric = 2, Giant = 3, Whirlpool = 4;
inline constexpr int Count = 5;
}  // namespace RouletteIndex
