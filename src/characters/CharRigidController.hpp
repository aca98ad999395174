#pragma once
// The physical half of a racer, on its body object beside the rigid body and the trigger
// sphere. It switches between being carried by the tube (kinematic, placed every physics step
// by the controller) and flying (dynamic, with the racer's own gravity of g x m x m: the
// engine's gravity is off on the body), launches jumps, runs the flight routine with the glider
// factors, freezes and unfreezes, floats the racer in the finish pool, and drives the small
// effects on the body. It also receives the body's trigger contacts and hands them to the
// controller by the tag of the other collider, in the fixed order the racer's design gives.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"
#include "engine/tween/AnimationCurve.hpp"

namespace engine {
class Rigidbody;
class ParticleSystem;
class SphereCollider;
class TextMesh;
class Collider;
}  // namespace engine
class CharController;

class CharRigidController : public engine::Component {
public:
    static constexpr float kBumpTrailRate = 6;

    engine::Ref<CharController> charController;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> ChestKey;
    bool isAirBoosting = false;
    engine::Vec3 airBoostDirection{0, 0, 0};
    bool propellInAir = false;
    engine::Vec3 backupVel{0, 0, 0};
    engine::Ref<engine::GameObject> bumpSpark;
    engine::Ref<engine::ParticleSystem> bumpParticle;
    engine::Ref<engine::ParticleSystem> electricParticle;
    engine::Ref<engine::GameObject> BumpSparkContainer;
    engine::Ref<engine::SphereCollider> sphereCollider;
    // A flight that drops this far below its take-off without touching a tube has missed the
    // track (gaps and the pool lie a few metres below the tube they are jumped from): the racer
    // is told once per flight, so a racer never falls for ever.
    static constexpr float LostFallDepth = 100.0f;

    engine::Vec3 JumpStartVelocity{0, 0, 0};
    bool useGravity = false;
    float AirControlSensitivity = 1;                         // E
    float GravityForce = -20;                                // E
    float ForwardSpeed = 1;                                  // E
    engine::AnimationCurve PoolExitCurve{{{0, 0}, {1, 1}}};  // E
    engine::Ref<engine::GameObject> PoolWaterEffects, PoolWaterExitEffects;
    engine::Ref<engine::TextMesh> multiplierText;
    int multiplierCount = 1;
    float GliderGravity = 1;
    float GlideControlGravity = 0;
    float GlideMaxDrag = 4;
    float GliderForwardSpeed = 1;
    bool doGlider = false;

    void Init();
    void StickToTube();
    void Stop();
    void Freeze();
    void UnFreeze();
    void Jump(engine::Vec3 velocity);
    void JumpFollowPlayer(float x, float y, float z);
    void StartFlightControl();
    void StartFlightFollowPlayerControl();
    void AirControl(float rot, float tilt);
    void GliderPhysics();
    void ChangeGlideControlGravity(float gravity);
    void _StopFlyingRoutineC();
    // The float in the finish pool; `waterHeight` is the water line.
    void PoolWaterEntered(bool shouldFloat, float waterHeight);
    bool IsFlying() const { return static_cast<bool>(m_Flying); }
    // Where the body was at its last launch.
    engine::Vec3 TakeOffPosition() const { return m_TakeOff; }
    bool IsFloating() const { return static_cast<bool>(m_Pool); }

    void BumpSpark(float x, float y, float z);
    void BumpTrail();
    void StopBumpTrail();
    void SetElectricVFX(bool on);
    void AddMultiplier();
    float GetCharRadius() const;
    void NoTubesAtBottom();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void FixedUpdate() override;

private:
    void TakeOff(engine::Rigidbody& body);
    engine::Routine FlightRoutine();
    engine::Routine FollowPlayerFlightRoutine();
    engine::Routine PoolRoutine(bool finishedWithCollider, float waterHeight);
    float GravityScale() const;

    engine::RoutineHandle m_Flying, m_Pool;
    engine::Vec3 m_TakeOff{0, 0, 0};
    bool m_FallReported = true;  // no flight under way, or its fall already told
};
