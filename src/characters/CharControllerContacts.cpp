// What a racer does when it touches something: side bumps with the push that separates two
// racers, hits from behind, brakes, boosts, booster and brake tubes, obstacles, pendulums,
// water jets, air rings, gems, kills, the top of the pool, the pool itself and the stand-up.
// One speed-change routine and one side-bump routine run per racer; a new one replaces the old.
#include <algorithm>
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/GliderController.hpp"
#include "characters/RacerFeedback.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/PoolController.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/track/RaceTrackLink.hpp"

using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
LevelSetting BoosterSetting() {
    if (LevelManager* lm = LevelManager::Instance())
        if (ILevelSettingProvider* p = lm->LevelSettingProvider()) return p->GetSetting();
    return LevelSetting{engine::AnimationCurve({{0, 1}, {1, 1}}), 20, 3};
}
}  // namespace

namespace racer_race {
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
engine::Transform* PoolWater(engine::Engine& engine) {
    PoolController* pool = engine.GetSystem<RaceTrackLink>().poolController.Get();
    if (!pool) return nullptr;
    if (engine::GameObject* water = pool->PoolWater.Get()) return &water->GetTransform();
    return &pool->GetTransform();
}
}  // namespace racer_race

void RacerLink::Validate() const {
    if (!(tuning.AccelerationDuration > 0))
        engine::Log::Warning("AccelerationDuration {} ends a speed-up at once", tuning.AccelerationDuration);
    if (!(tuning.BrakingDuration > 0))
        engine::Log::Warning("BrakingDuration {} ends a brake at once", tuning.BrakingDuration);
    if (!(tuning.BumpForceDecreasingK > 0))
        engine::Log::Warning("BumpForceDecreasingK {} ends a side bump at once", tuning.BumpForceDecreasingK);
}

// ---- trails ----

void CharController::StartBumpTrail() {
    if (charRigidController) charRigidController->BumpTrail();
}
void CharController::StopBumpTrail() {
    if (charRigidController) charRigidController->StopBumpTrail();
}

// ---- speed-change routine ----

void CharController::StartSpeedRoutine(float duration, float maxAcc, const engine::AnimationCurve& curve,
                                       AccelerationCallback callback) {
    StopRoutineIfRunning(SpeedChangingRoutineC);
    SpeedChangingRoutineC = StartRoutine(SpeedChangingRoutine(duration, maxAcc, curve, callback));
}

engine::Routine CharController::SpeedChangingRoutine(float duration, float maxAcc,
                                                     engine::AnimationCurve curve,
                                                     AccelerationCallback callback) {
    const engine::Time& time = GetEngine().GetTime();
    const float start = time.GameTime();
    // A duration of 0 or less (editor data) is over at once rather than dividing by it.
    if (duration > 0) {
        for (;;) {
            const float t = (time.GameTime() - start) / duration;
            SetSpeed(curve.Evaluate(t) * maxAcc);
            co_await engine::NextFixedStep{};
            if (t >= 1) break;
        }
    }
    SetSpeed(0);
    if (callback) (this->*callback)();
}

void CharController::BoostingFinished() {
    if (charRidingStatus == CharRidingStatus::Riding) charRidingStatus = CharRidingStatus::Normal;
    SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    if (charVisualController) charVisualController->StopBoostAnimation();
    if (boosterTrails) boosterTrails->SetActive(false);
    StopBumpTrail();
}

void CharController::AccelerationFinished() {
    SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    StopBumpTrail();
}

void CharController::BrakeFinished() {
    SetCharacterIteractionStatus(CharIteractionStatus::Normal);
}

void CharController::ForceStopBoosting() {
    StopRoutineIfRunning(SpeedChangingRoutineC);
    SetSpeed(0);
    BoostingFinished();
}

void CharController::ForceStopSlow() {
    StopRoutineIfRunning(SpeedChangingRoutineC);
    SetSpeed(0);
    SetCharacterIteractionStatus(CharIteractionStatus::Normal);
}

