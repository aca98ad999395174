// The racer on the tube wall: the step, the tube volumes held, the track objects met while
// riding and the end of the ride.
#include "characters/RacerRiding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/RacerFeedback.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/EulerReads.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/track/TubeSceneController.hpp"

using engine::Vec3;
using engine::Quaternions::Euler;
namespace V = engine::Vector3f;

namespace {
// The angle between two directions, 0 when they are too short to tell (a racer standing
// still has no direction to steer by).
float GuardedAngle(Vec3 a, Vec3 b, bool& tooShort) {
    tooShort = V::Magnitude(a) * V::Magnitude(b) < 1e-15f;
    return tooShort ? 0.0f : V::Angle(a, b);
}
}  // namespace

void RacerRiding::ResetForRace() {
    m_Status = CharRidingStatus::Normal;
    m_TopPoolEntered = false;
    m_FinishReported = false;
    m_RaceFinishReported = false;
    m_EnteredPool = false;
    m_Tubes.clear();
}

// ---- the step ----

void RacerRiding::BindStep(bool is360) {
    PathFollower* follower = m_Owner->pathFollower.Get();
    if (!follower) return;
    if (m_FollowBound && m_Follow360 == is360) return;
    m_FollowBound = true;
    m_Follow360 = is360;
    if (is360)
        follower->SetFollowerUpdateCallback([this] { Step360(); });
    else
        follower->SetFollowerUpdateCallback([this] { Step(); });
}

void RacerRiding::Step() {
    CharController& r = *m_Owner;
    if (m_Status == CharRidingStatus::Rode) return;
    KeepApart();
    PlacePivot();
    if (r.charVisualController) r.charVisualController->RollAnimation();
    PlaceBody(false);
    MeasureVelocity();
    ReportProgress();
}

void RacerRiding::Step360() {
    CharController& r = *m_Owner;
    KeepApart();
    PlacePivot360();
    if (r.charVisualController) r.charVisualController->RollAnimation();
    PlaceBody(true);
    MeasureVelocity();
    ReportProgress();
}

void RacerRiding::KeepApart() {
    const float roll = m_Owner->Spacing().Part();
    if (roll != 0) m_Owner->SetCurrentRot(m_Owner->Steering().Roll() + roll, false);
}

void RacerRiding::PlacePivot() {
    CharController& r = *m_Owner;
    engine::Transform* p = r.Pivot();
    engine::Transform* f = r.Follower();
    if (!p || !f) return;
    // Only the follower's pitch and heading and the pivot's own roll are read.
    const engine::Vec2 fe = engine::Quaternions::ToEulerXY(f->Rotation());
    const float dt = r.GetEngine().GetTime().FixedDeltaTime();
    // The steering angle is reached gradually, over the shorter way round; parting from a racer
    // it overlaps moves the racer at once (KeepApart).
    const float roll =
        r.Steering().PivotRoll(engine::Quaternions::ToEulerZ(p->LocalRotation()) + r.Spacing().TakeRoll(), dt);
    p->SetPositionAndRotation(f->Position(), Euler(fe.x, fe.y, roll));
}

void RacerRiding::PlacePivot360() {
    CharController& r = *m_Owner;
    engine::Transform* p = r.Pivot();
    engine::Transform* f = r.Follower();
    if (!p || !f) return;
    const Vec3 fe = f->LocalEulerAngles();
    p->SetPositionAndRotation(f->Position(), Euler(fe.x, fe.y, fe.z + r.Steering().Roll()));
}

bool RacerRiding::PivotPoseNow(PivotPose& out) const {
    engine::Transform* p = m_Owner->Pivot();
    if (!p) return false;
    out.position = p->Position();
    out.rotation = p->Rotation();
    out.up = engine::Quaternions::Rotate(out.rotation, engine::Vectors::Up);
    return true;
}

bool RacerRiding::CastDown() {
    PivotPose pivot;
    return PivotPoseNow(pivot) && CastDownFrom(pivot);
}

bool RacerRiding::CastDownOnTube() {
    return CastDown() && m_Hit.gameObject && m_Hit.gameObject->CompareTag(CharController::TubeTag);
}

