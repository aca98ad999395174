// Tube bookkeeping, jumps, steering in the air, the glider, landings, the finish jump and the
// land-ahead drop. Routines start with their first step inside the starting call, which fixes
// the order of callbacks: a landing raises disable control, enable control (the bounce), then
// landed; a jump runs its first alignment step before the jumped callback.
#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/GliderController.hpp"
#include "characters/RacerFeedback.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/TrackQuery.hpp"
#include "race/track/TubeSceneController.hpp"

using engine::Vec3;
using engine::Quaternions::Euler;
namespace Mathf = engine::Mathf;

namespace {
float Smooth(float x) {
    return x * x * (3 - 2 * x);
}
float Signed180(float a) {
    a = Mathf::Repeat(a, 360);
    return a > 180 ? a - 360 : a;
}
}  // namespace

// ---- tube volumes ----

void CharController::CharacterEnteredTube(engine::GameObject& tube) {
    if (TubesThatCharacterIsOn.empty() && TubeCollisionCheckingEnabled &&
        _characterStatus != CharacterStatus::OnTube)
        CharacterLanded();
    if (const TubeSceneController* piece = tube.GetComponentInParent<TubeSceneController>()) {
        if (piece->IsBooster()) {
            // The tube's boost holds one value for as long as the racer rides it: the next volume
            // of the same tube would restart it with that same value, so it is left running.
            const bool held = lockSpeed && _charIteractionStatus == CharIteractionStatus::Boosting &&
                              SpeedChangingRoutineC.IsRunning();
            lockSpeed = true;
            if (!held) Boost(nullptr, std::numeric_limits<float>::max());
        } else if (piece->IsBrake()) {
            lockSpeed = true;
            Slow(1, 1);
        }
    }
    const bool known =
        std::any_of(TubesThatCharacterIsOn.begin(), TubesThatCharacterIsOn.end(),
                    [&](const engine::Ref<engine::GameObject>& r) { return r.Get() == &tube; });
    if (!known) TubesThatCharacterIsOn.emplace_back(&tube);
}

void CharController::CharacterExitedTube(engine::GameObject& tube) {
    std::erase_if(TubesThatCharacterIsOn,
                  [&](const engine::Ref<engine::GameObject>& r) { return !r || r.Get() == &tube; });
    if (TubesThatCharacterIsOn.empty() && !TubeAtBottomExists && TubeCollisionCheckingEnabled)
        CharacterExitedTube_();
    if (const TubeSceneController* piece = tube.GetComponentInParent<TubeSceneController>()) {
        if (piece->IsBooster()) {
            lockSpeed = false;
            ForceStopBoosting();
        } else if (piece->IsBrake()) {
            lockSpeed = false;
            ForceStopSlow();
        }
    }
}

// A water jet throws the racer up out of the channel to come down on the tube again, wherever the
// tube has gone meanwhile: the throw is straight, and on a bend the channel turns away under it.
// So its flight ends when its fall meets a tube wall below it (a short ray from the body's base),
// or at the latest when it is back down at the height of the tube's bottom where it has flown
// to; the usual landing (the nearest point of the track, the roll sweep) then puts it on the
// wall. Coming down into a tube volume lands it too, as any flight does. A jet is an obstacle to
// jump with, not a way off the track.
void CharController::LandFromJetThrow(Vec3 velocity, float dt) {
    if (!m_JetThrown || !TubeCollisionCheckingEnabled || _characterStatus == CharacterStatus::OnTube) return;
    engine::Transform* body = Body();
    if (!body || velocity.y >= 0) return;
    const Vec3 at = body->Position();
    bool backDown = false;
    ILevelGenerator* track = pathFollower ? pathFollower->GetLevelGenerator() : nullptr;
    if (track && charRigidController) {
        // The follower stayed where the jet threw the racer; the throw has carried it on by about
        // the ground it has covered.
        const Vec3 from = charRigidController->TakeOffPosition();
        const float flown = glm::length(engine::Vec2{at.x - from.x, at.z - from.z});
        TrackPoint below;
        if (track->Track().Locate(pathFollower->FollowerDistancePassed + flown, below))
            backDown = at.y <= below.position.y - below.tubeRadius * below.up.y;
    }
    if (!backDown) {
        constexpr float kContact = 0.1f;  // metres: the ray starts this far above the body's base
        engine::RaycastHit wall;
        const float reach = -velocity.y * dt + 2 * kContact;
        if (!engine::Physics::Raycast(at + Vec3{0, kContact, 0}, Vec3{0, -1, 0}, wall, reach, layerMask) ||
            !wall.gameObject || !wall.gameObject->CompareTag(TubeTag) || wall.normal.y <= 0)
            return;
    }
    CharacterLanded();
}

