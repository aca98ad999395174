/*
 * Turns contacts into a status, a change of speed or roll over time, and callbacks to the game.
 * The bump and brake handlers end a running boost before they set a new status, since ending a
 * boost puts the status back to Normal. They then start one of two coroutines on the owner, which
 * write the speed or the roll in fixed steps. A coroutine stopped early skips its closing steps,
 * so the ForceStop methods do them instead.
 */
#include "characters/RacerContacts.hpp"

#include <cmath>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/RacerFeedback.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/RoutineRoom.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/LevelManager.hpp"

using engine::Vec3;

namespace {
// With no level manager or no provider, a boost still gets a setting whose curve is flat at 1, so
// its strength does not change until it ends.
LevelSetting BoosterSetting() {
    if (LevelManager* lm = LevelManager::Instance())
        if (ILevelSettingProvider* p = lm->LevelSettingProvider()) return p->GetSetting();
    return LevelSetting{engine::AnimationCurve({{0, 1}, {1, 1}}), 20, 3};
}
}  // namespace

void RacerContacts::Stop(engine::RoutineHandle& h) {
    if (h.IsRunning()) m_Owner->StopRoutine(h);
    h = {};
}

void RacerContacts::ResetForRace() {
    m_Kills = 0;
    m_KillsWhileShark = 0;
}

// ---- trails ----

void RacerContacts::StartBumpTrail() {
    if (m_Owner->charRigidController) m_Owner->charRigidController->BumpTrail();
}
void RacerContacts::StopBumpTrail() {
    if (m_Owner->charRigidController) m_Owner->charRigidController->StopBumpTrail();
}

// ---- speed-change routine ----

void RacerContacts::StartSpeedRoutine(float duration, float maxAcc, const engine::AnimationCurve& curve,
                                      Finished finished) {
    Stop(m_SpeedChange);
    m_SpeedChange = m_Owner->StartRoutine(SpeedChangingRoutine(duration, maxAcc, curve, finished));
}

// The curve is taken by value because the coroutine outlives its caller: Boost passes one from a
// local LevelSetting that is gone after the call. The speed is the curve at the elapsed share of
// the duration, times maxAcc: 1.5 s into 3 s, a curve value of 1 and a maxAcc of 20 give 20.
engine::Routine RacerContacts::SpeedChangingRoutine(float duration, float maxAcc,
                                                    engine::AnimationCurve curve, Finished finished) {
    CharController& r = *m_Owner;
    const engine::Time& time = r.GetEngine().GetTime();
    const float start = time.GameTime();
    // A duration of 0 or less (editor data) is over at once rather than dividing by it.
    if (duration > 0) {
        for (;;) {
            const float t = (time.GameTime() - start) / duration;
            r.SetSpeed(curve.Evaluate(t) * maxAcc);
            co_await engine::NextFixedStep{};
            // Tested after the wait, so the curve's end value holds for one fixed step before the
            // speed drops to 0.
            if (t >= 1) break;
        }
    }
    r.SetSpeed(0);
    // Null for a brake that is not real: such a brake set no status, so there is none to put back.
    if (finished) (this->*finished)();
}

// Undoes what Boost switched on but leaves the coroutine and the speed alone, so it serves both as
// the coroutine's last step and as a cleanup that other methods call directly.
void RacerContacts::BoostingFinished() {
    CharController& r = *m_Owner;
    r.Riding().EndRidingStatus();
    r.SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    if (r.charVisualController) r.charVisualController->StopBoostAnimation();
    if (r.boosterTrails) r.boosterTrails->SetActive(false);
    StopBumpTrail();
}

void RacerContacts::AccelerationFinished() {
    m_Owner->SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    StopBumpTrail();
}

void RacerContacts::BrakeFinished() {
    m_Owner->SetCharacterIteractionStatus(CharIteractionStatus::Normal);
}

void RacerContacts::ForceStopBoosting() {
    Stop(m_SpeedChange);
    m_Owner->SetSpeed(0);
    BoostingFinished();
}

