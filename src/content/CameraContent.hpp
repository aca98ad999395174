#pragma once
// The race camera as the scene holds it: a rig object ("CameraRig") carrying the
// CameraController, with the child "cam" at the play pose behind and above the rider that
// carries the main camera, the speed lines and the underwater tint (hidden until the player is
// in the finish pool), and the menu showcase that poses that camera
// between races. The race flow hands the controller the player's
// racer and path follower when it spawns the player; until then the rig stays where it is.
#include "engine/core/Engine.hpp"
#include "engine/math/Math.hpp"

class CameraController;

namespace content {

// Camera settings of the rig; the far plane sees the whole of a long track.
inline constexpr float kRaceCameraFieldOfView = 75;
inline constexpr float kRaceCameraNear = 0.1f;
inline constexpr float kRaceCameraFar = 600;

// The underwater tint's pane: just past the near plane, so nothing in the scene comes between.
inline constexpr float kWaterOverlayDistance = 0.15f;
inline constexpr engine::Color kWaterOverlayColor{0.1f, 0.45f, 0.8f, 0.4f};

CameraController& CreateRaceCamera(engine::Engine& engine);

}  // namespace content