bool RacerRiding::CastDownFrom(const PivotPose& pivot) {
    const Vec3 down = -pivot.up;
    // The piece under the follower answers for its own wall: past an open channel's rim there
    // is nothing below, whatever the ray would meet further on. The world query serves only
    // where the piece cannot answer (off the track, or a piece without its own geometry).
    switch (m_TubeRay.Ask(m_Owner->pathFollower.Get(), pivot.position, down, m_LayerMask, m_Hit)) {
        case TubeRay::Answer::Hit:
            return true;
        case TubeRay::Answer::NoWall:
            m_Hit = engine::RaycastHit{};
            return false;
        case TubeRay::Answer::AskTheWorld:
            break;
    }
    m_Hit = engine::RaycastHit{};
    return engine::Physics::Raycast(pivot.position, down, m_Hit, engine::Physics::Infinity, m_LayerMask);
}

void RacerRiding::PlaceBody(bool is360) {
    // One read of the pivot serves the ray and the placement: nothing moves it in between.
    PivotPose pivot;
    m_TubeBelow = PivotPoseNow(pivot) && CastDownFrom(pivot);
    if (m_Owner->characterStatus() != CharacterStatus::OnTube) return;  // the body is left to physics
    // Rolled past the rim with no tube volume held: the racer leaves the tube here, from the rim
    // where the body last sat. A racer high on the wall is out of the volumes before its ray
    // misses the wall, so leaving the last volume alone cannot tell it (see ExitedTube).
    if (!m_TubeBelow && m_Tubes.empty() && m_Owner->Flight().TubeChecks()) {
        LeaveTube();
        return;
    }
    if (m_TubeBelow) {
        if (!m_Hit.gameObject || !m_Hit.gameObject->CompareTag(CharController::TubeTag)) return;
        if (is360)
            PlaceOnHit360(pivot);
        else
            PlaceOnHit(pivot);
    } else {
        PlaceWithoutWall();
    }
}

void RacerRiding::PlaceOnHit(const PivotPose& pivot) {
    CharController& r = *m_Owner;
    engine::Transform* b = r.Body();
    if (!b) return;
    const engine::Quat pr = pivot.rotation;
    const Vec3 right = engine::Quaternions::Rotate(pr, engine::Vectors::Right);
    bool tiny = false;
    const float lean = GuardedAngle(m_Hit.normal, pivot.up, tiny);
    const float sideAngle = GuardedAngle(right, m_Hit.normal, tiny);
    const float s = !tiny && sideAngle > 90 ? 1.0f : -1.0f;
    const Vec3 pe = engine::Quaternions::ToEuler(pr);
    const float dt = r.GetEngine().GetTime().FixedDeltaTime();
    const float f = engine::Mathf::LerpAngle(engine::Quaternions::ToEulerZ(b->Rotation()), pe.z + lean * s,
                                             engine::Mathf::Clamp01(m_NormalReaction * dt));
    b->SetPositionAndRotation(m_Hit.point, Euler(pe.x, pe.y, f));
    if (engine::Transform* v = r.Visual()) m_WallOffset = v->Position() - pivot.position;
}

void RacerRiding::PlaceOnHit360(const PivotPose& pivot) {
    CharController& r = *m_Owner;
    engine::Transform* p = r.Pivot();
    if (!p || !r.rb) return;
    const Vec3 right = engine::Quaternions::Rotate(pivot.rotation, engine::Vectors::Right);
    bool tiny = false;
    const float lean = GuardedAngle(m_Hit.normal, pivot.up, tiny);
    const float side = GuardedAngle(right, m_Hit.normal, tiny) > 90 ? 1.0f : -1.0f;
    const Vec3 pe = p->LocalEulerAngles();
    // On a 360-degree tube the physics engine moves the body, so it sweeps the loop.
    r.rb->MovePosition(m_Hit.point);
    r.rb->MoveRotation(Euler(pe.x, pe.y, pe.z + side * lean));
    if (engine::Transform* v = r.Visual()) m_WallOffset = v->Position() - pivot.position;
}

void RacerRiding::PlaceWithoutWall() {
    engine::Transform* p = m_Owner->Pivot();
    engine::Transform* b = m_Owner->Body();
    if (!p || !b) return;
    b->SetPosition(p->Position() - p->Up() * V::Magnitude(m_WallOffset));
    b->SetLocalRotation(p->LocalRotation());
}

void RacerRiding::MeasureVelocity() {
    engine::Transform* v = m_Owner->Visual();
    if (!v) return;
    const Vec3 pos = v->Position();
    if (V::SqrMagnitude(pos - m_LastPos) < 1e-10f) return;
    const float now = m_Owner->GetEngine().GetTime().FixedTime();
    const float dt = now - m_LastTime;
    if (dt > 0) m_Velocity = (pos - m_LastPos) / dt;
    m_LastPos = pos;
    m_LastTime = now;
}