void RacerContacts::ForceStopSlow() {
    Stop(m_SpeedChange);
    m_Owner->SetSpeed(0);
    m_Owner->SetCharacterIteractionStatus(CharIteractionStatus::Normal);
}

void RacerContacts::Slow() {
    if (m_Owner->charIteractionStatus() == CharIteractionStatus::Boosting) BoostingFinished();
    StopBumpTrail();
}

// ---- boosts, speed-ups and brakes ----

void RacerContacts::Boost(engine::GameObject* boosterPad, float duration) {
    CharController& r = *m_Owner;
    if (r.charVisualController) r.charVisualController->BoostAnimation();
    if (boosterPad && r.Link().BoosterPadBoost) r.Link().BoosterPadBoost(*boosterPad);
    r.SetCharacterIteractionStatus(CharIteractionStatus::Boosting);
    Stop(m_SpeedChange);
    const LevelSetting s = BoosterSetting();
    // A negative duration asks for the level's own, as BoosterHit does with -1; 0 is kept and ends
    // at once.
    StartSpeedRoutine(duration < 0 ? s.AccelerationDuration : duration, s.MaxAcceleration,
                      s.AccelerationCurve, &RacerContacts::BoostingFinished);
    if (r.IsPlayer() && r.Link().PlayerBoost) r.Link().PlayerBoost();
    StopBumpTrail();
    if (r.boosterTrails) r.boosterTrails->SetActive(true);
}

void RacerContacts::BoosterHit(engine::GameObject& volume) {
    CharController& r = *m_Owner;
    // The pad is looked for two levels above the trigger volume; with fewer parents the boost
    // still runs, without the pad's callback.
    engine::Transform* parent = volume.GetTransform().Parent();
    engine::Transform* grand = parent ? parent->Parent() : nullptr;
    Boost(grand ? &grand->GetGameObject() : nullptr, -1);
    if (r.IsPlayer()) {
        EventBus::OnBoosterPick().Invoke();
        racer_feedback::Haptic(r.GetEngine(), Haptic::HapticEvent::BoosterPickUp);
        racer_feedback::Effect([](SoundEffect& s) { s.Play_SpeedBoostPickup(); });
    }
}

void RacerContacts::Accelerate(CharController* bumper) {
    CharController& r = *m_Owner;
    m_Bumper = engine::Ref<CharController>(bumper);
    m_LastBumpedTime = r.GetEngine().GetTime().GameTime();
    if (r.charIteractionStatus() == CharIteractionStatus::Boosting) BoostingFinished();
    r.SetCharacterIteractionStatus(CharIteractionStatus::BumpedForward);
    if (bumper && bumper->IsPlayer()) EventBus::OnBump().Invoke(CharIteractionStatus::BumpedForward);
    Stop(m_SpeedChange);
    StartBumpTrail();
    const InteractionTuning& k = r.Link().tuning;
    // On a locked speed the change still runs for its full time but at strength 0, so the status
    // and the trail behave as usual.
    StartSpeedRoutine(k.AccelerationDuration, k.MaxAcceleration * (m_SpeedLocked ? 0.0f : 1.0f),
                      k.AccelerationCurve, &RacerContacts::AccelerationFinished);
}

void RacerContacts::Brake(bool realBrake, float brakeMultiply, float durMultiply) {
    CharController& r = *m_Owner;
    if (r.charIteractionStatus() == CharIteractionStatus::Boosting) BoostingFinished();
    StopBumpTrail();
    if (realBrake) {
        if (r.disableControlCallback) r.disableControlCallback();
        // Kept in no handle, so a later contact that replaces the brake does not cancel it and
        // control still comes back after 0.3 s.
        r.StartRoutine(EnableControlAfter(0.3f));
    }
    Stop(m_SpeedChange);
    if (realBrake) r.SetCharacterIteractionStatus(CharIteractionStatus::BumpedBackward);
    const InteractionTuning& k = r.Link().tuning;
    // An obstacle hit with multipliers 2.5 and 4 turns a tuned duration of 0.5 into 2 s, and on a
    // locked speed its strength is 2.5 * 20 = 50 times MaxBraking.
    StartSpeedRoutine(k.BrakingDuration * durMultiply,
                      k.MaxBraking * brakeMultiply * (m_SpeedLocked ? 20.0f : 1.0f), k.BrakingCurve,
                      realBrake ? &RacerContacts::BrakeFinished : nullptr);
}

