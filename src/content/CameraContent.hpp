#pragma once
// The race camera as the scene holds it: a rig object ("CameraRig") carrying the
// CameraController, with the child "cam" at the play pose behind and above the rider that
// carries the main camera and the speed lines, and the menu showcase that poses that camera
// between races. The race flow hands the controller the player's
// racer and path follower when it spawns the player; until then the rig stays where it is.
#include "engine/core/Engine.hpp"

class CameraController;

namespace content {

// Camera settings of the rig; the far plane sees the whole of a long track.
inline constexpr float kRaceCameraFieldOfView = 75;
inline constexpr float kRaceCameraNear = 0.1f;
inline constexpr float kRaceCameraFar = 600;

CameraController& CreateRaceCamera(engine::Engine& engine);

}  // namespace content
