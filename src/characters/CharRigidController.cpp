/*
 * Switches a racer's rigid body between being carried (kinematic) and flying, and turns trigger
 * contacts into calls on its CharController. Jump or JumpFollowPlayer launches the body, and
 * FixedUpdate pulls it down until a flight routine takes over the fall and clears useGravity.
 * StickToTube ends the flight on a tube, while PoolWaterEntered ends it in water and may start
 * PoolRoutine, which moves the body itself. m_Flying and m_Pool hold the running routines, and a
 * new one is started only after the old one in the same handle has been stopped.
 */
#include "characters/CharRigidController.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/RacerFeedback.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/RoutineRoom.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/track/TubeSceneController.hpp"

using engine::Vec3;
namespace Mathf = engine::Mathf;

void CharRigidController::VisitRefs(engine::RefVisitor& visit) {
    visit("charController", charController);
    visit("rb", rb);
    visit("ChestKey", ChestKey);
    visit("bumpSpark", bumpSpark);
    visit("bumpParticle", bumpParticle);
    visit("electricParticle", electricParticle);
    visit("BumpSparkContainer", BumpSparkContainer);
    visit("sphereCollider", sphereCollider);
    visit("PoolWaterEffects", PoolWaterEffects);
    visit("PoolWaterExitEffects", PoolWaterExitEffects);
    visit("multiplierText", multiplierText);
}

// ---- carried and flying ----

void CharRigidController::StickToTube() {
    doGlider = false;
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetVelocity({0, 0, 0});
        // Clears the drag that ChangeGlideControlGravity builds up during a glide; left in place
        // it would slow the next flight from its first step.
        body->SetDrag(0);
        body->SetIsKinematic(true);
    }
    GlideControlGravity = 0;
    useGravity = false;
    // The flight routines write the velocity on each fixed step without looking at the kinematic
    // flag, so they have to be stopped here and not just left to idle.
    _StopFlyingRoutineC();
}

namespace {
// Init multiplies this by the trail's particles per metre and their lifetime, rounds up and adds
// one: at 5 per metre and 0.5 s that is 5 x 40 x 0.5 + 1 = 101. If racers get faster, this has to
// grow with them or the reserve falls short.
constexpr float kTrailSpeed = 40;  // m/s: about the fastest a boosted racer rides
}  // namespace

void CharRigidController::Init() {
    if (PoolWaterEffects) PoolWaterEffects->SetActive(false);
    // Routines left from an earlier run are ended before the racer is used again, or an old pool
    // routine could go on placing the body.
    if (m_Pool.IsRunning()) StopRoutine(m_Pool);
    m_Pool = {};
    _StopFlyingRoutineC();
    // Every racer flies after each jump, and late in a race all of them may be in the air at
    // once: the room for that is taken now, as the race is made ready.
    engine::KeepRoutineRoom(*this, FlightRoutine());
    if (CharController* racer = charController.Get()) {
        racer->Flight().KeepRoutineRoom();
        racer->Contacts().KeepRoutineRoom();
    }
    // The bump trail emits by distance while racers rub: room for its trail at racing speed.
    if (engine::ParticleSystem* p = bumpParticle.Get())
        p->ReserveParticles(static_cast<int>(std::ceil(kBumpTrailRate * kTrailSpeed * p->Main().startLifetime)) + 1);
}

void CharRigidController::_StopFlyingRoutineC() {
    if (m_Flying.IsRunning()) StopRoutine(m_Flying);
    m_Flying = {};
}

void CharRigidController::Stop() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(true);
        body->SetVelocity({0, 0, 0});
    }
    doGlider = false;
}

void CharRigidController::Freeze() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(true);
        backupVel = body->Velocity();
        body->SetVelocity({0, 0, 0});
    }
    doGlider = false;
}

// Needs a Freeze before it: backupVel is not cleared afterwards, so a second call without a new
// Freeze would launch the racer again with the old velocity. Physics is switched on first because
// a kinematic body is not moved by its velocity.
void CharRigidController::UnFreeze() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(false);
        body->SetVelocity(backupVel);
    }
}

// ---- launch and flight ----