void RacerContacts::KeepRoutineRoom() {
    engine::KeepRoutineRoom(*m_Owner, EnableControlAfter(0));
}

engine::Routine RacerContacts::EnableControlAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (m_Owner->enableControlCallback) m_Owner->enableControlCallback();
}

void RacerContacts::BumpStopControl() {
    if (m_Owner->disableControlCallback) m_Owner->disableControlCallback();
    m_Owner->StartRoutine(EnableControlAfter(0));
}

// ---- side bumps ----

void RacerContacts::SideBump(float force, float direction, CharController* bumper) {
    CharController& r = *m_Owner;
    // An infinite force less any decrement is still infinite, so BumpingRoutine would never end.
    if (!std::isfinite(force)) {
        engine::Log::Error("Racer {}: {} is not a number ({}); ignored", r.Name(), "bump force", force);
        return;
    }
    m_Bumper = engine::Ref<CharController>(bumper);
    m_LastBumpedTime = r.GetEngine().GetTime().GameTime();
    if (bumper) PushApart(*bumper);
    if (r.charIteractionStatus() == CharIteractionStatus::Boosting) ForceStopBoosting();
    r.SetCharacterIteractionStatus(direction < 0 ? CharIteractionStatus::BumpedToLeft
                                                 : CharIteractionStatus::BumpedToRight);
    Stop(m_SideBump);
    m_SideBump = r.StartRoutine(BumpingRoutine(force, direction, bumper && bumper->IsPlayer()));
}

void RacerContacts::StopSideBump() {
    Stop(m_SideBump);
    StopBumpTrail();
}

// Finds the first roll, going away from the bumper, at which the two racers stand apart. The pivot
// is turned step by step as a trial and then put back; only the roll that was found goes to the
// steering. With radii of 0.5 and 0.5 the search ends once the distance passes 1.5.
void RacerContacts::PushApart(CharController& bumper) {
    CharController& r = *m_Owner;
    engine::Transform* pivot = r.Pivot();
    engine::Transform* body = r.Body();
    engine::Transform* otherBody = bumper.Body();
    if (!pivot || !body || !otherBody || !r.charRigidController || !bumper.charRigidController) return;
    const float reach = r.charRigidController->GetCharRadius() + bumper.charRigidController->GetCharRadius();
    const Vec3 d = body->Position() - otherBody->Position();
    const Vec3 right = body->Right();
    // The angle to a near-zero vector means nothing, so two bodies in one place part by positive
    // steps.
    const bool tiny = engine::Vector3f::Magnitude(d) * engine::Vector3f::Magnitude(right) < 1e-15f;
    const float step = tiny || engine::Vector3f::Angle(d, right) < 90 ? 0.2f : -0.2f;
    const engine::Quat saved = pivot->LocalRotation();
    const float radius = engine::Vector3f::Magnitude(r.Riding().WallOffset());
    const Vec3 other = otherBody->Position();
    // At most one full turn: when nothing separates the two, the roll comes back to its start.
    for (int i = 0; i < 1800; ++i) {
        const Vec3 e = pivot->LocalEulerAngles();
        pivot->SetLocalEulerAngles({e.x, e.y, e.z + step});
        // The trial place on the wall, one wall offset below the pivot; this loop turns only the
        // pivot.
        const Vec3 p = pivot->Position() - pivot->Up() * radius;
        if (engine::Vector3f::Distance(p, other) > 1.5f * reach) break;
    }
    const float roll = pivot->LocalEulerAngles().z;
    // Angles above 180 become negative, so 350 is passed on as -10.
    r.Steering().PushTo(roll > 180 ? roll - 360 : roll);
    pivot->SetLocalRotation(saved);
    if (r.controlFeedbackCallback) r.controlFeedbackCallback(r.Steering().Roll());
}

