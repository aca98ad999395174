#pragma once
// The one rule the engine uses wherever any vector at right angles will do (a mesh frame with no
// usable up, a spline's last-resort up, the axis of a half turn between opposite directions).
#include "engine/math/Math.hpp"

namespace engine::Vector3f {

// A unit vector at right angles to n (any length but zero): n x right, or n x up when n lies
// within about 25 degrees of the x axis. Straight up gives -z and straight down +z.
Vec3 AnyPerpendicular(Vec3 n);

}  // namespace engine::Vector3f
