/*
 * Looks up the engine's main camera anew on each call and reads its transform or projects points
 * through it.
 */
#include "characters/CameraUtils.hpp"

#include <cmath>

bool CameraUtils::TryGetMainCamera(engine::Camera*& camera) {
    camera = engine::Camera::Main();
    return camera != nullptr;
}

bool CameraUtils::TryGetMainCameraTransform(engine::Transform*& transform) {
    engine::Camera* camera = engine::Camera::Main();
    transform = camera ? &camera->GetTransform() : nullptr;
    return transform != nullptr;
}

bool CameraUtils::TryWorldToScreen(engine::Vec3 world, engine::Vec2 screen, engine::Vec2& point) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Vec3 p = camera->WorldToScreenPoint(world, screen);
    // Written as a negated test so that a NaN depth fails too; on false, `point` keeps its old
    // value.
    if (!(p.z > 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    point = engine::Vec2{p.x, p.y};
    return true;
}