engine::Routine RacerContacts::BumpingRoutine(float force, float direction, bool sparkOfPlayer) {
    CharController& r = *m_Owner;
    if (r.disableControlCallback) r.disableControlCallback();
    if (engine::Transform* body = r.Body()) {
        CharRigidController* spark = r.charRigidController.Get();
        // A bump by the player uses the spark of the player's own controller, but at this racer's
        // position.
        if (sparkOfPlayer && m_Bumper && m_Bumper->charRigidController)
            spark = m_Bumper->charRigidController.Get();
        const Vec3 p = body->Position();
        if (spark) spark->BumpSpark(p.x, p.y, p.z);
    }
    StartBumpTrail();
    const float k = r.Link().tuning.BumpForceDecreasingK;
    const float dt = r.GetEngine().GetTime().FixedDeltaTime();
    // A decrement of 0 or less would never use the force up: such a bump ends at once.
    while (k > 0 && force > 0) {
        // The decrement comes before the push: force 20 with k 100 and a step of 0.02 loses 2 per
        // step, so the roll moves by 18, 16, 14 and so on down to 0, 90 in total.
        force -= k * dt;
        r.SetCurrentRot(r.Steering().SignedRoll() + force * direction, false);
        co_await engine::NextFixedStep{};
    }
    StopBumpTrail();
    r.SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    if (r.enableControlCallback) r.enableControlCallback();
}

void RacerContacts::PendulumHit(engine::GameObject& volume) {
    CharController& r = *m_Owner;
    const bool right = r.Link().PendulumDirection ? r.Link().PendulumDirection(volume) : false;
    m_LastBumpedTime = r.GetEngine().GetTime().GameTime();
    if (r.charIteractionStatus() == CharIteractionStatus::Boosting) ForceStopBoosting();
    r.SetCharacterIteractionStatus(right ? CharIteractionStatus::BumpedToRight
                                         : CharIteractionStatus::BumpedToLeft);
    Stop(m_SideBump);
    m_SideBump = r.StartRoutine(BumpingRoutine(20, right ? 1.0f : -1.0f, false));
}

// ---- track objects and kills ----

void RacerContacts::ObstacleHit(engine::GameObject& volume) {
    CharController& r = *m_Owner;
    m_Bumper = {};
    if (r.Link().BreakObstacle && r.Body()) r.Link().BreakObstacle(volume, *r.Body());
    // A shark breaks the obstacle and forgets its last bumper, but is not slowed.
    if (r.SharkModeEnabled()) return;
    if (r.IsPlayer()) {
        if (r.Link().ObstacleHit) r.Link().ObstacleHit();
        racer_feedback::Haptic(r.GetEngine(), Haptic::HapticEvent::PlayerImpact);
        racer_feedback::Sfx(SFXAudioType::bumpBox);
        // The shield spares the player the brake, not the sound and haptic, so it is asked after
        // them.
        if (r.Link().PlayerShieldOn && r.Link().PlayerShieldOn()) return;
    }
    r.Riding().EndRidingStatus();
    if (r.charIteractionStatus() == CharIteractionStatus::Boosting) {
        ForceStopBoosting();
        // ForceStopBoosting has already set the speed to 0 and the status to Normal, so Brake
        // skips its own boost cleanup; the strength is 0.2 here against 2.5 for a racer that was
        // not boosting.
        Brake(false, 0.2f, 1);
    } else {
        Brake(false, 2.5f, 4);
    }
}

void RacerContacts::KilledSomeone(CharController* deadChar) {
    CharController& r = *m_Owner;
    // A kill by the player as a shark counts in both totals; a bot's kill goes into m_Kills alone.
    if (r.SharkModeEnabled() && r.IsPlayer()) {
        ++m_KillsWhileShark;
        if (r.Link().PlayerKilledWhileShark) r.Link().PlayerKilledWhileShark();
    }
    ++m_Kills;
    if (r.killedCallback) r.killedCallback(deadChar);
}
