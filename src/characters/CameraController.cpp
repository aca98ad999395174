// The race camera's set-up, poses and follow steps.
#include "characters/CameraController.hpp"

#include <cmath>

#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/PathFollower.hpp"
#include "race/input/PlayerInput.hpp"
#include "race/rules/RaceFlags.hpp"

using engine::Vec3;
using engine::Mathf::Clamp01;
using engine::Mathf::LerpAngle;

void CameraController::VisitRefs(engine::RefVisitor& visit) {
    visit("m_RaceCompletedParticle", m_RaceCompletedParticle);
    visit("m_WaterOverlay", m_WaterOverlay);
    visit("characterController", characterController);
    visit("cam", cam);
    visit("camera", camera);
    visit("PlayerSplineFollowerGO", PlayerSplineFollowerGO);
    visit("SpeedParticleSystem", SpeedParticleSystem);
    visit("playerInput", playerInput);
}

void CameraController::Awake() {
    SingletonMB<CameraController>::Awake();
    if (cam && !camera) camera = cam->GetComponent<engine::Camera>();
    if (engine::Camera* c = camera.Get()) {
        _defaultFoV = c->FieldOfView();
        _defaultFarClipPlane = c->FarClipPlane();
    }
    // Both follow steps divide by camDriftK, so zero, negative, NaN and infinite values are all
    // replaced by the default.
    if (!(camDriftK > 0) || !std::isfinite(camDriftK)) {
        engine::Log::Warning("CameraController: camDriftK {} cannot divide the turn lead, using {}",
                             camDriftK, DefaultDriftK);
        camDriftK = DefaultDriftK;
    }
    BindRacerHooks();
}

void CameraController::Start() {
    // ResetCamera restores this position, and LoopRotation uses its z as the distance the camera
    // is held back, so it must be read before anything moves cam.
    if (cam) cameraLocalPosCashe = cam->LocalPosition();
}

void CameraController::OnEnable() {
    EventBus::OnNextLevel().Add(this, &CameraController::HandleNextLevel);
}

void CameraController::OnDisable() {
    EventBus::OnNextLevel().Remove(this, &CameraController::HandleNextLevel);
}

void CameraController::HandleNextLevel() {
    ResetCamera();
    ResetPosition(false);
    ResetRotation(false);
}

// The racer's code reaches the camera through these functions. Each captures this, so they are
// usable only while the controller lives; assigning them replaces any set earlier.
void CameraController::BindRacerHooks() {
    RacerLink& link = GetEngine().GetSystem<RacerLink>();
    link.CameraAirFollow = [this] { StartCameraAirFollow(); };
    link.CameraCharacterLanded = [this] { CharacterLanded(); };
    link.CameraSmoothReposition = [this](float t) { SmoothRepositionCamera(t); };
    link.CameraLandedStartFollow = [this] { CharacterLandedStartFollow(); };
    link.CameraFollowing360Tube = [this](bool is360) { checkFollowing360Tube(is360); };
    link.CameraSpeedLines = [this](bool on) { on ? CamSpeedParticles() : StopCamSpeedParticles(); };
}

// FollowRoutine advances once per fixed step, so rates are scaled by the fixed step's length and
// not the frame's.
float CameraController::Step() const {
    return GetEngine().GetTime().FixedDeltaTime();
}

float CameraController::CurrentRoll() const {
    return characterController ? characterController->GetCurrentRot() : 0.0f;
}

engine::Transform* CameraController::Body() const {
    CharController* cc = characterController.Get();
    engine::GameObject* body = cc ? cc->charRigidContainer.Get() : nullptr;
    return body ? &body->GetTransform() : nullptr;
}

bool CameraController::FollowerOn360() const {
    CharController* cc = characterController.Get();
    return cc && cc->pathFollower && cc->pathFollower->isFollowing360Tube;
}

// Both follow steps move the rig along the track only while this holds. The character is tested
// before its status is read.
bool CameraController::FollowAllowed() const {
    return camEnabled && characterController &&
           characterController->characterStatus() == CharacterStatus::OnTube &&
           RaceFlags::Of(GetEngine()).GameStarted;
}

// ---- camera settings ----

void CameraController::SetCameraActive(bool isActive) {
    if (engine::Camera* c = camera.Get()) c->SetEnabled(isActive);
}
void CameraController::SetFoV(float fov) {
    if (engine::Camera* c = camera.Get()) c->SetFieldOfView(fov);
}
void CameraController::SetFarClipPlane(float value) {
    if (engine::Camera* c = camera.Get()) c->SetFarClipPlane(value);
}
void CameraController::ResetFoV() {
    SetFoV(_defaultFoV);
}
void CameraController::ResetFarClipPlane() {
    SetFarClipPlane(_defaultFarClipPlane);
}

// ---- poses ----