void CharController::CharacterExitedTube_() {
    switch (_charIteractionStatus) {
        case CharIteractionStatus::BumpedToLeft:
        case CharIteractionStatus::BumpedToRight:
            JumpFromBump();
            break;
        default:
            JumpFromControl();
            break;
    }
}

// ---- jumps ----

void CharController::JumpFromControl() {
    if (SharkModeEnabled()) return;
    SetCharacterStatus(CharacterStatus::ControlJumped);
    Jump(true, false);
}

void CharController::JumpFromBump() {
    if (SharkModeEnabled()) return;
    SetCharacterStatus(IsPlayer() ? CharacterStatus::ControlJumped : CharacterStatus::BumpedJump);
    Jump(!BumperChar, false);
}

void CharController::JumpFromCutTube() {
    if (SharkModeEnabled()) return;
    SetCharacterStatus(CharacterStatus::CutTubeJumped);
    Jump(true, false);
    if (_charIteractionStatus == CharIteractionStatus::Boosting) ForceStopBoosting();
}

void CharController::Jump(bool isSuicide, bool jetstreamJump) {
    CharController* bumper = BumperChar.Get();
    const bool hasPlayerBumper = bumper && bumper->IsPlayer();
    const bool playerBumpedBot = hasPlayerBumper && GetEngine().GetTime().GameTime() - lastBumpedTime < 1;
    DoJump(true, playerBumpedBot, jetstreamJump, false, false);
    if (jumpedCallback) {
        // The owner hears whether this launch followed the player (a push by the player within
        // the last second), the same fact the launch used: a bot's flight follows the player
        // only then. The recorded bumper outlives its bump (until someone else bumps the racer
        // or it hits an obstacle), and a bot told of it at a later jump, a cut tube's, was
        // dragged through the air to wherever the player was and off the track.
        jumpedCallback(isSuicide, bumper, playerBumpedBot, false);
        if (!isSuicide && (bumper = BumperChar.Get())) bumper->KilledSomeone(this);
    }
}

void CharController::DoJump(bool gameplay, bool playerBumpedBot, bool jet, bool ignoreSharkMode,
                            bool topPool) {
    if (SharkModeEnabled() && !ignoreSharkMode) return;
    m_JetThrown = false;  // set again below for a jet's throw
    if (disableControlCallback) disableControlCallback();

    if (IsPlayer() && gameplay && !playerBumpedBot && !jet) racer_feedback::Sfx(SFXAudioType::jumpOffTube);
    if (!IsPlayer() && playerBumpedBot)
        racer_feedback::Effect([](SoundEffect& s) { s.Play_OpponentScream(); });

    StopRoutineIfRunning(BumpingRoutineC);
    StopBumpTrail();
    StopRoutineIfRunning(LandCamFixRoutineC);

    float c = gameplay ? 31.0f : 25.0f;
    if (_charIteractionStatus == CharIteractionStatus::Boosting) {
        ForceStopBoosting();
        c = 31;
    }
    if (isDoingSelfJump) c = 80;
    isDoingSelfJump = false;

    if (pathFollower) pathFollower->StopFollow();
    TubeCollisionCheckingEnabled = false;

    engine::Random& random = GetEngine().GetRandom();
    float d = 0;
    CharController* bumper = BumperChar.Get();
    if (!IsPlayer() && playerBumpedBot && bumper && bumper->Body()) {
        d = 1.2f * bumper->Body()->InverseTransformDirection(bumper->velocity).z;
    } else if (IsPlayer()) {
        d = gameplay ? c * 0.5f : (CurrentRacePos == 0 ? c / 1.95f : random.Range(c / 2.5f, c / 2.05f));
    } else {
        d = gameplay ? c / 3 : random.Range(c / 3, c / 2.05f);
    }
    engine::Transform* body = Body();
    const Vec3 v = body ? body->TransformDirection({0, -2, d}) : Vec3{0, -2, d};
    CharRigidController* rigid = charRigidController.Get();
    if (!rigid) return;

    if (!IsPlayer() && playerBumpedBot) {
        rigid->JumpFollowPlayer(v.x, 4, v.z);
        StopRoutineIfRunning(JumpAnimationsC);
        JumpAnimationsC = StartRoutine(FollowPlayerJumpAnimations());
        return;
    }
    Vec3 launch{v.x, jet ? 12.0f : (gameplay ? 7.0f : 10.0f), v.z};
    if (topPool && rb) {
        const Vec3 from = rb->Position();
        engine::Transform* water = racer_race::PoolWater(GetEngine());
        const Vec3 to = water ? water->Position() : from;
        const Vec3 u = engine::Vector3f::Normalized(to - from);
        launch = {5 * u.x, from.y < 10 ? 10.0f : std::max(rb->Velocity().y, -30.0f), 5 * u.z};
    }
    rigid->Jump(launch);
    m_JetThrown = jet && !topPool;
    StopRoutineIfRunning(JumpAnimationsC);
    JumpAnimationsC = StartRoutine(JumpAnimations(gameplay, topPool));
}

