// The race camera's timed moves: the flight after a jump, the re-attachment after a landing,
// the finish orbit, the death shake and the resets of the camera's offset and pitch.
#include "characters/CameraController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "race/track/PathFollower.hpp"
#include "race/rules/RaceFlags.hpp"

using engine::Vec3;
using engine::Mathf::Clamp01;

// ---- flight ----

void CameraController::StartCameraAirFollow() {
    // Two flight routines would both write the rig each step, so any earlier one goes first.
    StopRoutine(m_Air);
    m_Air = StartRoutine(AirFollowRoutine());
}

// Works in two phases: a one-second blend onto the body, then a rigid follow. The second loop has
// no exit of its own, so the routine runs until m_Air is stopped, as CharacterLanded and
// FinishJump do.
engine::Routine CameraController::AirFollowRoutine() {
    const Vec3 offset{0, AirOffsetY, 0};
    const float start = GetEngine().GetTime().GameTime();
    float t = 0;
    airFlowAnimated = true;
    engine::Transform& rig = GetTransform();
    // The first second eases the rig from the tube onto the flying body.
    while (t < 1 && RaceFlags::Of(GetEngine()).GameStarted) {
        engine::Transform* body = Body();
        // Leaving early is not an end: the second loop takes over and checks for a body again on
        // each step.
        if (!body) break;
        t = GetEngine().GetTime().GameTime() - start;
        // The blend starts from where the rig is now, not from a saved start, so the steps
        // compound: at t = 0.5 half of the remaining gap closes, and at t = 1 the rig is exactly
        // on the body.
        rig.SetPosition(engine::Vector3f::Lerp(rig.Position(), body->Position() + offset, Clamp01(t)));
        if (cam) {
            Vec3 local = cam->LocalPosition();
            local.x = engine::Mathf::Lerp(local.x, 0, Clamp01(t));
            cam->SetLocalPosition(local);
        }
        // Only the body's yaw is taken, so a body that pitches or rolls in flight does not tilt
        // the view.
        rig.SetLocalEulerAngles({0, body->LocalEulerAngles().y, 0});
        co_await engine::NextFixedStep{};
    }
    airFlowAnimated = false;
    while (true) {
        if (engine::Transform* body = Body()) {
            rig.SetPosition(body->Position() + offset);
            rig.SetLocalEulerAngles({0, body->LocalEulerAngles().y, 0});
        }
        co_await engine::NextFixedStep{};
    }
}

// ---- landing ----

void CameraController::CharacterLanded() {
    // The flight has to stop first, or its next step would overwrite the pose that
    // SmoothRepositionCamera sets.
    StopRoutine(m_Air);
    camEnabled = false;
    ResetPosition(false);
    ResetRotation(false);
}

// The caller drives the blend through t, which is clamped to 0..1. Position is measured afresh
// from the body on each call, so k = 0 is the flight pose and k = 1 the follower's point; rotation
// and slide start from their current values and so compound over calls.
void CameraController::SmoothRepositionCamera(float t) {
    engine::Transform& rig = GetTransform();
    const float k = Clamp01(t);
    if (PlayerSplineFollowerGO) {
        const Vec3 F = PlayerSplineFollowerGO->LocalEulerAngles();
        const Vec3 R = rig.LocalEulerAngles();
        // On a 360-degree piece the rig takes all three of the follower's angles; elsewhere only
        // the yaw, keeping its own pitch and roll.
        const Vec3 target = FollowerOn360() ? F : Vec3{R.x, F.y, R.z};
        rig.SetLocalRotation(
            engine::Quaternions::Lerp(rig.LocalRotation(), engine::Quaternions::Euler(target), k));
        const Vec3 from = Body() ? Body()->Position() + Vec3{0, AirOffsetY, 0} : rig.Position();
        rig.SetPosition(engine::Vector3f::Lerp(from, PlayerSplineFollowerGO->Position(), k));
    }
    if (cam) {
        Vec3 local = cam->LocalPosition();
        // Roll becomes a sideways offset: a CurrentRoll of 37.5 gives a target x of 37.5 / 75 =
        // 0.5.
        local.x += (CurrentRoll() / SideSlideRange - local.x) * k;
        cam->SetLocalPosition(local);
    }
}

void CameraController::CharacterLandedStartFollow() {
    camPrevRot = GetTransform().LocalEulerAngles();
    camEnabled = true;
}

// ---- finish ----

void CameraController::FinishJump() {
    // The flight and the orbit both write the rig's position and yaw, so only one may run.
    StopRoutine(m_Air);
    StopRoutine(m_Finish);
    m_Finish = StartRoutine(FinishFollowRoutine());
}