void CharRigidController::Jump(Vec3 velocity) {
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    body->SetIsKinematic(false);
    body->SetMass(1);
    useGravity = true;
    body->SetVelocity(velocity);
    // FlightRoutine takes the horizontal length of this velocity as the base speed for the whole
    // flight, so it has to be set before StartFlightControl is called.
    JumpStartVelocity = body->Velocity();
    TakeOff(*body);
    // Undoes what GliderPhysics left from an earlier glide (half gravity and a higher forward
    // speed), so each jump begins without the glider.
    GliderGravity = 1;
    GliderForwardSpeed = 1;
}

void CharRigidController::JumpFollowPlayer(float x, float y, float z) {
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    body->SetIsKinematic(false);
    // Mass works as a gravity setting here: FixedUpdate's force grows with its square, so this
    // body falls 1.3 times as fast as one launched by Jump.
    body->SetMass(1.3f);
    useGravity = true;
    // A NaN in x or z becomes 0 so that it can't spread into the body's position. The vertical
    // part is passed on as given and has to be a real number.
    body->SetVelocity({std::isnan(x) ? 0.0f : x, y, std::isnan(z) ? 0.0f : z});
    JumpStartVelocity = body->Velocity();
    TakeOff(*body);
}

// Marks the height that the lost-fall test in FixedUpdate measures from and arms that test again.
// Any new way of launching the body needs this call, or its fall is measured from the previous
// take-off.
void CharRigidController::TakeOff(engine::Rigidbody& body) {
    m_TakeOff = body.Position();
    m_FallReported = false;
}

float CharRigidController::GravityScale() const {
    // The hybrid meta's heavier fall, except in the finish jump.
    const CharController* c = charController.Get();
    return c && c->IsFinishJump() ? 1.0f : 1.5f;
}

void CharRigidController::FixedUpdate() {
    engine::Rigidbody* flying = rb.Get();
    // Counts only while physics moves the body, since a carried racer may ride far below its last
    // take-off quite normally. The flag is set before FellOffTrack is called, so a long fall is
    // reported once and not on each step.
    if (flying && !flying->IsKinematic() && !m_FallReported &&
        flying->Position().y < m_TakeOff.y - LostFallDepth) {
        m_FallReported = true;
        // Written on the stack: a racer lost mid-race must not stall the frame on the heap.
        std::array<char, 160> line{};
        const auto end = fmt::format_to_n(line.data(), line.size(),
                                          "Racer {}: fell {} m below its take-off without a tube", Name(),
                                          LostFallDepth);
        // format_to_n returns the length the full text would have had, even when it was cut to the
        // buffer, so the view is limited to the array's size.
        engine::Log::Warning(std::string_view(line.data(), std::min(end.size, line.size())));
        if (CharController* c = charController.Get()) c->FellOffTrack();
    }
    // Asked again rather than remembered from above, because FellOffTrack may just have made the
    // body kinematic.
    if (flying && !flying->IsKinematic())
        if (CharController* c = charController.Get())
            c->LandFromJetThrow(flying->Velocity(), GetEngine().GetTime().FixedDeltaTime());
    // The flight routines and the pool clear this flag because they handle the fall themselves;
    // applying this force as well would count gravity twice.
    if (!useGravity) return;
    if (engine::Rigidbody* body = rb.Get()) {
        if (body->IsKinematic()) return;
        // Dividing the force by the mass leaves gravity x mass x scale as the acceleration: 1.5 g
        // for mass 1, 1.95 g for mass 1.3, and 1 g for mass 1 in the finish jump.
        body->AddForce(engine::Physics::Gravity() * body->Mass() * body->Mass() * GravityScale());
    }
}

void CharRigidController::StartFlightControl() {
    _StopFlyingRoutineC();
    m_Flying = StartRoutine(FlightRoutine());
}

// Steers the flight by rewriting the velocity once per fixed step until it is stopped or the body
// is gone. Horizontal speed is replaced each time, so an outside push to it lasts one step at
// most, while the vertical speed is built up from its last value.
engine::Routine CharRigidController::FlightRoutine() {
    // Only the horizontal part counts: a launch of (3, 8, 4) gives a base speed of 5, however
    // steep the jump was.
    const float startSpeed = engine::Vector3f::Magnitude(Vec3{JumpStartVelocity.x, 0, JumpStartVelocity.z});
    useGravity = false;
    const float dt = GetEngine().GetTime().FixedDeltaTime();
    for (;;) {
        engine::Rigidbody* body = rb.Get();
        if (!body) co_return;
        const Vec3 fw = body->GetTransform().Forward();
        // Flattened and normalised again, so pitching the nose down does not take away forward
        // speed; the yaw set by AirControl is what bends the path.
        const Vec3 f = engine::Vector3f::Normalized({fw.x, 0, fw.z});
        const float s = startSpeed * ForwardSpeed * GliderForwardSpeed;
        const float g = GliderGravity + GlideControlGravity;
        const float modifier = charController ? charController->FlyForwardModifier : 1.0f;
        const Vec3 v = body->Velocity();
        body->SetVelocity({f.x * s, v.y + g * GravityForce * dt, f.z * s * modifier});
        co_await engine::NextFixedStep{};
    }
}