engine::Routine CharController::JumpAnimations(bool gameplay, bool topPool) {
    if (IsPlayer() && gameplay && Link().CameraAirFollow) Link().CameraAirFollow();
    if (gameplay) {
        OnGliderStateChange.Invoke(true);
        if (charVisualController) charVisualController->CharacterAnimationFall();
    } else if (charVisualController) {
        charVisualController->CharacterAnimationDiveJump(false);
    }
    const float dt = GetEngine().GetTime().FixedDeltaTime();
    if (!topPool) {
        engine::Transform* body = Body();
        engine::Transform* visual = Visual();
        const engine::Quat from = body ? body->LocalRotation() : engine::Quaternions::Identity;
        const float yaw = Follower() ? Follower()->LocalEulerAngles().y : 0;
        const engine::Quat to = Euler(0, yaw, 0);
        const Vec3 visualFrom = visual ? visual->LocalEulerAngles() : Vec3{0, 0, 0};
        for (float e = 0;; e += dt) {
            const float x = Mathf::Clamp01(e / 0.4f);
            const float t = Smooth(x);
            if ((body = Body())) body->SetLocalRotation(engine::Quaternions::Slerp(from, to, t));
            if ((visual = Visual()))
                visual->SetLocalEulerAngles(
                    {visualFrom.x, Mathf::LerpAngle(visualFrom.y, 0, t), visualFrom.z});
            if (x >= 1) break;
            co_await engine::NextFixedStep{};
        }
    }
    if (gameplay) {
        if (enableControlCallback) enableControlCallback();
        if (charRigidController) charRigidController->StartFlightControl();
        if (jumpAnimationsFinishedCallback) jumpAnimationsFinishedCallback();
        TubeCollisionCheckingEnabled = true;
    } else {
        engine::Transform* body = Body();
        const Vec3 start = body ? body->LocalEulerAngles() : Vec3{0, 0, 0};
        for (float e = 0;; e += dt) {
            const float x = Mathf::Clamp01(e / 2);
            if ((body = Body()))
                body->SetLocalEulerAngles({Mathf::LerpAngle(start.x, 80, Smooth(x)), start.y, start.z});
            if (x >= 1) break;
            co_await engine::NextFixedStep{};
        }
        TubeCollisionCheckingEnabled = true;
    }
    co_await engine::NextFrame{};
    if (charRidingStatus == CharRidingStatus::Riding) {
        charRidingStatus = CharRidingStatus::Normal;
        OpenGlider();
    }
    if (gameplay && activeGliderForJump) {
        activeGliderForJump = false;
        OpenGlider();
    }
}

