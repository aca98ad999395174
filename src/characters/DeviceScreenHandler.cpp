/*
 * Makes its two cuts in Awake, leaving both settings alone when the platform offers no application
 * service; the static setters each rewrite one edge of a rectangle.
 */
#include "characters/DeviceScreenHandler.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "platform/PlatformSystem.hpp"

void DeviceScreenHandler::Awake() {
    platform::Platform& services = platform::PlatformSystem::Of(GetEngine());
    if (!services.application) return;
    // Level 24 itself returns here, 23 goes on.
    if (services.application->ApiLevel() >= LowestFullApiLevel) return;
    if (engine::Camera* main = engine::Camera::Main(GetEngine())) main->SetFarClipPlane(OldDeviceFarClip);
    services.application->SetQualityLevel(0);
}

void DeviceScreenHandler::SetLeft(engine::RectTransform& rect, float amount) {
    rect.SetOffsetMin({amount, rect.OffsetMin().y});
}
void DeviceScreenHandler::SetRight(engine::RectTransform& rect, float amount) {
    // Right and top negate the amount: 20 is stored as -20.
    rect.SetOffsetMax({-amount, rect.OffsetMax().y});
}
void DeviceScreenHandler::SetTop(engine::RectTransform& rect, float amount) {
    rect.SetOffsetMax({rect.OffsetMax().x, -amount});
}
void DeviceScreenHandler::SetBottom(engine::RectTransform& rect, float amount) {
    rect.SetOffsetMin({rect.OffsetMin().x, amount});
}