void CharRigidController::StartFlightFollowPlayerControl() {
    _StopFlyingRoutineC();
    m_Flying = StartRoutine(FollowPlayerFlightRoutine());
}

// Adds only a fall, 1.2 times GravityForce, and leaves x and z alone, so the horizontal velocity
// JumpFollowPlayer computed carries the racer to its goal without steering.
engine::Routine CharRigidController::FollowPlayerFlightRoutine() {
    useGravity = false;
    const float dt = GetEngine().GetTime().FixedDeltaTime();
    for (;;) {
        engine::Rigidbody* body = rb.Get();
        if (!body) co_return;
        Vec3 v = body->Velocity();
        v.y += GravityForce * 1.2f * dt;
        body->SetVelocity(v);
        co_await engine::NextFixedStep{};
    }
}

void CharRigidController::AirControl(float rot, float tilt) {
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    engine::Transform& t = body->GetTransform();
    const Vec3 e = t.EulerAngles();
    // Brings the angle from 0..360 into -180..180, so 350 becomes -10 before the steering is
    // added. The tilt then replaces the roll instead of adding to it, so holding a tilt does not
    // spin the racer.
    const float yaw = e.y > 180 ? e.y - 360 : e.y;
    t.SetEulerAngles({e.x, yaw + AirControlSensitivity * rot, tilt});
}

void CharRigidController::GliderPhysics() {
    if (engine::Rigidbody* body = rb.Get()) {
        const Vec3 v = body->Velocity();
        // Opening the glider breaks the fall at once to 1 m/s downwards, whatever the speed was;
        // the halved gravity below then lets it build up slowly.
        body->SetVelocity({v.x, -1, v.z});
    }
    GliderGravity = 0.5f;
    const int raceNum = racer_race::RaceNum();
    // A factor on the take-off speed in FlightRoutine: with ForwardSpeed at 1, a take-off at 10
    // glides at 20, or at 13 in race 1 of the shorter levels.
    GliderForwardSpeed = ABTestLoader::General().UseShorterLevels && raceNum == 1 ? 1.3f : 2.0f;
}

void CharRigidController::ChangeGlideControlGravity(float gravity) {
    if (engine::Rigidbody* body = rb.Get()) {
        // Holding the pitch builds drag step by step; pitching further down drops it at once.
        if (gravity <= GlideControlGravity && body->Drag() < GlideMaxDrag)
            body->SetDrag(body->Drag() + 0.1f);
        else
            body->SetDrag(0);
    }
    // Stored last, because the test above compares the new pitch gravity with the previous one.
    GlideControlGravity = gravity;
}

// ---- the pool ----

void CharRigidController::PoolWaterEntered(bool shouldFloat, float waterHeight) {
    // Gravity and both routines are stopped before the pool takes the body, so nothing else writes
    // its velocity while PoolRoutine places it. Entering again while floating restarts the routine
    // from the current position.
    useGravity = false;
    if (m_Pool.IsRunning()) StopRoutine(m_Pool);
    m_Pool = {};
    _StopFlyingRoutineC();
    if (shouldFloat) {
        // Read once on entry and passed by value, so a later change of the flag does not alter the
        // way a racer already in the water comes up.
        const bool flag = GetEngine().GetSystem<RacerLink>().isFinishedWithCollider;
        m_Pool = StartRoutine(PoolRoutine(flag, waterHeight));
    }
}