void CharController::Slow(float brakeMultiply, float durMultiply) {
    (void)brakeMultiply;
    (void)durMultiply;
    if (_charIteractionStatus == CharIteractionStatus::Boosting) BoostingFinished();
    StopBumpTrail();
}

// ---- boosts, speed-ups and brakes ----

void CharController::Boost(engine::GameObject* boosterPad, float duration) {
    if (charVisualController) charVisualController->BoostAnimation();
    if (boosterPad && Link().BoosterPadBoost) Link().BoosterPadBoost(*boosterPad);
    SetCharacterIteractionStatus(CharIteractionStatus::Boosting);
    StopRoutineIfRunning(SpeedChangingRoutineC);
    const LevelSetting s = BoosterSetting();
    StartSpeedRoutine(duration < 0 ? s.AccelerationDuration : duration, s.MaxAcceleration,
                      s.AccelerationCurve, &CharController::BoostingFinished);
    if (IsPlayer() && Link().PlayerBoost) Link().PlayerBoost();
    StopBumpTrail();
    if (boosterTrails) boosterTrails->SetActive(true);
}

void CharController::BoosterTriggered(engine::GameObject& volume) {
    engine::Transform* parent = volume.GetTransform().Parent();
    engine::Transform* grand = parent ? parent->Parent() : nullptr;
    Boost(grand ? &grand->GetGameObject() : nullptr, -1);
    if (IsPlayer()) {
        EventBus::OnBoosterPick().Invoke();
        racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::BoosterPickUp);
        racer_feedback::Effect([](SoundEffect& s) { s.Play_SpeedBoostPickup(); });
    }
}

void CharController::Accelerate(CharController* bumper) {
    BumperChar = engine::Ref<CharController>(bumper);
    lastBumpedTime = GetEngine().GetTime().GameTime();
    if (_charIteractionStatus == CharIteractionStatus::Boosting) BoostingFinished();
    SetCharacterIteractionStatus(CharIteractionStatus::BumpedForward);
    if (bumper && bumper->IsPlayer()) EventBus::OnBump().Invoke(CharIteractionStatus::BumpedForward);
    StopRoutineIfRunning(SpeedChangingRoutineC);
    StartBumpTrail();
    const InteractionTuning& k = Link().tuning;
    StartSpeedRoutine(k.AccelerationDuration, k.MaxAcceleration * (lockSpeed ? 0.0f : 1.0f),
                      k.AccelerationCurve, &CharController::AccelerationFinished);
}

void CharController::Brake(bool realBrake, float brakeMultiply, float durMultiply) {
    if (_charIteractionStatus == CharIteractionStatus::Boosting) BoostingFinished();
    StopBumpTrail();
    if (realBrake) {
        if (disableControlCallback) disableControlCallback();
        StartRoutine(EnableControlAfter(0.3f));
    }
    StopRoutineIfRunning(SpeedChangingRoutineC);
    if (realBrake) SetCharacterIteractionStatus(CharIteractionStatus::BumpedBackward);
    const InteractionTuning& k = Link().tuning;
    StartSpeedRoutine(k.BrakingDuration * durMultiply,
                      k.MaxBraking * brakeMultiply * (lockSpeed ? 20.0f : 1.0f), k.BrakingCurve,
                      realBrake ? &CharController::BrakeFinished : nullptr);
}

engine::Routine CharController::EnableControlAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (enableControlCallback) enableControlCallback();
}

void CharController::BumpStopControl(float BumpForce) {
    (void)BumpForce;
    if (disableControlCallback) disableControlCallback();
    StartRoutine(EnableControlAfter(0));
}

void CharController::StopSideBump() {
    StopRoutineIfRunning(BumpingRoutineC);
    StopBumpTrail();
}

void CharController::Impact() {
    if (impactCallback) impactCallback();
}

// ---- side bumps ----

void CharController::BumpToLeft(float BumpForce, CharController* bumper) {
    StartSideBump(BumpForce, -1, bumper);
}