engine::Routine CharController::FollowPlayerJumpAnimations() {
    OnGliderStateChange.Invoke(true);
    if (charVisualController) charVisualController->CharacterAnimationFall();
    const float dt = GetEngine().GetTime().FixedDeltaTime();
    engine::Transform* body = Body();
    engine::Transform* visual = Visual();
    const engine::Quat from = body ? body->LocalRotation() : engine::Quaternions::Identity;
    const engine::Quat to = Euler(0, Follower() ? Follower()->LocalEulerAngles().y : 0, 0);
    const Vec3 visualFrom = visual ? visual->LocalEulerAngles() : Vec3{0, 0, 0};
    for (float e = 0;; e += dt) {
        const float x = Mathf::Clamp01(e / 1.0f);
        const float t = Smooth(x);
        if ((body = Body())) body->SetLocalRotation(engine::Quaternions::Slerp(from, to, t));
        if ((visual = Visual()))
            visual->SetLocalEulerAngles({visualFrom.x, Mathf::LerpAngle(visualFrom.y, 0, t), visualFrom.z});
        if (x >= 1) break;
        co_await engine::NextFixedStep{};
    }
    if (enableControlCallback) enableControlCallback();
    TubeCollisionCheckingEnabled = true;
    co_await engine::NextFrame{};
}

// ---- in the air ----

void CharController::ControlInAir(float totalDeltaTouch, float tilt) {
    const float k = IsPlayer() ? Link().characterTiltAnimationSpeed : 1.0f;
    currentTilt = Mathf::Lerp(currentTilt, tilt, Mathf::Clamp01(k * GetEngine().GetTime().DeltaTime()));
    if (charRigidController) charRigidController->AirControl(totalDeltaTouch, currentTilt);
    // A small lift while the racer steers in the air.
    if (rb) rb->AddForce(engine::Physics::Gravity() * rb->Mass() * rb->Mass() * -0.015f);
}

void CharController::OpenGlider() {
    if (isGliderOpened) return;
    if (ABTestLoader::General().UseShorterLevels && racer_race::RaceNum() == 1 &&
        _characterStatus == CharacterStatus::OnTube) {
        isGliderOpened = true;
        JetstreamTriggered();
        StartRoutine(GliderAfterJet());
        return;
    }
    if (Link().GliderUsed) Link().GliderUsed();
    if (CollectGliderEffects) {
        CollectGliderEffects->SetActive(false);
        CollectGliderEffects->SetActive(true);
    }
    isGliderOpened = true;
    if (charRigidController) charRigidController->GliderPhysics();
    if (gliderController) gliderController->OpenGlider(true);
    if (charVisualController) charVisualController->CharacterAnimationGlider();
}

engine::Routine CharController::GliderAfterJet() {
    co_await engine::WaitForSeconds{0.4f};
    if (Link().GliderUsed) Link().GliderUsed();
    if (CollectGliderEffects) {
        CollectGliderEffects->SetActive(false);
        CollectGliderEffects->SetActive(true);
    }
    if (charRigidController) charRigidController->GliderPhysics();
    if (gliderController) gliderController->OpenGlider(true);
    if (charVisualController) charVisualController->CharacterAnimationGlider();
}

void CharController::RotateGlider(float xRot) {
    if (Refuse(xRot, "glider pitch")) return;
    engine::Transform* body = Body();
    if (!body) return;
    const Vec3 e = body->EulerAngles();
    const float p = Mathf::Clamp(Signed180(e.x + xRot), 0.0f, m_MaxGliderRotation);
    body->SetEulerAngles({p, e.y, e.z});
    if (p > 0 && p < m_MaxGliderRotation && charRigidController)
        charRigidController->ChangeGlideControlGravity(p / m_MaxGliderRotation * m_MaxGliderFallSpeed);
}

// ---- landing ----

void CharController::CharacterLanded() {
    m_JetThrown = false;
    SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    if (IsPlayer()) EventBus::OnLanded().Invoke();
    OnGliderStateChange.Invoke(false);
    if (charRigidController) charRigidController->StickToTube();
    StartRoutine(LandingRoutine());
    if (landedCallback) landedCallback();
    isDoingSelfJump = false;
    if (isGliderOpened && gliderController) gliderController->CloseGlider();
    isGliderOpened = false;
    if (IsPlayer()) racer_feedback::Sfx(SFXAudioType::jumpOnTube);
    if (charVisualController) charVisualController->StopMeteor();
}