void RacerRiding::ReportProgress() {
    CharController& r = *m_Owner;
    RacerLink& link = r.Link();
    if (r.IsPlayer()) {
        if (link.UpdatePlayerSliderPos) link.UpdatePlayerSliderPos();
    } else if (r.RacePosition() == 0 && r.pathFollower && link.UpdateLeaderSliderPos) {
        link.UpdateLeaderSliderPos(r.pathFollower->FollowerDistancePassed);
    }
    if (!r.IsPlayer() && link.BotUpdatePassedDistance && r.pathFollower)
        link.BotUpdatePassedDistance(r, r.pathFollower->FollowerDistancePassed);
}

// ---- tube volumes ----

void RacerRiding::EnteredTube(engine::GameObject& tube) {
    CharController& r = *m_Owner;
    if (m_Tubes.empty() && r.Flight().TubeChecks() && r.characterStatus() != CharacterStatus::OnTube)
        r.CharacterLanded();
    if (const TubeSceneController* piece = tube.GetComponentInParent<TubeSceneController>()) {
        RacerContacts& contacts = r.Contacts();
        if (piece->IsBooster()) {
            // The tube's boost holds one value for as long as the racer rides it: the next volume
            // of the same tube would restart it with that same value, so it is left running.
            const bool held = contacts.SpeedLocked() &&
                              r.charIteractionStatus() == CharIteractionStatus::Boosting &&
                              contacts.SpeedChanging();
            contacts.LockSpeed(true);
            if (!held) r.Boost(nullptr, std::numeric_limits<float>::max());
        } else if (piece->IsBrake()) {
            contacts.LockSpeed(true);
            r.Slow(1, 1);
        }
    }
    const bool known =
        std::any_of(m_Tubes.begin(), m_Tubes.end(),
                    [&](const engine::Ref<engine::GameObject>& t) { return t.Get() == &tube; });
    if (!known) m_Tubes.emplace_back(&tube);
}

void RacerRiding::ExitedTube(engine::GameObject& tube) {
    CharController& r = *m_Owner;
    std::erase_if(m_Tubes, [&](const engine::Ref<engine::GameObject>& t) { return !t || t.Get() == &tube; });
    if (m_Tubes.empty() && !m_TubeBelow && r.Flight().TubeChecks()) LeaveTube();
    if (const TubeSceneController* piece = tube.GetComponentInParent<TubeSceneController>()) {
        if (piece->IsBooster()) {
            r.Contacts().LockSpeed(false);
            r.ForceStopBoosting();
        } else if (piece->IsBrake()) {
            r.Contacts().LockSpeed(false);
            r.ForceStopSlow();
        }
    }
}

void RacerRiding::LeaveTube() {
    switch (m_Owner->charIteractionStatus()) {
        case CharIteractionStatus::BumpedToLeft:
        case CharIteractionStatus::BumpedToRight:
            m_Owner->JumpFromBump();
            break;
        default:
            m_Owner->JumpFromControl();
            break;
    }
}

// ---- track objects ----

void RacerRiding::Roof() {
    m_Owner->SetCharacterStatus(CharacterStatus::ControlJumped);
    m_Owner->Jump(true, false);
}

void RacerRiding::Jetstream() {
    CharController& r = *m_Owner;
    if (r.SharkModeEnabled()) return;
    racer_feedback::Effect([](SoundEffect& s) { s.Stop_SpeedBoost(); });
    if (r.IsPlayer()) {
        if (r.Link().PlayerShieldOn && r.Link().PlayerShieldOn()) return;
        if (r.Link().JetStreamUsed) r.Link().JetStreamUsed();
        racer_feedback::Sfx(SFXAudioType::waterJetTrigger);
    }
    if (r.characterStatus() == CharacterStatus::OnTube) {
        r.SetCharacterStatus(CharacterStatus::ControlJumped);
        r.Jump(true, true);
    }
}

void RacerRiding::AirRing(engine::GameObject& volume) {
    CharController& r = *m_Owner;
    if (!r.charRigidController) return;
    r.charRigidController->airBoostDirection =
        r.Link().AirRingBoost ? r.Link().AirRingBoost(volume) : volume.GetTransform().Forward();
    r.StartRoutine(AirRingRoutine());
}