void CameraController::InitCamera() {
    // A routine still running could move the camera again after the pose below is set.
    StopRoutine(m_Air);
    StopRoutine(m_Finish);
    GetTransform().SetPosition({3.66f, 2.59f, -2.41f});
    GetTransform().SetLocalEulerAngles({-6.774f, -31.279f, 0});
    if (cam) cam->SetLocalEulerAngles({RestPitch, 0, 0});
    camEnabled = true;
    playerFeverOffset = Vec3{0, 0, 0};
    StopCamSpeedParticles();
}

void CameraController::StartCamera() {
    // Without this a second call would leave two routines, each running a follow step per fixed
    // step and doubling the smoothing.
    StopRoutine(m_Follow);
    m_Follow = StartRoutine(FollowRoutine());
    ResetFoV();
    ResetFarClipPlane();
}

void CameraController::StopFollow() {
    StopRoutine(m_Follow);
    m_Follow = {};
}

// Only the function for the next step changes: FollowRoutine keeps running, and both functions
// share camPrevRot and camSmoothDeltaRot, so the smoothed turn rate carries over.
void CameraController::checkFollowing360Tube(bool is360Tube) {
    cameraFollowFunction = is360Tube ? &CameraController::CameraFollow360 : &CameraController::CameraFollow;
}

void CameraController::ReviveCamera() {
    StopRoutine(m_Air);
    camEnabled = true;
}

void CameraController::ResetCamera() {
    if (cam) cam->SetLocalPosition(cameraLocalPosCashe);
}

void CameraController::CamSpeedParticles() {
    if (engine::ParticleSystem* p = SpeedParticleSystem.Get()) p->Emission().rateOverTime = 120;
}

void CameraController::StopCamSpeedParticles() {
    if (engine::ParticleSystem* p = SpeedParticleSystem.Get()) p->Emission().rateOverTime = 0;
}

void CameraController::SetStartCameraImmidiately() {
    if (PlayerSplineFollowerGO)
        GetTransform().SetPosition(PlayerSplineFollowerGO->Position() + playerFeverOffset);
    GetTransform().SetLocalEulerAngles({0, 0, 0});
}

void CameraController::SetPlayCamera() {
    if (!cam) return;
    cam->SetLocalPosition({0, 1.83f, -6.72f});
    cam->SetLocalEulerAngles({RestPitch, 0, 0});
}

// Gives the rotation that looks from the track point behind the player to the player's own point.
// Falls back to the follower's angles if anything needed is missing or the track cannot locate
// that point.
engine::Quat CameraController::LoopRotation(engine::Vec3 followerAngles) const {
    const engine::Quat own = engine::Quaternions::Euler(followerAngles);
    CharController* cc = characterController.Get();
    LevelManager* level = LevelManager::Instance();
    const TrackQuery* track = level ? level->Track() : nullptr;
    TrackPoint behind;
    // The cached z is added to the distance passed, so a negative z looks back: distance 50 with z
    // -6 asks for the point at 44. Locate stands last so that the pointers it needs are tested
    // first.
    if (!cc || !cc->pathFollower || !track || !PlayerSplineFollowerGO ||
        !track->Locate(cc->pathFollower->FollowerDistancePassed + cameraLocalPosCashe.z, behind))
        return own;
    const Vec3 chord = PlayerSplineFollowerGO->Position() - behind.position;
    // Points closer than 0.5 (0.25 squared) give too short a line to take a direction from.
    if (engine::Vector3f::SqrMagnitude(chord) < 0.25f) return own;
    // Up comes from the follower's rotation, not the world, so the camera turns over with the
    // track.
    return engine::Quaternions::LookRotation(chord, engine::Quaternions::Rotate(own, engine::Vectors::Up));
}

// ---- follow steps ----

void CameraController::RunFollowStep() {
    if (cameraFollowFunction) (this->*cameraFollowFunction)();
}

engine::Routine CameraController::FollowRoutine() {
    // The member-pointer call sits outside the coroutine body: GCC 12 resolves `this->*` inside
    // a coroutine against the coroutine frame.
    while (true) {
        RunFollowStep();
        co_await engine::NextFixedStep{};
    }
}

