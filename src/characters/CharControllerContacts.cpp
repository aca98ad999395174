// What a racer does when it touches something: the contacts (bumps, hits from behind, brakes,
// boosts, obstacles, pendulums and kills, handed to RacerContacts), the racers touching it and
// the stand-up in the pool.
#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/track/PoolController.hpp"
#include "race/track/RaceTrackLink.hpp"

using engine::Vec3;

namespace racer_race {
// With no race manager in the scene the race number reads as 0, so a test such as raceNum == 1 in
// GliderPhysics fails and takes its other branch rather than reaching through a null pointer.
int RaceNum() {
    RaceManager* rm = RaceManager::Instance();
    return rm ? rm->m_RaceNum() : 0;
}
int LiveBotCount() {
    RaceManager* rm = RaceManager::Instance();
    return rm ? rm->BotCount() : 0;
}
void BotEnteredPool() {
    if (RaceManager* rm = RaceManager::Instance()) rm->BotEnteredPool();
}
void CharReachedFinishLine() {
    if (RaceManager* rm = RaceManager::Instance()) rm->OnCharReachFinishLine();
}
// Gives the transform of the pool's water object, or the pool controller's own transform when no
// water is assigned. The result is null when the track has no pool, so callers have to test it
// before use.
engine::Transform* PoolWater(engine::Engine& engine) {
    PoolController* pool = engine.GetSystem<RaceTrackLink>().poolController.Get();
    if (!pool) return nullptr;
    if (engine::GameObject* water = pool->PoolWater.Get()) return &water->GetTransform();
    return &pool->GetTransform();
}
}  // namespace racer_race

void RacerLink::Validate() const {
    // Written as a negated test so that a NaN duration is reported too; "<= 0" would let it
    // through. This only logs: the tuning values stay as they are and the race goes on with them.
    if (!(tuning.AccelerationDuration > 0))
        engine::Log::Warning("AccelerationDuration {} ends a speed-up at once", tuning.AccelerationDuration);
    if (!(tuning.BrakingDuration > 0))
        engine::Log::Warning("BrakingDuration {} ends a brake at once", tuning.BrakingDuration);
    if (!(tuning.BumpForceDecreasingK > 0))
        engine::Log::Warning("BumpForceDecreasingK {} ends a side bump at once", tuning.BumpForceDecreasingK);
}

void CharController::Impact() {
    if (impactCallback) impactCallback();
}

// ---- contacts (RacerContacts) ----

void CharController::BumpToLeft(float BumpForce, CharController* bumper) { m_Contacts.SideBump(BumpForce, -1, bumper); }
// The side is carried as a sign, -1 for left and 1 for right, so both directions share one
// SideBump and have to keep opposite signs.
void CharController::BumpToRight(float BumpForce, CharController* bumper) { m_Contacts.SideBump(BumpForce, 1, bumper); }
void CharController::StopSideBump() { m_Contacts.StopSideBump(); }
void CharController::PendulumTriggered(engine::GameObject& volume) { m_Contacts.PendulumHit(volume); }
void CharController::Accelerate(CharController* bumper) { m_Contacts.Accelerate(bumper); }
void CharController::Brake(bool realBrake, float brakeMultiply, float durMultiply) {
    m_Contacts.Brake(realBrake, brakeMultiply, durMultiply);
}
void CharController::BumpStopControl(float BumpForce) {
    (void)BumpForce;
    m_Contacts.BumpStopControl();
}
void CharController::ObstacleTriggered(engine::GameObject& volume) { m_Contacts.ObstacleHit(volume); }
void CharController::KilledSomeone(CharController* deadChar) { m_Contacts.KilledSomeone(deadChar); }
void CharController::Boost(engine::GameObject* boosterPad, float duration) { m_Contacts.Boost(boosterPad, duration); }
void CharController::BoosterTriggered(engine::GameObject& volume) { m_Contacts.BoosterHit(volume); }
void CharController::ForceStopBoosting() { m_Contacts.ForceStopBoosting(); }
void CharController::ForceStopSlow() { m_Contacts.ForceStopSlow(); }
void CharController::Slow(float brakeMultiply, float durMultiply) {
    (void)brakeMultiply;
    (void)durMultiply;
    m_Contacts.Slow();
}

// ---- racers touching ----

void CharController::CharactersTriggered(engine::GameObject& other) {
    // Both ends have to be wired up: the touched object needs its own CharRigidController with a
    // racer behind it, and this racer its own, because CharsCollided is handed the two of them by
    // reference.
    CharRigidController* theirs = other.GetComponent<CharRigidController>();
    if (!theirs || !charRigidController || !theirs->charController) return;
    CharController& them = *theirs->charController;
    // Spacing hears of the contact whatever the two racers are doing, and CharactersParted undoes
    // it. The collision hook is narrower: a racer flying over a rider is registered here but
    // raises no CharsCollided, since both have to be on the tube. This racer's own ActiveCharacter
    // was already tested in OnTriggerEnter.
    m_Spacing.Touched(them);
    if (_characterStatus == CharacterStatus::OnTube && them.characterStatus() == CharacterStatus::OnTube &&
        them.ActiveCharacter && Link().CharsCollided)
        Link().CharsCollided(*charRigidController, *theirs);
}

// Parted is called even when the other object has no racer, with null in its place, so
// RacerSpacing's side of this call has to cope with null. OnTriggerExit does not test
// ActiveCharacter first, so a racer that became inactive while touching still reports the parting.
void CharController::CharactersParted(engine::GameObject& other) {
    const CharRigidController* theirs = other.GetComponent<CharRigidController>();
    m_Spacing.Parted(theirs ? theirs->charController.Get() : nullptr);
}

engine::Vec3 CharController::TriggerCentre() const {
    const CharRigidController* rigid = charRigidController.Get();
    const engine::SphereCollider* sphere = rigid ? rigid->sphereCollider.Get() : nullptr;
    engine::Transform* body = Body();
    if (!body) return {0, 0, 0};
    // The sphere's centre is in local space, so it goes through the body's transform to become a
    // world position. Without a sphere the body's position stands in; without a body the result
    // above is the world origin, which a caller can't tell from a real place.
    return sphere ? body->TransformPoint(sphere->Center()) : body->Position();
}

void CharController::StandUp(int stars) {
    if (engine::Transform* body = Body()) {
        const Vec3 p = body->Position();
        // Keeps x, z and the yaw but levels pitch and roll, so a tilt such as the -30 degrees
        // PoolRoutine ends on is cleared. With a pool height of 10 and a yaw of 120 the body
        // stands at 9.35, still facing 120.
        body->SetPositionAndRotation({p.x, Link().poolHeight - 0.65f, p.z},
                                     engine::Quaternions::Euler(0, body->EulerAngles().y, 0));
    }
    if (charVisualController) charVisualController->CharacterAnimationStandUp(stars != 0);
    m_Flight.CloseGlider();
}

void CharController::NoTubesAtBottom() {
    // Each hook is tested before it is called, as either may be unset; without GameStarted the
    // race counts as not started and nothing is reported.
    if (IsPlayer() && Link().GameStarted && Link().GameStarted() && Link().PlayerNoTubesAtBottom)
        Link().PlayerNoTubesAtBottom();
}