engine::Routine CharRigidController::PoolRoutine(bool finishedWithCollider, float waterHeight) {
    engine::Rigidbody* body = rb.Get();
    if (!body) co_return;
    if (PoolWaterEffects) PoolWaterEffects->SetActive(true);
    body->SetVelocity({0, 0, 0});
    // Carried from here on: the routine places the body.
    body->SetIsKinematic(true);
    engine::Transform& t = body->GetTransform();
    const float dt = GetEngine().GetTime().FixedDeltaTime();

    Vec3 start = t.Position();
    Vec3 end = start + t.Forward();
    // Overwrites the height that came with the forward step: the dive goes one unit ahead, to a
    // random depth of at least 13 below the surface, so racers don't all sink to the same spot.
    end.y = waterHeight - static_cast<float>(GetEngine().GetRandom().Range(13, 15));
    // Taken before the loop because the loop changes the pitch. LerpAngle goes the short way
    // round, so a start of 350 degrees passes 355 at half time and does not swing back through
    // 175.
    const float startPitch = t.EulerAngles().x;
    for (float e = 0;; e += dt) {
        const float x = Mathf::Clamp01(e / 2);
        const Vec3 r = t.EulerAngles();
        t.SetPositionAndRotation(start + (end - start) * x,
                                 engine::Quaternions::Euler(Mathf::LerpAngle(startPitch, 0, x), r.y, r.z));
        // Tested after the body is placed, so the last pass lands exactly on the end pose before
        // the loop is left.
        if (x >= 1) break;
        co_await engine::NextFixedStep{};
    }
    if (CharController* c = charController.Get())
        if (c->charVisualController) c->charVisualController->CharacterAnimationSwim();
    co_await engine::WaitForSeconds{0.3f};

    start = t.Position();
    end = {start.x, waterHeight - 0.1f, start.z};
    // The dive has levelled the pitch, so forward is horizontal by now and these 10 units move the
    // racer on without lifting it from 0.1 below the surface. A finish with the collider rises
    // straight up instead.
    if (!finishedWithCollider) end += t.Forward() * 10.0f;
    for (float e = 0;; e += dt) {
        // Time runs over 3 s for the path, but the pitch uses 3 * x and is done after the first:
        // at 0.5 s x is about 0.17 and the pitch -15, and from 1 s on it stays at -30.
        const float x = e / 3;
        const Vec3 r = t.EulerAngles();
        t.SetPositionAndRotation(
            start + (end - start) * Mathf::Clamp01(PoolExitCurve.Evaluate(x)),
            engine::Quaternions::Euler(Mathf::LerpAngle(0, -30, Mathf::Clamp01(3 * x)), r.y, r.z));
        if (x >= 1) break;
        co_await engine::NextFixedStep{};
    }
    // The curve need not end at exactly 1, so the final position is set outright before
    // PoolWaterExit takes over.
    t.SetPosition(end);
    if (CharController* c = charController.Get()) c->PoolWaterExit();
    if (PoolWaterExitEffects) PoolWaterExitEffects->SetActive(true);
}

// ---- effects ----

void CharRigidController::BumpSpark(float x, float y, float z) {
    if (BumpSparkContainer) BumpSparkContainer->GetTransform().SetPosition({x, y, z});
    if (bumpSpark) {
        // Switching it off first restarts an effect that is still showing from the last bump;
        // setting an active object active again would do nothing.
        bumpSpark->SetActive(false);
        bumpSpark->SetActive(true);
    }
}

void CharRigidController::BumpTrail() {
    // Emission goes by distance moved, so a racer standing still leaves no trail; StopBumpTrail
    // sets the rate to 0 and lets the particles already out fade.
    if (engine::ParticleSystem* p = bumpParticle.Get()) p->Emission().rateOverDistance = kBumpTrailRate;
}

void CharRigidController::StopBumpTrail() {
    if (engine::ParticleSystem* p = bumpParticle.Get()) p->Emission().rateOverDistance = 0;
}

void CharRigidController::SetElectricVFX(bool on) {
    if (engine::ParticleSystem* p = electricParticle.Get()) {
        if (on)
            p->Play(true);
        else
            p->Stop(true);
    }
}

void CharRigidController::AddMultiplier() {
    ++multiplierCount;
    engine::TextMesh* label = multiplierText.Get();
    if (!label) return;
    label->SetText("Coins x" + std::to_string(multiplierCount));
    engine::Transform& t = label->GetTransform();
    // Completes a punch still running, so the label is back at its rest scale before the next one;
    // otherwise quick pickups would punch from a swollen size and leave it there.
    engine::Tweens::Kill(t, true);
    engine::Tweens::PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.4f, 10, 1);
}