void CharController::BumpToRight(float BumpForce, CharController* bumper) {
    StartSideBump(BumpForce, 1, bumper);
}

void CharController::StartSideBump(float force, float direction, CharController* bumper) {
    if (Refuse(force, "bump force")) return;
    BumperChar = engine::Ref<CharController>(bumper);
    lastBumpedTime = GetEngine().GetTime().GameTime();
    if (bumper) PushApart(*bumper);
    if (_charIteractionStatus == CharIteractionStatus::Boosting) ForceStopBoosting();
    SetCharacterIteractionStatus(direction < 0 ? CharIteractionStatus::BumpedToLeft
                                               : CharIteractionStatus::BumpedToRight);
    StopRoutineIfRunning(BumpingRoutineC);
    BumpingRoutineC = StartRoutine(BumpingRoutine(force, direction, bumper && bumper->IsPlayer()));
}

void CharController::PushApart(CharController& bumper) {
    engine::Transform* pivot = Pivot();
    engine::Transform* body = Body();
    engine::Transform* otherBody = bumper.Body();
    if (!pivot || !body || !otherBody || !charRigidController || !bumper.charRigidController) return;
    const float r = charRigidController->GetCharRadius() + bumper.charRigidController->GetCharRadius();
    const Vec3 d = body->Position() - otherBody->Position();
    const Vec3 right = body->Right();
    const bool tiny = engine::Vector3f::Magnitude(d) * engine::Vector3f::Magnitude(right) < 1e-15f;
    const float step = tiny || engine::Vector3f::Angle(d, right) < 90 ? 0.2f : -0.2f;
    const engine::Quat saved = pivot->LocalRotation();
    const float radius = engine::Vector3f::Magnitude(CharVisualControlR);
    const Vec3 other = otherBody->Position();
    // At most one full turn: when nothing separates the two, the roll comes back to its start.
    for (int i = 0; i < 1800; ++i) {
        const Vec3 e = pivot->LocalEulerAngles();
        pivot->SetLocalEulerAngles({e.x, e.y, e.z + step});
        const Vec3 p = pivot->Position() - pivot->Up() * radius;
        if (engine::Vector3f::Distance(p, other) > 1.5f * r) break;
    }
    const float roll = pivot->LocalEulerAngles().z;
    m_Steering.PushTo(roll > 180 ? roll - 360 : roll);
    pivot->SetLocalRotation(saved);
    if (controlFeedbackCallback) controlFeedbackCallback(m_Steering.Roll());
}

engine::Routine CharController::BumpingRoutine(float force, float direction, bool sparkOfPlayer) {
    if (disableControlCallback) disableControlCallback();
    if (engine::Transform* body = Body()) {
        CharRigidController* spark = charRigidController.Get();
        if (sparkOfPlayer && BumperChar && BumperChar->charRigidController)
            spark = BumperChar->charRigidController.Get();
        const Vec3 p = body->Position();
        if (spark) spark->BumpSpark(p.x, p.y, p.z);
    }
    StartBumpTrail();
    const float k = Link().tuning.BumpForceDecreasingK;
    const float dt = GetEngine().GetTime().FixedDeltaTime();
    // A decrement of 0 or less would never use the force up: such a bump ends at once.
    while (k > 0 && force > 0) {
        force -= k * dt;
        SetCurrentRot(m_Steering.SignedRoll() + force * direction, false);
        co_await engine::NextFixedStep{};
    }
    StopBumpTrail();
    SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    if (enableControlCallback) enableControlCallback();
}

void CharController::PendulumTriggered(engine::GameObject& volume) {
    const bool right = Link().PendulumDirection ? Link().PendulumDirection(volume) : false;
    lastBumpedTime = GetEngine().GetTime().GameTime();
    if (_charIteractionStatus == CharIteractionStatus::Boosting) ForceStopBoosting();
    SetCharacterIteractionStatus(right ? CharIteractionStatus::BumpedToRight
                                       : CharIteractionStatus::BumpedToLeft);
    StopRoutineIfRunning(BumpingRoutineC);
    BumpingRoutineC = StartRoutine(BumpingRoutine(20, right ? 1.0f : -1.0f, false));
}