engine::Routine CameraController::FinishFollowRoutine() {
    const float start = GetEngine().GetTime().GameTime();
    const float duration = 3;
    const float sideOffset = -1.5f;
    m_OrbitSpeed = static_cast<float>(GetEngine().GetRandom().Range(20, 30));
    Vec3 look{0, 0, 0};
    engine::Transform& rig = GetTransform();
    // Capturing by reference is sound here because the lambda and the rig reference live in the
    // same coroutine frame across each co_await.
    auto turn = [&](float degrees) {
        Vec3 e = rig.LocalEulerAngles();
        // Wraps the yaw into 0..360: 0.2 less 0.6 gives 359.6 instead of -0.4.
        e.y = engine::Mathf::Repeat(e.y - degrees, 360);
        rig.SetLocalEulerAngles(e);
    };
    float t = 0;
    while (t < 1) {
        engine::Transform* body = Body();
        if (!body) break;
        t = (GetEngine().GetTime().GameTime() - start) / duration;
        rig.SetPosition(engine::Vector3f::Lerp(rig.Position(), body->Position(), Clamp01(t)));
        turn(m_OrbitSpeed * Step());
        look = body->Position() - body->Forward() * 0.5f;
        if (cam) cam->LookAt(look);
        co_await engine::NextFixedStep{};
    }
    // Circles at half speed until stopped. `look` carries over from the first loop, so the gaze
    // drifts to its new point without a jump.
    while (true) {
        if (engine::Transform* body = Body()) {
            turn(m_OrbitSpeed * Step() * 0.5f);
            rig.SetPosition(body->Position());
            const Vec3 base = rig.Position() + rig.Right() * sideOffset;
            // Closes a share of the gap per step: a delta of 0.02 gives 0.08. The clamp stops a
            // delta above 0.25 from overshooting.
            const float k = Clamp01(4 * GetEngine().GetTime().DeltaTime());
            look.y = base.y;
            look.x += (base.x - look.x) * k;
            look.z += (base.z - look.z) * k;
            if (cam) cam->LookAt(look);
        }
        co_await engine::NextFixedStep{};
    }
}

// ---- death ----

void CameraController::GameOverCamera() {
    if (!cam) return;
    if (cameraShakeSeq.IsActive()) {
        cameraShakeSeq.Pause();
        cameraShakeSeq.Kill();
    }
    cameraIsShaking = true;
    engine::Transform& c = *cam;
    cameraShakeSeq = engine::Tweens::CreateSequence(GetEngine());
    // With the default duration the shake takes 2.25 s and the return 0.25 s, so the completion
    // comes after 2.5 s.
    cameraShakeSeq
        .Append(engine::Tweens::ShakePosition(c, ShakeCameraValues.duration, ShakeCameraValues.strength,
                                              static_cast<float>(ShakeCameraValues.vibrato),
                                              ShakeCameraValues.randomness, true))
        .Append(engine::Tweens::LocalMove(c, cameraLocalPosCashe, 0.25f))
        .SetTarget(&c)
        .OnComplete([this] {
            // The camera may have gone while the sequence played, so the check at the top is not
            // enough.
            if (!cam) return;
            engine::Tweens::LocalMove(*cam, FailScreeCamLocalPos, 0.5f);
            engine::Tweens::LocalRotate(*cam, FailScreenCamLocalRot, 0.5f);
            cameraIsShaking = false;
        });
}

void CameraController::Stop() {
    // Killing the sequence does not run its completion, so the flag is cleared by hand. The two
    // tweens that the completion starts are outside the sequence and need the separate kill on the
    // camera.
    if (cameraShakeSeq.IsActive()) cameraShakeSeq.Kill();
    cameraIsShaking = false;
    if (cam) engine::Tweens::Kill(*cam);
}

// ---- resets ----

void CameraController::ResetPosition(bool isSmooth) {
    // A line written as it stands: a landing mid-race formats nothing on the heap.
    engine::Log::Info(isSmooth ? "ResetPosition True" : "ResetPosition False");
    // Stopped for an instant reset too, otherwise a running smooth reset would go on moving the
    // camera.
    StopRoutine(m_PosReset);
    if (!cam) return;
    if (isSmooth)
        m_PosReset = StartRoutine(SmoothPositionReset());
    else
        cam->SetLocalPosition(cameraLocalPosCashe);
}

void CameraController::ResetRotation(bool isSmooth) {
    StopRoutine(m_RotReset);
    if (!cam) return;
    if (isSmooth)
        m_RotReset = StartRoutine(SmoothRotationReset());
    else
        cam->SetLocalEulerAngles({RestPitch, 0, 0});
}

// With a Step() of 0.02, t grows by 0.04, so the move ends after about 25 steps, on the exact rest
// offset.
engine::Routine CameraController::SmoothPositionReset() {
    float t = 0;
    while (t < 1 && cam) {
        t += 2 * Step();
        cam->SetLocalPosition(engine::Vector3f::Lerp(cam->LocalPosition(), cameraLocalPosCashe, Clamp01(t)));
        co_await engine::NextFixedStep{};
    }
}

engine::Routine CameraController::SmoothRotationReset() {
    float t = 0;
    while (t < 1 && cam) {
        t += 10 * Step();
        const Vec3 e = cam->LocalEulerAngles();
        const float k = Clamp01(t);
        // LerpAngle takes the short way round: from a pitch of 350 to 27 it turns 37 degrees
        // forward, not 323 back.
        cam->SetLocalEulerAngles({engine::Mathf::LerpAngle(e.x, RestPitch, k),
                                  engine::Mathf::LerpAngle(e.y, 0, k), engine::Mathf::LerpAngle(e.z, 0, k)});
        co_await engine::NextFixedStep{};
    }
}