float CharRigidController::GetCharRadius() const {
    const engine::SphereCollider* s = sphereCollider.Get();
    // Only the x scale is used, so the racer has to be scaled evenly: a radius of 0.5 at scale 2
    // gives 1. Without a sphere the result is a fixed 0.5.
    return s ? s->Radius() * GetTransform().LocalScale().x : 0.5f;
}

void CharRigidController::NoTubesAtBottom() {
    if (CharController* c = charController.Get()) c->NoTubesAtBottom();
}

// ---- contacts, by the tag of the other collider ----

void CharRigidController::OnTriggerEnter(engine::Collider& other) {
    CharController* c = charController.Get();
    // An inactive racer takes no new contacts, but OnTriggerExit leaves this test out so that
    // contacts begun earlier can still end.
    if (!c || !c->ActiveCharacter) return;
    engine::GameObject& go = other.GetGameObject();
    RacerLink& link = GetEngine().GetSystem<RacerLink>();
    const std::string& tag = go.Tag();
    // The first two rows never end the dispatch.
    if (tag == "powerup" && link.PowerupTriggered) link.PowerupTriggered(*c, go);
    if (tag == "gem" && c->IsPlayer()) c->GemTriggered();
    if (tag == "tube") {
        // The tube volumes, not the wall (its solid collider carries the tag for the rays): a
        // racer falling past the outside of a channel's wall has not come back into the tube.
        if (other.IsTrigger()) c->CharacterEnteredTube(go);
    } else if (tag == "character") {
        c->CharactersTriggered(go);
    } else if (tag == "booster") {
        c->BoosterTriggered(go);
    } else if (tag == "obstacle") {
        // The wall event is for the player alone, while the obstacle itself acts on bots as well.
        if (c->IsPlayer()) EventBus::OnWallHit().Invoke();
        c->ObstacleTriggered(go);
    } else if (tag == "pendulum") {
        c->PendulumTriggered(go);
    } else if (tag == "roof") {
        c->RoofTriggered();
    } else if (tag == "gameOver") {
        if (c->IsPlayer() && link.GameStarted && link.GameStarted() && link.PlayerGameOver)
            link.PlayerGameOver();
    } else if (tag == "topPoolWater" && ABTestLoader::General().UseFinishMagnetism) {
        // With finish magnetism switched off this tag matches no row, and the racer falls through
        // the top water as if it were not there.
        c->TopPoolWaterEntered();
    } else if (tag == "poolWater") {
        c->PoolWaterEntered(&go);
    } else if (tag == "midAirCollectable") {
        if (c->IsPlayer()) {
            if (link.PlayerMidAirCollectable) link.PlayerMidAirCollectable(go);
            racer_feedback::Sfx(SFXAudioType::gliderPickup);
        }
    } else if (tag == "sharkCollectable") {
        // nothing
    } else if (tag == "poolCollectable") {
        if (c->IsPlayer() && link.PlayerPoolCollectable) link.PlayerPoolCollectable(go);
    } else if (tag == "jetstream") {
        // The first event goes out for any racer and the second for the player on top of it, so a
        // listener to both hears the player twice.
        EventBus::OnHitSprinkler().Invoke();
        if (c->IsPlayer()) EventBus::OnPlayerHitSprinkler().Invoke();
        c->JetstreamTriggered();
    } else if (tag == "airRing") {
        c->AirRingTriggered(go);
    } else if (tag == "keyCollectable") {
        if (c->IsPlayer() && link.PlayerKeyCollectable) link.PlayerKeyCollectable(go);
    } else if (tag == "WallAvoid") {
        if (c->IsPlayer()) EventBus::OnWallAvoid().Invoke();
    }
}

void CharRigidController::OnTriggerExit(engine::Collider& other) {
    CharController* c = charController.Get();
    if (!c) return;
    engine::GameObject& go = other.GetGameObject();
    const std::string& tag = go.Tag();
    // The same trigger test as on entry, so that each exit reported belongs to a tube volume that
    // could have reported an entry.
    if (tag == "tube" && other.IsTrigger()) c->CharacterExitedTube(go);
    if (tag == "character") c->CharactersParted(go);
    // The forced exit throws out a racer riding the piece; one already in the air flies on.
    if (tag == "tubeExit" && c->characterStatus() == CharacterStatus::OnTube) c->CharacterExitedTube_();
    // Leaving any air ring ends the boost state, for bots and for the player alike.
    if (tag == "airRing") isAirBoosting = false;
}
