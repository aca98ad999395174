/*
 * Combines the primary pointer and the held keys into one flight vector. GetCurrentInput turns the
 * finger's offset from startInput into inches, maps its length through Strength, adds the keys and
 * caps the result. startInput persists between calls, so each reading depends on the earlier ones.
 */
#include "race/input/PlayerInput.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "race/input/PrimaryPointer.hpp"

float PlayerInput::ScreenDpi() const {
    float dpi = GetEngine().GetInput().Dpi();
    return std::isfinite(dpi) && dpi > 0 ? dpi : FallbackDpi;
}

// Linear between the radii and clamped outside them: with 0.1 and 0.3, an offset of 0.2 inches
// gives 0.5.
float PlayerInput::Strength(float inches, float minRadius, float maxRadius) {
    float span = maxRadius - minRadius;
    // The negated comparison also catches a span that is not a number.
    if (!(std::abs(span) > 1e-6f)) return inches > minRadius ? 1.0f : 0.0f;
    float s = (inches - minRadius) / span;
    return std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 0.0f;
}

engine::Vec3 PlayerInput::GetCurrentInput() {
    engine::Vec3 result{0, 0, 0};
    const PointerFrame& pointer = PrimaryPointer::Of(GetEngine()).Read();
    const engine::Vec3 finger{pointer.position.x, pointer.position.y, 0};
    if (pointer.pressed) startInput = finger;
    if (pointer.held) {
        const float dpi = ScreenDpi();
        const engine::Vec3 offset = (finger - startInput) / dpi;
        const float b = glm::length(offset);
        if (b > 0) {
            const float strength = Strength(b, inputSettings.minRadius, inputSettings.maxRadius);
            engine::Vec2 direction{0, 0};
            if (b > 0.00001f) direction = engine::Vec2{offset.x / b, offset.y / b};
            result = engine::Vec3{strength * direction.x, 0, strength * direction.y};
            if (b > inputSettings.followRadius) {
                const engine::Vec3 pixels = finger - startInput;
                const float len = glm::length(pixels);
                const engine::Vec3 unit = len > 0.00001f ? pixels / len : engine::Vec3{0, 0, 0};
                // The centre is put exactly followRadius behind the finger, 64 pixels for 0.4
                // inches at 160 dpi, so turning back takes effect without first undoing the
                // overrun.
                startInput = finger - inputSettings.followRadius * dpi * unit;
            }
        }
    }
    const engine::Input& input = GetEngine().GetInput();
    if (input.GetKey("a") || input.GetKey("left")) result += engine::Vec3{-1, 0, 0};
    if (input.GetKey("d") || input.GetKey("right")) result += engine::Vec3{1, 0, 0};
    if (input.GetKey("w") || input.GetKey("up")) result += engine::Vec3{0, 0, 1};
    if (input.GetKey("s") || input.GetKey("down")) result += engine::Vec3{0, 0, -1};
    // W and D together give (1, 0, 1), which is scaled to about 0.71 on each axis; shorter vectors
    // keep their partial strength.
    const float sq = glm::dot(result, result);
    if (sq > 1) {
        const float len = std::sqrt(sq);
        result = len > 0.00001f ? result / len : engine::Vec3{0, 0, 0};
    }
    return result;
}