engine::Routine CharController::LandingRoutine() {
    if (disableControlCallback) disableControlCallback();
    if (pathFollower)
        pathFollower->FindNearest();
    else
        NearestPositionNotFound();
    co_await engine::NextFrame{};
}

void CharController::NearestPositionFound() {
    if (IsPlayer() && Link().CameraCharacterLanded) Link().CameraCharacterLanded();
    CharControlUpdatePos();
    engine::Transform* pivot = Pivot();
    engine::Transform* body = Body();
    float best = 99999;
    int bestRoll = 0;
    bool anyTube = false;
    if (pivot && body) {
        const Vec3 le = pivot->LocalEulerAngles();
        const Vec3 bodyPos = body->Position();
        for (int r = -75; r < 75; ++r) {
            pivot->SetLocalEulerAngles({le.x, le.y, static_cast<float>(r)});
            if (!RaycastDown() || !hit.gameObject || !hit.gameObject->CompareTag(TubeTag)) continue;
            anyTube = true;
            const float d = engine::Vector3f::Distance(hit.point, bodyPos);
            // Strictly nearer only: of two equal rolls the earlier, more negative one stays.
            if (d < best) {
                best = d;
                bestRoll = r;
            }
        }
    }
    SetCurrentRot(static_cast<float>(bestRoll), false);
    if (!anyTube) {
        engine::Log::Warning("Racer {}: no tube below at landing", Name());
        FellOffTrack();
        return;
    }
    StartRoutine(BounceRoutine());
    if (IsPlayer() && std::abs(bestRoll) < 20 && Link().PlayerPerfectLand) Link().PlayerPerfectLand();
}

void CharController::FellOffTrack() {
    // Nothing to land on below: the racer has fallen off the track. The player's race ends (the
    // revive offer). A bot is out of the race: it stops where it fell and its follower keeps the
    // distance it reached, until the race puts it back (a land-ahead drop, the player's revive).
    Link().RacerFellOffTrack.Invoke(*this);
    if (IsPlayer()) {
        NoTubesAtBottom();
        return;
    }
    CharacterAlive = false;
    if (charRigidController) charRigidController->Stop();
}

engine::Routine CharController::BounceRoutine() {
    TubeCollisionCheckingEnabled = false;
    if (Link().GameABMode == 8 && gliderController) gliderController->CloseGlider();
    if (charVisualController) charVisualController->IdleAnimation();
    SetCharacterStatus(CharacterStatus::OnTube);
    SetSpeed(0);
    if (pathFollower) pathFollower->StartFollow();
    if (IsPlayer()) {
        StopRoutineIfRunning(LandCamFixRoutineC);
        LandCamFixRoutineC = StartRoutine(LandCamFixRoutine());
        if (Link().PlayerGoodLand) Link().PlayerGoodLand();
    }
    if (enableControlCallback) enableControlCallback();
    TubeCollisionCheckingEnabled = true;
    co_await engine::NextFrame{};
}

engine::Routine CharController::LandCamFixRoutine() {
    const float dt = GetEngine().GetTime().FixedDeltaTime();
    for (float e = 0;; e += dt) {
        const float t = e / 0.7f;
        if (t >= 1) {
            if (Link().CameraLandedStartFollow) Link().CameraLandedStartFollow();
            break;
        }
        if (Link().CameraSmoothReposition) Link().CameraSmoothReposition(t);
        co_await engine::NextFixedStep{};
    }
}

void CharController::NearestPositionNotFound() {
    ReachedLastTube();
}

// ---- finish ----

void CharController::ReachedLastTube() {
    // A second finish trigger in the same race changes nothing.
    if (m_FinishReported) return;
    topPoolWaterEntered = true;
    FinishJump();
    RacerLink& link = Link();
    if (!IsPlayer()) {
        if (link.BotReachedLastTubeEnd) link.BotReachedLastTubeEnd(*this);
    } else {
        if (!m_RaceFinishReported && link.PlayerReachedLastTubeEnd) link.PlayerReachedLastTubeEnd();
        m_RaceFinishReported = true;
        if (link.PlayerStopSharkMode) link.PlayerStopSharkMode();
    }
    ReportFinishLine();
    HideBubble();
}