void CharController::CharactersTriggered(engine::GameObject& other) {
    CharRigidController* theirs = other.GetComponent<CharRigidController>();
    if (!theirs || !charRigidController || !theirs->charController) return;
    CharController& them = *theirs->charController;
    m_Spacing.Touched(them);
    if (_characterStatus == CharacterStatus::OnTube && them.characterStatus() == CharacterStatus::OnTube &&
        them.ActiveCharacter && Link().CharsCollided)
        Link().CharsCollided(*charRigidController, *theirs);
}

void CharController::CharactersParted(engine::GameObject& other) {
    const CharRigidController* theirs = other.GetComponent<CharRigidController>();
    m_Spacing.Parted(theirs ? theirs->charController.Get() : nullptr);
}

engine::Vec3 CharController::TriggerCentre() const {
    const CharRigidController* rigid = charRigidController.Get();
    const engine::SphereCollider* sphere = rigid ? rigid->sphereCollider.Get() : nullptr;
    engine::Transform* body = Body();
    if (!body) return {0, 0, 0};
    return sphere ? body->TransformPoint(sphere->Center()) : body->Position();
}

void CharController::KeepApart() {
    const float roll = m_Spacing.Part();
    if (roll != 0) SetCurrentRot(m_Steering.Roll() + roll, false);
}

// ---- track objects ----

void CharController::ObstacleTriggered(engine::GameObject& volume) {
    BumperChar = {};
    if (Link().BreakObstacle && Body()) Link().BreakObstacle(volume, *Body());
    if (SharkModeEnabled()) return;
    if (IsPlayer()) {
        if (Link().ObstacleHit) Link().ObstacleHit();
        racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::PlayerImpact);
        racer_feedback::Sfx(SFXAudioType::bumpBox);
        if (Link().PlayerShieldOn && Link().PlayerShieldOn()) return;
    }
    if (charRidingStatus == CharRidingStatus::Riding) charRidingStatus = CharRidingStatus::Normal;
    if (_charIteractionStatus == CharIteractionStatus::Boosting) {
        ForceStopBoosting();
        Brake(false, 0.2f, 1);
    } else {
        Brake(false, 2.5f, 4);
    }
}

void CharController::RoofTriggered() {
    SetCharacterStatus(CharacterStatus::ControlJumped);
    Jump(true, false);
}

void CharController::JetstreamTriggered() {
    if (SharkModeEnabled()) return;
    racer_feedback::Effect([](SoundEffect& s) { s.Stop_SpeedBoost(); });
    if (IsPlayer()) {
        if (Link().PlayerShieldOn && Link().PlayerShieldOn()) return;
        if (Link().JetStreamUsed) Link().JetStreamUsed();
        racer_feedback::Sfx(SFXAudioType::waterJetTrigger);
    }
    if (_characterStatus == CharacterStatus::OnTube) {
        SetCharacterStatus(CharacterStatus::ControlJumped);
        Jump(true, true);
    }
}

void CharController::AirRingTriggered(engine::GameObject& volume) {
    if (!charRigidController) return;
    charRigidController->airBoostDirection =
        Link().AirRingBoost ? Link().AirRingBoost(volume) : volume.GetTransform().Forward();
    StartRoutine(AirRingRoutine());
}

engine::Routine CharController::AirRingRoutine() {
    CharRigidController* rigid = charRigidController.Get();
    if (!rigid) co_return;
    rigid->isAirBoosting = true;
    if (IsPlayer() && Link().CameraSpeedLines) Link().CameraSpeedLines(true);
    while ((rigid = charRigidController.Get()) && rigid->isAirBoosting) {
        if (rb) rb->AddForce(rigid->airBoostDirection * 1000.0f);
        co_await engine::NextFrame{};
    }
    if (IsPlayer() && Link().CameraSpeedLines) Link().CameraSpeedLines(false);
}

