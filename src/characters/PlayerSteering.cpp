// The player's steering: drags to roll, the drift back to the tube's bottom, and shark mode.
#include <algorithm>
#include <cmath>

#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/services/AnalyticsController.hpp"

namespace {
// Without an AB-test loader the length comes from a default-built GeneralConfig.
float SharkModeDuration() {
    if (ABTestLoader* loader = ABTestLoader::Instance()) return loader->generalConfig.SharkModeDuration;
    return GeneralConfig{}.SharkModeDuration;
}
}  // namespace

void PlayerController::ControlPlayer(engine::Vec2 delta) {
    CharController* cc = characterController.Get();
    if (!cc) return;
    const bool newMode = inputSettings.NewMode();
    // The new mode must go on with no drag, because its roll comes from the input's x further
    // down; the old mode has nothing to do for a drag shorter than 1e-5.
    if (!newMode && glm::dot(delta, delta) < 1e-10f) return;
    const float roll = cc->GetCurrentRot();
    if (!ControlEnabled || cc->SharkModeEnabled()) return;

    const float h = delta.x / screenK.x;
    if (!cc->Flight().GliderOpened()) {
        if (!newMode) {
            cc->ControlCharacter(roll + h, h, false, 0);
            return;
        }
        const float x = playerInput ? playerInput->GetCurrentInput().x : 0.0f;
        float sensitivity = cc->charRigidController ? cc->charRigidController->AirControlSensitivity : 1.0f;
        // Written as a negated test so that NaN, as well as a value near zero, falls back to 1
        // before the division below.
        if (!(std::abs(sensitivity) > 1e-6f)) sensitivity = 1;
        const float dt = GetEngine().GetTime().DeltaTime();
        cc->ControlCharacter(roll + h, x * dt * inputSettings.maxAngularSpeed / sensitivity, false,
                             -(x * inputSettings.characterTiltAngle));
        return;
    }
    // Under an open glider one drag does one thing: {30, 10} rolls, {10, -30} turns the glider,
    // and equal sides do nothing.
    if (std::abs(delta.x) > std::abs(delta.y))
        cc->ControlCharacter(roll + h, h, false, 0);
    else if (std::abs(delta.y) > std::abs(delta.x))
        cc->RotateGlider(delta.y / screenK.y);
}

void PlayerController::TouchDown(engine::Vec2) {
    // The drift has to end here, or it would keep pulling the roll back against the finger.
    StopRoutine(m_Centring);
    CharController* cc = characterController.Get();
    if (cc && cc->charRigidController) cc->charRigidController->propellInAir = true;
}

void PlayerController::TouchUp(engine::Vec2) {
    CharController* cc = characterController.Get();
    if (cc && cc->charRigidController) cc->charRigidController->propellInAir = false;
    StopRoutine(m_Centring);
    m_Centring = StartRoutine(CentringRoutine());
}

// Moves the roll one step towards 0 at a speed set by s, a smoothed copy of the roll that the
// caller keeps between steps. With roll and s at 40, a speed factor of 2, a maxDeltaRot of 90 and
// a step of 0.02, v is 80 and the roll becomes 38.4.
void PlayerController::CentringStep(float& s, bool needsControl) {
    CharController* cc = characterController.Get();
    if (!cc) return;
    const float step = GetEngine().GetTime().FixedDeltaTime();
    const float r = cc->GetCurrentRot();
    s += (r - s) * std::clamp(step * ControlBringToCenterReaction, 0.0f, 1.0f);
    const float v = std::clamp(ControlBringToCenterSpeed * s, -maxDeltaRot, maxDeltaRot);
    // Shark mode passes false because StartSharkMode has cleared ControlEnabled; the drift after a
    // release pauses while control is off.
    if (!needsControl || ControlEnabled) cc->ControlCharacter(r - v * step, 0, false, 0);
}

engine::Routine PlayerController::CentringRoutine() {
    float s = characterController ? characterController->GetCurrentRot() : 0.0f;
    while (true) {
        CentringStep(s, true);
        co_await engine::NextFixedStep{};
    }
}

// ---- shark mode ----

void PlayerController::ActivateSharkMode() {
    StopRoutine(m_Shark);
    m_Shark = StartRoutine(SharkRoutine());
}

engine::Routine PlayerController::SharkRoutine() {
    // Shark mode asked for in the air waits for the landing, so the timed part starts on the tube.
    while (characterController && characterController->characterStatus() != CharacterStatus::OnTube)
        co_await engine::NextFrame{};
    StartSharkMode();
    const float duration = SharkModeDuration();
    float timer = 0;
    float s = characterController ? characterController->GetCurrentRot() : 0.0f;
    // The player cannot steer: the roll drifts back to the bottom on its own, frame by frame.
    while (timer < duration) {
        timer += GetEngine().GetTime().DeltaTime();
        CentringStep(s, false);
        co_await engine::NextFrame{};
    }
    m_Shark = {};  // this routine is ending: StopSharkMode has nothing to stop
    StopSharkMode();
}

void PlayerController::SetSkinHidden(bool hidden) {
    CharController* cc = characterController.Get();
    CharVisualController* visual = cc ? cc->charVisualController.Get() : nullptr;
    HumanoidController* skin = visual ? visual->humanoidController.Get() : nullptr;
    if (skin) skin->GetGameObject().SetActive(!hidden);
}

void PlayerController::StartSharkMode() {
    killsWhileShark = 0;
    sharkModeStartTime = GetEngine().GetTime().GameTime();
    SetSkinHidden(true);
    // Scaled from colliderSize, not from the current size, so starting again while already a shark
    // gives 10 times and not 100.
    if (playerCollider) playerCollider->SetSize({colliderSize.x * 10, colliderSize.y, colliderSize.z * 10});
    SetSharkModeEnabled(true);
    if (engine::GameObject* shark = m_sharkVisuals.Get()) shark->SetActive(true);
    ControlEnabled = false;
}

void PlayerController::StopSharkMode() {
    StopRoutine(m_Shark);
    SetSkinHidden(false);
    if (playerCollider) playerCollider->SetSize(colliderSize);
    // Must run before the flag is cleared below; the flag is how a stop with no shark mode under
    // way reports nothing.
    if (SharkModeEnabled()) AnalyticsController::SharkModeFinished(sharkModeStartTime, killsWhileShark);
    SetSharkModeEnabled(false);
    if (engine::GameObject* shark = m_sharkVisuals.Get()) shark->SetActive(false);
    ControlEnabled = true;
}
