#pragma once
// The main camera for billboards and world-space labels, and the projection of a 3D point onto
// the canvas those labels sit on.
#include "engine/core/Transform.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Camera.hpp"

namespace engine {
class Engine;
}

class CameraUtils {
public:
    // The engine's main camera; false (and null) when there is none.
    static bool TryGetMainCamera(engine::Camera*& camera);
    // The main camera's transform; false (and null) when there is no main camera.
    static bool TryGetMainCameraTransform(engine::Transform*& transform);
    // Where a world point shows on a screen of `screen` pixels (origin bottom left), through the
    // main camera; false when there is no main camera or the point lies behind it.
    static bool TryWorldToScreen(engine::Vec3 world, engine::Vec2 screen, engine::Vec2& point);
};
