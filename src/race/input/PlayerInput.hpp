#pragma once
// A virtual joystick under the player's finger, plus the arrow and WASD keys: the alternative
// flight control of the player's controller and the race camera.
//
// The joystick's centre is where the press began; the offset from it, in inches, deflects the
// stick from nothing at minRadius to full at maxRadius, and a finger that runs further than
// followRadius drags the centre along behind it. Devices that report no usable screen density
// (0, negative or not a number) are read at 160 dots per inch, the baseline density of phone
// screens, so the stick still works instead of dividing by zero. Equal radii make the stick a
// switch: off up to the radius, full beyond it.
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "race/input/PlayerInputSettings.hpp"

class PlayerInput : public engine::Component {
public:
    static constexpr float FallbackDpi = 160.0f;

    PlayerInputSettings inputSettings;
    engine::Vec3 startInput{0, 0, 0};

    // x = right, z = up the screen, y = 0; length at most 1. Called once per frame by each reader.
    engine::Vec3 GetCurrentInput();

    // The density the stick divides by (the device's, or the fallback).
    float ScreenDpi() const;
    // Deflection strength for an offset of `inches` from the centre.
    static float Strength(float inches, float minRadius, float maxRadius);
};
