#pragma once
// Physics layers that keep the bots' proximity sensors and the racers' riding cheap: racers'
// bodies, sensor volumes and obstacle volumes (obstacles and jet streams) each have a layer, and
// the sensor layer meets only racers and obstacles. A racer's body is on `Racer` while the tube
// carries it and on `RacerInAir` otherwise (TrackSpace switches it): the tube volumes have a layer
// of their own, which a carried racer does not meet in the physics world (TrackSpace finds them
// along the track instead, as it finds the obstacles their placers hand it), and the tube walls one that no racer meets (a racer's sphere is a
// trigger, and the walls are for its rays). The pickups riding their own followers (item boxes,
// booster pads, the race gem) are on `Pickup` while TrackSpace places them, which a carried racer
// does not meet in the physics world either, and on the default layer otherwise. Everything else
// (the pool) stays on the default layer. Sensors meet neither. A bot's sensor volumes are on
// `SensorOnTrack` while the tube carries the bot: TrackSpace finds the carried racers and the
// placed obstacles they meet, and in the physics world they meet only racers in the air.
namespace racer_layers {

inline constexpr int Default = 0;
inline constexpr int Racer = 8;
inline constexpr int Sensor = 9;
inline constexpr int Obstacle = 10;
inline constexpr int RacerInAir = 11;
inline constexpr int TubeVolume = 12;
inline constexpr int TubeWall = 13;
inline constexpr int Pickup = 14;
inline constexpr int SensorOnTrack = 15;

}  // namespace racer_layers
