#pragma once
// The race camera: a rig (this component's transform) that rides along the player's path
// follower, with a child `cam` that carries the engine camera. The rig gives position and
// heading; the child gives the camera's local offset, pitch and sideways slide. One follow
// routine runs per physics step from the start button on; timed routines cover the flight
// after a jump, the re-attachment after a landing, the orbit after the finish and the shake on
// death. Angles are local Euler degrees.
//
// Rules kept here:
// - One routine of each kind: starting one stops the running one (StartCamera never leaves two
//   follow routines, however many races are run).
// - The follow step moves the rig only once the race has started and while the player rides a
//   tube; during the countdown the rig keeps the intro pose.
// - camDriftK divides the turn lead: a value of 0 or less (or not a number) is refused with a
//   log line and 1 is used.
// - A new death shake kills the running one first; the killed one's completion never fires.
// - Inside a 360-degree piece the rig points along the chord from the track's centre behind the
//   player (as far back as the camera sits) to the player's point, not along the track's own
//   direction: on a piece that winds round, the camera held back along the tangent would leave
//   the tube. On a straight piece the two are the same.
//
// Set-up, poses and the follow steps are in CameraController.cpp; the timed routines in
// CameraRoutines.cpp.
#include "characters/CharController.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/tween/Sequence.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "race/input/PlayerInputSettings.hpp"

class PlayerInput;

class CameraController : public SingletonMB<CameraController> {
public:
    struct ShakeCameraValuesClass {
        float duration = 2.25f;
        float strength = 1;
        float randomness = 90;
        int vibrato = 10;
    };
    using CameraFollowFunction = void (CameraController::*)();

    static constexpr float AirOffsetY = 1.4251088f;
    static constexpr float RestPitch = 27;
    static constexpr float SideSlideRange = 75;
    static constexpr float DefaultDriftK = 1;

    float _defaultFoV = 60, _defaultFarClipPlane = 1000;
    engine::Ref<engine::GameObject> m_RaceCompletedParticle;
    engine::Ref<engine::GameObject> m_WaterOverlay;
    engine::Ref<CharController> characterController;
    engine::Ref<engine::Transform> cam;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Transform> PlayerSplineFollowerGO;
    engine::Vec3 cameraLocalPosCashe{0, 1.83f, -6.72f};
    engine::Vec3 FailScreeCamLocalPos{0, 2.5f, -5};
    engine::Vec3 FailScreenCamLocalRot{30, 0, 0};
    bool camEnabled = true;
    engine::Sequence cameraShakeSeq;
    bool cameraIsShaking = false;
    ShakeCameraValuesClass ShakeCameraValues;
    float CameraSmoothFollowRot = 5;
    float camXFollowReaction = 5;
    engine::Vec3 camPrevRot{0, 0, 0};
    engine::Vec3 camSmoothDeltaRot{0, 0, 0};
    float camSmoothDeltaRotSpeed = 5;
    float camDriftK = 10;
    engine::Vec3 currentInput{0, 0, 0};
    float newY = 0;
    bool airFlowAnimated = false;
    engine::Ref<engine::ParticleSystem> SpeedParticleSystem;
    CameraFollowFunction cameraFollowFunction = nullptr;
    engine::Vec3 playerFeverOffset{0, 0, 0};
    PlayerInputSettings inputSettings;
    engine::Ref<PlayerInput> playerInput;

    engine::Camera* MainCamera() const { return camera.Get(); }
    engine::GameObject* RaceCompletedParticle() const { return m_RaceCompletedParticle.Get(); }
    engine::GameObject* WaterOverlay() const { return m_WaterOverlay.Get(); }

    void SetCameraActive(bool isActive);
    void SetFoV(float fov);
    void SetFarClipPlane(float value);
    void ResetFoV();
    void ResetFarClipPlane();
    void InitCamera();
    void StartCamera();
    void StopFollow();
    void checkFollowing360Tube(bool is360Tube);
    void StartCameraAirFollow();
    void CharacterLanded();
    void SmoothRepositionCamera(float t);
    void CharacterLandedStartFollow();
    void FinishJump();
    void GameOverCamera();
    void ReviveCamera();
    void Stop();
    void ResetCamera();
    void ResetPosition(bool isSmooth);
    void ResetRotation(bool isSmooth);
    void CamSpeedParticles();
    void StopCamSpeedParticles();
    void SetStartCameraImmidiately();
    void SetPlayCamera();

    // The two follow steps (one of them runs every physics step).
    void CameraFollow();
    void CameraFollow360();
    bool FollowRunning() const { return m_Follow.IsRunning(); }
    bool FinishOrbitRunning() const { return m_Finish.IsRunning(); }
    float FinishOrbitSpeed() const { return m_OrbitSpeed; }

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine FollowRoutine();
    void RunFollowStep();
    engine::Routine AirFollowRoutine();
    engine::Routine FinishFollowRoutine();
    engine::Routine SmoothPositionReset();
    engine::Routine SmoothRotationReset();
    bool FollowAllowed() const;
    float Step() const;
    float CurrentRoll() const;
    engine::Transform* Body() const;
    bool FollowerOn360() const;
    engine::Quat LoopRotation(engine::Vec3 followerAngles) const;
    void HandleNextLevel();
    void BindRacerHooks();

    engine::RoutineHandle m_Follow, m_Air, m_Finish, m_PosReset, m_RotReset;
    float m_OrbitSpeed = 0;
};
