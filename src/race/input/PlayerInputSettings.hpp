#pragma once
// Tuning of the virtual joystick and of the alternative flight control: radii in inches, the
// player's and the camera's flight values. A settings asset, so the values are plain fields.
#include <string>

struct PlayerInputSettings {
    bool newMode = false;       // not consulted: NewMode() answers from the remote configuration
    float minRadius = 0.1f;     // dead zone, inches
    float maxRadius = 0.3f;     // full deflection, inches
    float followRadius = 0.4f;  // farthest the centre stays from the finger, inches
    std::string circleTexture;
    bool visualise = false;
    float maxAngularSpeed = 0;
    float characterTiltAngle = 0;
    float cameraZoom = 0;
    float cameraMaxTiltAngle = 0;
    float cameraAnimationSpeed = 0;
    float characterTiltAnimationSpeed = 0;

    // The joystick flight control is on (the remote switch NewFlyControl; off without a loader).
    bool NewMode() const;
};