void CharController::ReportFinishLine() {
    if (m_FinishReported) return;
    m_FinishReported = true;
    racer_race::CharReachedFinishLine();
    if (Link().OnCharReachFinishLine) Link().OnCharReachFinishLine(*this);
}

void CharController::FinishJump() {
    isFinishJump = true;
    if (IsPlayer()) EventBus::OnFinishJumpStart().Invoke();
    EventBus::OnFinishJumpStart_CharController().Invoke(this);
    if (finishJumpCallback) finishJumpCallback();
    DoJump(false, false, false, true, false);
}

// ---- land-ahead drop ----

void CharController::SetLandAheadPosition(float pos) {
    if (Refuse(pos, "land-ahead distance")) return;
    CharacterAlive = true;  // a bot that fell off the track is back in the race
    TubeCollisionCheckingEnabled = true;
    if (pathFollower) pathFollower->SetFollowOffsetDistance(pos);
    if (disableControlCallback) disableControlCallback();
    StopRoutineIfRunning(BumpingRoutineC);
    StopBumpTrail();
    if (_charIteractionStatus == CharIteractionStatus::Boosting) ForceStopBoosting();
    if (pathFollower) pathFollower->StopFollow();
    engine::Transform* body = Body();
    engine::Transform* follower = Follower();
    if (body && follower) {
        const float s = GetEngine().GetRandom().Range(0, 2) == 0 ? -1.0f : 1.0f;
        body->SetPosition(follower->Position() + Vec3{20 * s, 10, 0});
    }
    SetCharacterStatus(CharacterStatus::ControlJumped);
    if (charVisualController) charVisualController->CharacterAnimationFall();
    OnGliderStateChange.Invoke(true);
    if (body && follower) body->SetLocalRotation(Euler(0, follower->LocalEulerAngles().y, 0));
    if (engine::Transform* v = Visual()) {
        const Vec3 e = v->LocalEulerAngles();
        v->SetLocalEulerAngles({e.x, 0, e.z});
    }
    if (jumpedCallback) jumpedCallback(true, BumperChar.Get(), false, false);
    CharControlUpdatePos();
    SetCurrentRot(0, false);
    if (engine::Transform* p = Pivot()) {
        const Vec3 e = p->LocalEulerAngles();
        p->SetLocalEulerAngles({e.x, e.y, 0});
    }
    if (RaycastDown() && hit.gameObject && hit.gameObject->CompareTag(TubeTag)) {
        StopRoutineIfRunning(LandAheadMovementC);
        LandAheadMovementC = StartRoutine(LandAheadMovement(hit.point));
    }
}

engine::Routine CharController::LandAheadMovement(Vec3 target) {
    engine::Transform* body = Body();
    const Vec3 start = body ? body->Position() : target;
    const float dt = GetEngine().GetTime().FixedDeltaTime();
    for (float t = 0;; t += dt) {
        if ((body = Body())) body->SetPosition(start + (target - start) * Mathf::Clamp01(t));
        if (t >= 1) break;
        co_await engine::NextFixedStep{};
    }
    ForceLand();
}

void CharController::ForceLand() {
    m_JetThrown = false;
    SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    SetCharacterStatus(CharacterStatus::OnTube);
    CharControlUpdatePos();
    SetCurrentRot(0, false);
    if (engine::Transform* p = Pivot()) {
        const Vec3 e = p->LocalEulerAngles();
        p->SetLocalEulerAngles({e.x, e.y, 0});
    }
    if (landedCallback) landedCallback();
    if (RaycastDown() && hit.gameObject && hit.gameObject->CompareTag(TubeTag)) {
        if (charRigidController) charRigidController->StickToTube();
        if (disableControlCallback) disableControlCallback();
        if (charVisualController) charVisualController->IdleAnimation();
        SetSpeed(0);
        if (pathFollower) pathFollower->StartFollow();
        if (enableControlCallback) enableControlCallback();
        TubeCollisionCheckingEnabled = true;
    }
}