void CharController::GemTriggered() {
    PickupGem(1);
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::PlayerImpact);
}

void CharController::PickupGem(int amount) {
    if (Link().AddGems) Link().AddGems(amount);
    racer_feedback::Effect([](SoundEffect& s) { s.PlayKeySpawn(); });
}

void CharController::KilledSomeone(CharController* deadChar) {
    if (SharkModeEnabled() && IsPlayer()) {
        ++m_KillsWhileShark;
        if (Link().PlayerKilledWhileShark) Link().PlayerKilledWhileShark();
    }
    ++KilledAmount;
    if (killedCallback) killedCallback(deadChar);
}

// ---- the pool ----

void CharController::TopPoolWaterEntered() {
    RacerLink& link = Link();
    if (!IsPlayer() || topPoolWaterEntered || !(link.GameStarted && link.GameStarted())) return;
    topPoolWaterEntered = true;
    m_Flight.CloseGlider();
    if (charRigidController) charRigidController->_StopFlyingRoutineC();
    EventBus::OnFinishJumpStart().Invoke();
    if (finishJumpCallback) finishJumpCallback();
    DoJump(false, false, false, true, true);
    if (!m_RaceFinishReported && link.RaceFinished) link.RaceFinished(true);
    m_RaceFinishReported = true;
    if (link.PlayerStopSharkMode) link.PlayerStopSharkMode();
}

void CharController::PoolWaterEntered(engine::GameObject* water) {
    if (enteredPool) return;
    RacerLink& link = Link();
    ReportFinishLine();
    HideBubble();
    enteredPool = true;
    if (!IsPlayer()) racer_race::BotEnteredPool();
    const bool started = link.GameStarted && link.GameStarted();
    if (IsPlayer()) {
        // Once the player's race is over the pool is only scenery.
        if (!started) return;
        if (link.PlayerCharacterLanded) link.PlayerCharacterLanded(false, false);
        if (!m_RaceFinishReported && link.PlayerTriggeredFinishCollider) link.PlayerTriggeredFinishCollider();
        m_RaceFinishReported = true;
        EventBus::OnEnterPool().Invoke();
        if (link.EnteredPool) link.EnteredPool();
        if (!topPoolWaterEntered) EventBus::OnLandedPoolDirectly().Invoke();
        if (charVisualController) charVisualController->CharacterAnimationDiveJump(true);
        m_Flight.CloseGlider();
        racer_feedback::Sfx(SFXAudioType::finishWaterSplash);
    }
    // The finish jump's pitch-down would fight the float for the body.
    m_Flight.StopJumpAnimations();
    float waterLine = Body() ? Body()->Position().y : 0;
    if (engine::Transform* surface = racer_race::PoolWater(GetEngine()))
        waterLine = surface->Position().y;
    else if (water)
        waterLine = water->GetTransform().Position().y;
    if (charRigidController) charRigidController->PoolWaterEntered(true, waterLine);
}

void CharController::PoolWaterExit() {
    if (IsPlayer() && Link().ExitedPool) Link().ExitedPool();
    if (charVisualController) charVisualController->CharacterAnimationIdleSwim();
}

void CharController::StandUp(int stars) {
    if (engine::Transform* body = Body()) {
        const Vec3 p = body->Position();
        body->SetPositionAndRotation({p.x, Link().poolHeight - 0.65f, p.z},
                                     engine::Quaternions::Euler(0, body->EulerAngles().y, 0));
    }
    if (charVisualController) charVisualController->CharacterAnimationStandUp(stars != 0);
    m_Flight.CloseGlider();
}

void CharController::NoTubesAtBottom() {
    if (IsPlayer() && Link().GameStarted && Link().GameStarted() && Link().PlayerNoTubesAtBottom)
        Link().PlayerNoTubesAtBottom();
}