engine::Routine RacerRiding::AirRingRoutine() {
    CharController& r = *m_Owner;
    CharRigidController* rigid = r.charRigidController.Get();
    if (!rigid) co_return;
    rigid->isAirBoosting = true;
    if (r.IsPlayer() && r.Link().CameraSpeedLines) r.Link().CameraSpeedLines(true);
    while ((rigid = r.charRigidController.Get()) && rigid->isAirBoosting) {
        if (r.rb) r.rb->AddForce(rigid->airBoostDirection * 1000.0f);
        co_await engine::NextFrame{};
    }
    if (r.IsPlayer() && r.Link().CameraSpeedLines) r.Link().CameraSpeedLines(false);
}

void RacerRiding::Gem() {
    if (m_Owner->Link().AddGems) m_Owner->Link().AddGems(1);
    racer_feedback::Effect([](SoundEffect& s) { s.PlayKeySpawn(); });
    racer_feedback::Haptic(m_Owner->GetEngine(), Haptic::HapticEvent::PlayerImpact);
}

// ---- the end of the ride ----

void RacerRiding::ReachedLastTube() {
    CharController& r = *m_Owner;
    // A second finish trigger in the same race changes nothing.
    if (m_FinishReported) return;
    m_TopPoolEntered = true;
    r.FinishJump();
    RacerLink& link = r.Link();
    if (!r.IsPlayer()) {
        if (link.BotReachedLastTubeEnd) link.BotReachedLastTubeEnd(r);
    } else {
        if (!m_RaceFinishReported && link.PlayerReachedLastTubeEnd) link.PlayerReachedLastTubeEnd();
        m_RaceFinishReported = true;
        if (link.PlayerStopSharkMode) link.PlayerStopSharkMode();
    }
    ReportFinishLine();
    r.HideBubble();
}

void RacerRiding::ReportFinishLine() {
    if (m_FinishReported) return;
    m_FinishReported = true;
    racer_race::CharReachedFinishLine();
    if (m_Owner->Link().OnCharReachFinishLine) m_Owner->Link().OnCharReachFinishLine(*m_Owner);
}

void RacerRiding::TopPoolWaterEntered() {
    CharController& r = *m_Owner;
    RacerLink& link = r.Link();
    if (!r.IsPlayer() || m_TopPoolEntered || !(link.GameStarted && link.GameStarted())) return;
    m_TopPoolEntered = true;
    r.Flight().CloseGlider();
    if (r.charRigidController) r.charRigidController->_StopFlyingRoutineC();
    EventBus::OnFinishJumpStart().Invoke();
    if (r.finishJumpCallback) r.finishJumpCallback();
    r.DoJump(false, false, false, true, true);
    if (!m_RaceFinishReported && link.RaceFinished) link.RaceFinished(true);
    m_RaceFinishReported = true;
    if (link.PlayerStopSharkMode) link.PlayerStopSharkMode();
}

void RacerRiding::PoolWaterEntered(engine::GameObject* water) {
    CharController& r = *m_Owner;
    if (m_EnteredPool) return;
    RacerLink& link = r.Link();
    ReportFinishLine();
    r.HideBubble();
    m_EnteredPool = true;
    if (!r.IsPlayer()) racer_race::BotEnteredPool();
    const bool started = link.GameStarted && link.GameStarted();
    if (r.IsPlayer()) {
        // Once the player's race is over the pool is only scenery.
        if (!started) return;
        if (link.PlayerCharacterLanded) link.PlayerCharacterLanded(false, false);
        if (!m_RaceFinishReported && link.PlayerTriggeredFinishCollider) link.PlayerTriggeredFinishCollider();
        m_RaceFinishReported = true;
        EventBus::OnEnterPool().Invoke();
        if (link.EnteredPool) link.EnteredPool();
        if (!m_TopPoolEntered) EventBus::OnLandedPoolDirectly().Invoke();
        if (r.charVisualController) r.charVisualController->CharacterAnimationDiveJump(true);
        r.Flight().CloseGlider();
        racer_feedback::Sfx(SFXAudioType::finishWaterSplash);
    }
    // The finish jump's pitch-down would fight the float for the body.
    r.Flight().StopJumpAnimations();
    float waterLine = r.Body() ? r.Body()->Position().y : 0;
    if (engine::Transform* surface = racer_race::PoolWater(r.GetEngine()))
        waterLine = surface->Position().y;
    else if (water)
        waterLine = water->GetTransform().Position().y;
    if (r.charRigidController) r.charRigidController->PoolWaterEntered(true, waterLine);
}

void RacerRiding::PoolWaterExit() {
    CharController& r = *m_Owner;
    if (r.IsPlayer() && r.Link().ExitedPool) r.Link().ExitedPool();
    if (r.charVisualController) r.charVisualController->CharacterAnimationIdleSwim();
}
