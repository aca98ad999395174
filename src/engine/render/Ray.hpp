#pragma once
// A half line from an origin along a unit direction, as cameras hand out for picking.
#include "engine/math/Math.hpp"

namespace engine {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
