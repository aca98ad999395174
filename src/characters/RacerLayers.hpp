#pragma once
// Physics layers that keep the bots' proximity sensors cheap: racers' bodies, sensor volumes and
// obstacle volumes (obstacles and jet streams) each have a layer, and the sensor layer meets only
// the other two. Everything else (tube walls, tube volumes, pickups) stays on the default layer,
// which sensors never touch.
namespace racer_layers {

inline constexpr int Default = 0;
inline constexpr int Racer = 8;
inline constexpr int Sensor = 9;
inline constexpr int Obstacle = 10;

}  // namespace racer_layers
