#pragma once
// Single angles of a rotation's read-back, for code that reads one or two of them in every step
// (a racer's roll and its heading): ToEuler(q)'s own x and y, or its z, bit for bit, without the
// trigonometry of the angles left unread.
#include "engine/math/Math.hpp"

namespace engine::Quaternions {
Vec2 ToEulerXY(Quat q);
float ToEulerZ(Quat q);
}  // namespace engine::Quaternions