// The first part follows the racer on the tube, the second turns the camera during joystick
// flight. They need different character statuses, OnTube and ControlJumped, so a step normally
// does one or neither.
void CameraController::CameraFollow() {
    if (FollowAllowed() && PlayerSplineFollowerGO) {
        const float step = Step();
        engine::Transform& rig = GetTransform();
        rig.SetPosition(PlayerSplineFollowerGO->Position() + playerFeverOffset);
        const Vec3 F = PlayerSplineFollowerGO->LocalEulerAngles();
        const Vec3 R = rig.LocalEulerAngles();
        // Change since the last step: pitch and yaw come from the follower, roll from the rig
        // itself. Only the y part reaches the pose below.
        const Vec3 observed{F.x - camPrevRot.x, F.y - camPrevRot.y, R.z - camPrevRot.z};
        const float k = camSmoothDeltaRotSpeed * step;
        camSmoothDeltaRot =
            Vec3{LerpAngle(camSmoothDeltaRot.x, observed.x, k), LerpAngle(camSmoothDeltaRot.y, observed.y, k),
                 LerpAngle(camSmoothDeltaRot.z, observed.z, k)};
        // Lead into turns in proportion to the smoothed turn rate.
        const float target = F.y + camSmoothDeltaRot.y / (camDriftK * step);
        const float yaw = LerpAngle(R.y, target, CameraSmoothFollowRot * step);
        rig.SetLocalEulerAngles({0, yaw, 0});
        if (cam) {
            Vec3 local = cam->LocalPosition();
            // Roll becomes a value from -1 to 1: half of SideSlideRange gives 0.5, and cam slides
            // towards that local x.
            const float side =
                engine::Mathf::Clamp(CurrentRoll(), -SideSlideRange, SideSlideRange) / SideSlideRange;
            local.x += (side - local.x) * Clamp01(camXFollowReaction * step);
            cam->SetLocalPosition(local);
        }
        camPrevRot = Vec3{F.x, F.y, R.z};
    }
    // The joystick flight control turns the camera about the flying racer.
    CharController* cc = characterController.Get();
    if (!inputSettings.NewMode() || !camEnabled || !cc ||
        cc->characterStatus() != CharacterStatus::ControlJumped || !RaceFlags::Of(GetEngine()).GameStarted ||
        cc->Flight().GliderOpened() || airFlowAnimated)
        return;
    // The turn below is added to cam's present pose, so each step starts again from the reset
    // pose; otherwise the turns would pile up.
    ResetRotation(false);
    ResetPosition(false);
    const Vec3 joystick = playerInput ? playerInput->GetCurrentInput() : Vec3{0, 0, 0};
    // Closes a fraction of the gap each step: at 0.1, a full push goes 0, 0.1, 0.19. Without
    // playerInput the target is 0 and the turn fades out.
    currentInput += (joystick - currentInput) *
                    Clamp01(inputSettings.cameraAnimationSpeed * GetEngine().GetTime().DeltaTime());
    if (cam && Body())
        cam->RotateAround(Body()->Position(), engine::Vectors::Up,
                          currentInput.x * inputSettings.cameraMaxTiltAngle);
}

// Follows like CameraFollow, but may pitch and roll the rig with the track, and has no flight
// part.
void CameraController::CameraFollow360() {
    if (!FollowAllowed() || !PlayerSplineFollowerGO) return;
    const float step = Step();
    engine::Transform& rig = GetTransform();
    rig.SetPosition(PlayerSplineFollowerGO->Position() + playerFeverOffset);
    const Vec3 F = PlayerSplineFollowerGO->LocalEulerAngles();
    const Vec3 observed{0 - camPrevRot.x, F.y - camPrevRot.y, 0 - camPrevRot.z};
    const float k = camSmoothDeltaRotSpeed * step;
    camSmoothDeltaRot =
        Vec3{LerpAngle(camSmoothDeltaRot.x, observed.x, k), LerpAngle(camSmoothDeltaRot.y, observed.y, k),
             LerpAngle(camSmoothDeltaRot.z, observed.z, k)};
    // Dividing by the step turns degrees per step into degrees per second, so the lead does not
    // depend on the step's length. At 0.02 s, 1 degree per step is 50 per second, and a camDriftK
    // of 10 leads by 5 degrees.
    newY = F.y + camSmoothDeltaRot.y / (camDriftK * step);
    if (FollowerOn360()) {
        // Inside a loop the camera turns with the track: along the line from the centre of the
        // tube behind the player to the player's point, so the camera, held back behind the
        // rig, sits on the tube's centre line. Along the track's own direction it would leave a
        // piece that winds round (a helix) and show nothing but its wall from outside.
        const engine::Quat along = LoopRotation(F);
        // Set at once, without easing; newY is then overwritten so that it holds the heading
        // actually used.
        rig.SetLocalRotation(along);
        newY = engine::Quaternions::ToEuler(along).y;
    } else {
        const Vec3 R = rig.LocalEulerAngles();
        // Outside the loop all three angles ease at a third of CameraFollow's rate, so leaving a
        // loop does not snap the rig.
        const float f = (CameraSmoothFollowRot / 3) * step;
        rig.SetLocalEulerAngles({LerpAngle(R.x, F.x, f), LerpAngle(R.y, newY, f), LerpAngle(R.z, F.z, f)});
    }
    if (cam) {
        Vec3 local = cam->LocalPosition();
        // Unlike in CameraFollow the roll is not clamped, so twice SideSlideRange aims for x = 2
        // rather than 1.
        local.x += (CurrentRoll() / SideSlideRange - local.x) * Clamp01(camXFollowReaction * step);
        cam->SetLocalPosition(local);
    }
    camPrevRot = F;
}
