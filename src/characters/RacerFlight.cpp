/*
 * Takes a racer off the tube, steers it through the air and brings it down again. Launches meet in
 * DoJump, which stops the path follower, gives the rigid body its velocity and starts a routine
 * that turns the racer upright. m_TubeChecks goes off at the launch and comes back once that turn
 * is done. A landing runs from Landed through LandingRoutine, NearestPositionFound and
 * BounceRoutine, where the follower starts again and the controls return; with no tube below,
 * FellOffTrack takes over. The land-ahead drop goes its own way: it moves the body straight to a
 * point on the tube and ends in ForceLand.
 */
#include "characters/RacerFlight.hpp"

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
#include "engine/core/RoutineRoom.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/TrackQuery.hpp"

using engine::Vec3;
using engine::Quaternions::Euler;
namespace Mathf = engine::Mathf;

namespace {
// Eases in and out with no slope at either end: 0 gives 0, 0.25 gives about 0.16, 0.5 gives 0.5, 1
// gives 1. It holds for x from 0 to 1, so callers clamp first.
float Smooth(float x) {
    return x * x * (3 - 2 * x);
}
// Brings an angle into the range above -180 up to 180: 350 becomes -10, 180 stays 180.
// RotateGlider needs the sign to tell a nose slightly up from one far down.
float Signed180(float a) {
    a = Mathf::Repeat(a, 360);
    return a > 180 ? a - 360 : a;
}
}  // namespace

// The handle is cleared even if its routine had already ended, so the member is ready for the next
// start.
void RacerFlight::Stop(engine::RoutineHandle& h) {
    if (h.IsRunning()) m_Owner->StopRoutine(h);
    h = {};
}

// Resets flags only. Running routines and an open glider are left to StopJumpAnimations and
// CloseGlider.
void RacerFlight::ResetForRace() {
    m_TubeChecks = true;
    m_JetThrown = false;
    m_SelfJump = false;
}

// Stopping the routine midway also drops its last steps, which give the controls back and set
// m_TubeChecks. ResetForRace or a new landing sets that flag again.
void RacerFlight::StopJumpAnimations() {
    Stop(m_JumpAnimations);
}

// The flag is cleared even without a glider controller, so OpenGlider can run again on the next
// flight.
void RacerFlight::CloseGlider() {
    if (m_GliderOpened && m_Owner->gliderController) m_Owner->gliderController->CloseGlider();
    m_GliderOpened = false;
}

// ---- launches ----

void RacerFlight::JumpFromControl() {
    CharController& r = *m_Owner;
    if (r.SharkModeEnabled()) return;
    // Set before Jump, so the jumped callback already sees the new status.
    r.SetCharacterStatus(CharacterStatus::ControlJumped);
    Jump(true, false);
}

// A launch caused by a bump. It counts as the racer's own doing only when no bumper is recorded;
// otherwise Jump credits the bumper through KilledSomeone.
void RacerFlight::JumpFromBump() {
    CharController& r = *m_Owner;
    if (r.SharkModeEnabled()) return;
    r.SetCharacterStatus(r.IsPlayer() ? CharacterStatus::ControlJumped : CharacterStatus::BumpedJump);
    Jump(!r.Contacts().Bumper(), false);
}

void RacerFlight::JumpFromCutTube() {
    CharController& r = *m_Owner;
    if (r.SharkModeEnabled()) return;
    r.SetCharacterStatus(CharacterStatus::CutTubeJumped);
    Jump(true, false);
    if (r.charIteractionStatus() == CharIteractionStatus::Boosting) r.ForceStopBoosting();
}

// Launches first, then tells the owner, then credits the bumper. isSuicide touches only the
// callback and the credit, not the flight itself.
void RacerFlight::Jump(bool isSuicide, bool jetstreamJump) {
    CharController& r = *m_Owner;
    CharController* bumper = r.Contacts().Bumper();
    const bool hasPlayerBumper = bumper && bumper->IsPlayer();
    const bool playerBumpedBot =
        hasPlayerBumper && r.GetEngine().GetTime().GameTime() - r.Contacts().LastBumpedTime() < 1;
    DoJump(true, playerBumpedBot, jetstreamJump, false, false);
    if (r.jumpedCallback) {
        // The owner hears whether this launch followed the player (a push by the player within
        // the last second), the same fact the launch used: a bot's flight follows the player
        // only then. The recorded bumper outlives its bump (until someone else bumps the racer
        // or it hits an obstacle), and a bot told of it at a later jump, a cut tube's, was
        // dragged through the air to wherever the player was and off the track.
        r.jumpedCallback(isSuicide, bumper, playerBumpedBot, false);
        // The bumper is read again because the callback has run in between and the record may have
        // changed.
        if (!isSuicide && (bumper = r.Contacts().Bumper())) bumper->KilledSomeone(&r);
    }
}

// The common launch. The order matters: controls and follower stop before the body gets its
// velocity, and the animation routine starts last because it gives the controls back.
// ignoreSharkMode lets the finish jump through while shark mode is on.
void RacerFlight::DoJump(bool gameplay, bool playerBumpedBot, bool jet, bool ignoreSharkMode, bool topPool) {
    CharController& r = *m_Owner;
    if (r.SharkModeEnabled() && !ignoreSharkMode) return;
    m_JetThrown = false;  // set again below for a jet's throw
    if (r.disableControlCallback) r.disableControlCallback();

    if (r.IsPlayer() && gameplay && !playerBumpedBot && !jet) racer_feedback::Sfx(SFXAudioType::jumpOffTube);
    if (!r.IsPlayer() && playerBumpedBot)
        racer_feedback::Effect([](SoundEffect& s) { s.Play_OpponentScream(); });

    r.StopSideBump();
    // A camera move left from the last landing would otherwise run on into this flight and end by
    // starting the landed camera.
    Stop(m_LandCamFix);

    // Base for the forward speed: 31 in play, 25 at the finish. A boost lifts the finish jump to
    // 31 as well, and m_SelfJump overrides both with 80 for one launch.
    float c = gameplay ? 31.0f : 25.0f;
    if (r.charIteractionStatus() == CharIteractionStatus::Boosting) {
        r.ForceStopBoosting();
        c = 31;
    }
    if (m_SelfJump) c = 80;
    m_SelfJump = false;

    if (r.pathFollower) r.pathFollower->StopFollow();
    // Keeps LandFromJetThrow from acting while the racer is still leaving the wall. The animation
    // routines turn it on again.
    m_TubeChecks = false;

    engine::Random& random = r.GetEngine().GetRandom();
    float d = 0;
    CharController* bumper = r.Contacts().Bumper();
    if (!r.IsPlayer() && playerBumpedBot && bumper && bumper->Body()) {
        // A bot pushed by the player takes 1.2 times the player's forward speed, measured in the
        // player's own body space: 20 gives 24.
        d = 1.2f * bumper->Body()->InverseTransformDirection(bumper->Riding().Velocity()).z;
    } else if (r.IsPlayer()) {
        // In play the player gets 31 * 0.5 = 15.5. At the finish, race position 0 gets 25 / 1.95,
        // about 12.8, and other places a random 10 to 12.2, so the first place has the fastest
        // jump.
        d = gameplay ? c * 0.5f : (r.RacePosition() == 0 ? c / 1.95f : random.Range(c / 2.5f, c / 2.05f));
    } else {
        // Bots get about 10.3 in play and a random 8.3 to 12.2 at the finish.
        d = gameplay ? c / 3 : random.Range(c / 3, c / 2.05f);
    }
    engine::Transform* body = r.Body();
    // Only x and z of this vector are used; the upward speed is set separately below. The -2 along
    // the body's down axis therefore matters when the racer is banked on the wall, where it adds a
    // sideways part.
    const Vec3 v = body ? body->TransformDirection({0, -2, d}) : Vec3{0, -2, d};
    CharRigidController* rigid = r.charRigidController.Get();
    if (!rigid) return;

    if (!r.IsPlayer() && playerBumpedBot) {
        rigid->JumpFollowPlayer(v.x, 4, v.z);
        Stop(m_JumpAnimations);
        m_JumpAnimations = r.StartRoutine(FollowPlayerJumpAnimations());
        return;
    }
    // Upward speed by kind of launch: 12 for a jet, 7 for a jump in play, 10 for the finish.
    Vec3 launch{v.x, jet ? 12.0f : (gameplay ? 7.0f : 10.0f), v.z};
    if (topPool && r.rb) {
        const Vec3 from = r.rb->Position();
        engine::Transform* water = racer_race::PoolWater(r.GetEngine());
        const Vec3 to = water ? water->Position() : from;
        const Vec3 u = engine::Vector3f::Normalized(to - from);
        // Heads for the pool's water. The direction is normalised with its height included, so a
        // steep one moves less across: an offset of (3, -4, 0) gives 5 * 0.6 = 3 along x. Below
        // height 10 the racer is thrown up at 10; higher up it keeps its vertical speed, but falls
        // no faster than 30.
        launch = {5 * u.x, from.y < 10 ? 10.0f : std::max(r.rb->Velocity().y, -30.0f), 5 * u.z};
    }
    rigid->Jump(launch);
    // Set after the launch because DoJump cleared it at the start; LandFromJetThrow acts on this
    // flag alone.
    m_JetThrown = jet && !topPool;
    Stop(m_JumpAnimations);
    m_JumpAnimations = r.StartRoutine(JumpAnimations(gameplay, topPool));
}

// Turns the racer upright in 0.4 seconds, then either hands over flight control (in play) or tips
// it into a dive (at the finish). A topPool jump skips the upright turn.
engine::Routine RacerFlight::JumpAnimations(bool gameplay, bool topPool) {
    CharController& r = *m_Owner;
    if (r.IsPlayer() && gameplay && r.Link().CameraAirFollow) r.Link().CameraAirFollow();
    if (gameplay) {
        r.OnGliderStateChange.Invoke(true);
        if (r.charVisualController) r.charVisualController->CharacterAnimationFall();
    } else if (r.charVisualController) {
        r.charVisualController->CharacterAnimationDiveJump(false);
    }
    const float dt = r.GetEngine().GetTime().FixedDeltaTime();
    if (!topPool) {
        engine::Transform* body = r.Body();
        engine::Transform* visual = r.Visual();
        const engine::Quat from = body ? body->LocalRotation() : engine::Quaternions::Identity;
        const float yaw = r.Follower() ? r.Follower()->LocalEulerAngles().y : 0;
        const engine::Quat to = Euler(0, yaw, 0);
        const Vec3 visualFrom = visual ? visual->LocalEulerAngles() : Vec3{0, 0, 0};
        // The pose is written before the end test, so the last pass sets exactly the target. Body
        // and visual are fetched again on each pass because they may be gone after a wait.
        for (float e = 0;; e += dt) {
            const float x = Mathf::Clamp01(e / 0.4f);
            const float t = Smooth(x);
            if ((body = r.Body())) body->SetLocalRotation(engine::Quaternions::Slerp(from, to, t));
            if ((visual = r.Visual()))
                visual->SetLocalEulerAngles(
                    {visualFrom.x, Mathf::LerpAngle(visualFrom.y, 0, t), visualFrom.z});
            if (x >= 1) break;
            co_await engine::NextFixedStep{};
        }
    }
    // Controls come back only now, so steering does not work against the turn.
    if (gameplay) {
        if (r.enableControlCallback) r.enableControlCallback();
        if (r.charRigidController) r.charRigidController->StartFlightControl();
        if (r.jumpAnimationsFinishedCallback) r.jumpAnimationsFinishedCallback();
        m_TubeChecks = true;
    } else {
        // The finish dive pitches the body to 80 degrees over two seconds. Tube checks stay off
        // until it is done, about 2.4 seconds after a finish launch.
        engine::Transform* body = r.Body();
        const Vec3 start = body ? body->LocalEulerAngles() : Vec3{0, 0, 0};
        for (float e = 0;; e += dt) {
            const float x = Mathf::Clamp01(e / 2);
            if ((body = r.Body()))
                body->SetLocalEulerAngles({Mathf::LerpAngle(start.x, 80, Smooth(x)), start.y, start.z});
            if (x >= 1) break;
            co_await engine::NextFixedStep{};
        }
        m_TubeChecks = true;
    }
    co_await engine::NextFrame{};
    // The glider opens by itself only if the riding status is still Riding one frame later.
    if (r.Riding().Status() == CharRidingStatus::Riding) {
        r.Riding().SetStatus(CharRidingStatus::Normal);
        OpenGlider();
    }
}

// The flight of a bot the player pushed off. It makes the same upright turn as JumpAnimations, but
// over a full second, and it neither starts flight control, nor calls the finished callback, nor
// opens the glider.
engine::Routine RacerFlight::FollowPlayerJumpAnimations() {
    CharController& r = *m_Owner;
    r.OnGliderStateChange.Invoke(true);
    if (r.charVisualController) r.charVisualController->CharacterAnimationFall();
    const float dt = r.GetEngine().GetTime().FixedDeltaTime();
    engine::Transform* body = r.Body();
    engine::Transform* visual = r.Visual();
    const engine::Quat from = body ? body->LocalRotation() : engine::Quaternions::Identity;
    const engine::Quat to = Euler(0, r.Follower() ? r.Follower()->LocalEulerAngles().y : 0, 0);
    const Vec3 visualFrom = visual ? visual->LocalEulerAngles() : Vec3{0, 0, 0};
    for (float e = 0;; e += dt) {
        const float x = Mathf::Clamp01(e / 1.0f);
        const float t = Smooth(x);
        if ((body = r.Body())) body->SetLocalRotation(engine::Quaternions::Slerp(from, to, t));
        if ((visual = r.Visual()))
            visual->SetLocalEulerAngles({visualFrom.x, Mathf::LerpAngle(visualFrom.y, 0, t), visualFrom.z});
        if (x >= 1) break;
        co_await engine::NextFixedStep{};
    }
    if (r.enableControlCallback) r.enableControlCallback();
    m_TubeChecks = true;
    co_await engine::NextFrame{};
}

// Goes straight to DoJump, past Jump, so no jumped callback is sent and no bumper is credited. The
// events and the finish callback come before the launch.
void RacerFlight::FinishJump() {
    CharController& r = *m_Owner;
    m_FinishJump = true;
    if (r.IsPlayer()) EventBus::OnFinishJumpStart().Invoke();
    EventBus::OnFinishJumpStart_CharController().Invoke(&r);
    if (r.finishJumpCallback) r.finishJumpCallback();
    DoJump(false, false, false, true, false);
}

// ---- in the air ----

void RacerFlight::ControlInAir(float totalDeltaTouch, float tilt) {
    CharController& r = *m_Owner;
    const float k = r.IsPlayer() ? r.Link().characterTiltAnimationSpeed : 1.0f;
    // Closes part of the gap to the wanted tilt each call: with k = 1 and a 0.02 second frame, 2
    // percent of it. The clamp stops a long frame from overshooting.
    m_Tilt = Mathf::Lerp(m_Tilt, tilt, Mathf::Clamp01(k * r.GetEngine().GetTime().DeltaTime()));
    if (r.charRigidController) r.charRigidController->AirControl(totalDeltaTouch, m_Tilt);
    // A small lift while the racer steers in the air.
    if (r.rb) r.rb->AddForce(engine::Physics::Gravity() * r.rb->Mass() * r.rb->Mass() * -0.015f);
}

void RacerFlight::OpenGlider() {
    CharController& r = *m_Owner;
    // One opening per flight; CloseGlider clears the flag.
    if (m_GliderOpened) return;
    if (ABTestLoader::General().UseShorterLevels && racer_race::RaceNum() == 1 &&
        r.characterStatus() == CharacterStatus::OnTube) {
        // In this variant a jet lifts the racer off the tube first and the glider follows 0.4
        // seconds later. The flag is set at once so that a second call in the meantime does
        // nothing.
        m_GliderOpened = true;
        r.JetstreamTriggered();
        r.StartRoutine(GliderAfterJet());
        return;
    }
    if (r.Link().GliderUsed) r.Link().GliderUsed();
    if (r.CollectGliderEffects) {
        // Off and on again, so the effects are activated afresh even if they were left on by an
        // earlier opening.
        r.CollectGliderEffects->SetActive(false);
        r.CollectGliderEffects->SetActive(true);
    }
    m_GliderOpened = true;
    if (r.charRigidController) r.charRigidController->GliderPhysics();
    if (r.gliderController) r.gliderController->OpenGlider(true);
    if (r.charVisualController) r.charVisualController->CharacterAnimationGlider();
}

// Repeats the opening steps of OpenGlider instead of calling it, since m_GliderOpened is already
// set and the call would return at once.
engine::Routine RacerFlight::GliderAfterJet() {
    CharController& r = *m_Owner;
    co_await engine::WaitForSeconds{0.4f};
    if (r.Link().GliderUsed) r.Link().GliderUsed();
    if (r.CollectGliderEffects) {
        r.CollectGliderEffects->SetActive(false);
        r.CollectGliderEffects->SetActive(true);
    }
    if (r.charRigidController) r.charRigidController->GliderPhysics();
    if (r.gliderController) r.gliderController->OpenGlider(true);
    if (r.charVisualController) r.charVisualController->CharacterAnimationGlider();
}

void RacerFlight::RotateGlider(float xRot) {
    CharController& r = *m_Owner;
    // A NaN or infinity would go straight into the body's rotation, so it is dropped here.
    if (!std::isfinite(xRot)) {
        engine::Log::Error("Racer {}: {} is not a number ({}); ignored", r.Name(), "glider pitch", xRot);
        return;
    }
    engine::Transform* body = r.Body();
    if (!body) return;
    const Vec3 e = body->EulerAngles();
    // Pitch stays between level and the maximum. A pitch of 350 plus 5 reads as -5 and becomes 0;
    // without the signed form it would be 355 and jump to the maximum.
    const float p = Mathf::Clamp(Signed180(e.x + xRot), 0.0f, m_MaxGliderRotation);
    body->SetEulerAngles({p, e.y, e.z});
    // The fall speed grows in line with the pitch: half the maximum pitch gives half of
    // m_MaxGliderFallSpeed. At either end this call leaves the glide gravity as it is.
    if (p > 0 && p < m_MaxGliderRotation && r.charRigidController)
        r.charRigidController->ChangeGlideControlGravity(p / m_MaxGliderRotation * m_MaxGliderFallSpeed);
}

// A water jet throws the racer up out of the channel to come down on the tube again, wherever the
// tube has gone meanwhile: the throw is straight, and on a bend the channel turns away under it.
// So its flight ends when its fall meets a tube wall below it (a short ray from the body's base),
// or at the latest when it is back down at the height of the tube's bottom where it has flown
// to; the usual landing (the nearest point of the track, the roll sweep) then puts it on the
// wall. Coming down into a tube volume lands it too, as any flight does. A jet is an obstacle to
// jump with, not a way off the track.
void RacerFlight::LandFromJetThrow(Vec3 velocity, float dt) {
    CharController& r = *m_Owner;
    // m_TubeChecks is still off during the upright turn, so a throw cannot end in its first 0.4
    // seconds.
    if (!m_JetThrown || !m_TubeChecks || r.characterStatus() == CharacterStatus::OnTube) return;
    engine::Transform* body = r.Body();
    if (!body || velocity.y >= 0) return;
    const Vec3 at = body->Position();
    bool backDown = false;
    ILevelGenerator* track = r.pathFollower ? r.pathFollower->GetLevelGenerator() : nullptr;
    if (track && r.charRigidController) {
        // The follower stayed where the jet threw the racer; the throw has carried it on by about
        // the ground it has covered.
        const Vec3 from = r.charRigidController->TakeOffPosition();
        // Ground distance only, height left out: 3 along x and 4 along z make 5.
        const float flown = glm::length(engine::Vec2{at.x - from.x, at.z - from.z});
        TrackPoint below;
        // The tube's bottom is its centre lowered by the radius, less when the tube's up axis
        // leans: centre 20, radius 3 and up.y 0.8 give 17.6. If no track point is found, the ray
        // below decides.
        if (track->Track().Locate(r.pathFollower->FollowerDistancePassed + flown, below))
            backDown = at.y <= below.position.y - below.tubeRadius * below.up.y;
    }
    if (!backDown) {
        constexpr float kContact = 0.1f;  // metres: the ray starts this far above the body's base
        engine::RaycastHit wall;
        // Covers this step's fall plus the raised start: falling at 20 with a 0.02 second step
        // gives 0.4 + 0.2 = 0.6, which ends 0.5 below the body's base.
        const float reach = -velocity.y * dt + 2 * kContact;
        const std::uint32_t layers = r.Riding().LayerMask();
        // The hit must be a tube and face upwards, so a wall's underside does not end the flight.
        if (!engine::Physics::Raycast(at + Vec3{0, kContact, 0}, Vec3{0, -1, 0}, wall, reach, layers) ||
            !wall.gameObject || !wall.gameObject->CompareTag(CharController::TubeTag) || wall.normal.y <= 0)
            return;
    }
    Landed();
}

// ---- landing ----

void RacerFlight::Landed() {
    CharController& r = *m_Owner;
    // The status becomes OnTube only in BounceRoutine, so clearing this now keeps LandFromJetThrow
    // from landing the racer a second time in between.
    m_JetThrown = false;
    r.SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    if (r.IsPlayer()) EventBus::OnLanded().Invoke();
    r.OnGliderStateChange.Invoke(false);
    if (r.charRigidController) r.charRigidController->StickToTube();
    r.StartRoutine(LandingRoutine());
    if (r.landedCallback) r.landedCallback();
    m_SelfJump = false;
    CloseGlider();
    if (r.IsPlayer()) racer_feedback::Sfx(SFXAudioType::jumpOnTube);
    if (r.charVisualController) r.charVisualController->StopMeteor();
}

// Takes the controls away until BounceRoutine returns them. Without a follower there is nothing to
// search the track, so the racer is reported as having no nearest position.
engine::Routine RacerFlight::LandingRoutine() {
    CharController& r = *m_Owner;
    if (r.disableControlCallback) r.disableControlCallback();
    if (r.pathFollower)
        r.pathFollower->FindNearest();
    else
        r.NearestPositionNotFound();
    co_await engine::NextFrame{};
}

// Picks the roll at which the racer meets the tube. It swings the pivot from -75 to 74 degrees in
// steps of one, casts down at each, and keeps the roll whose hit is nearest to the body.
void RacerFlight::NearestPositionFound() {
    CharController& r = *m_Owner;
    if (r.IsPlayer() && r.Link().CameraCharacterLanded) r.Link().CameraCharacterLanded();
    r.Riding().PlacePivot();
    engine::Transform* pivot = r.Pivot();
    engine::Transform* body = r.Body();
    float best = 99999;
    int bestRoll = 0;
    // Kept apart from bestRoll, because 0 is also a real result.
    bool anyTube = false;
    if (pivot && body) {
        const Vec3 le = pivot->LocalEulerAngles();
        const Vec3 bodyPos = body->Position();
        for (int roll = -75; roll < 75; ++roll) {
            pivot->SetLocalEulerAngles({le.x, le.y, static_cast<float>(roll)});
            if (!r.Riding().CastDownOnTube()) continue;
            anyTube = true;
            const float d = engine::Vector3f::Distance(r.Riding().Hit().point, bodyPos);
            // Strictly nearer only: of two equal rolls the earlier, more negative one stays.
            if (d < best) {
                best = d;
                bestRoll = roll;
            }
        }
    }
    // The sweep leaves the pivot at its last roll, 74, so the chosen one has to be set afterwards;
    // it is 0 when nothing was hit.
    r.SetCurrentRot(static_cast<float>(bestRoll), false);
    if (!anyTube) {
        engine::Log::Warning("Racer {}: no tube below at landing", r.Name());
        FellOffTrack();
        return;
    }
    r.StartRoutine(BounceRoutine());
    // A perfect landing is less than 20 degrees from the bottom on either side: 19 counts, -20
    // does not.
    if (r.IsPlayer() && std::abs(bestRoll) < 20 && r.Link().PlayerPerfectLand) r.Link().PlayerPerfectLand();
}

// Listeners are told first, while CharacterAlive still has its old value. SetLandAheadPosition
// makes a bot alive again.
void RacerFlight::FellOffTrack() {
    CharController& r = *m_Owner;
    // Nothing to land on below: the racer has fallen off the track. The player's race ends (the
    // revive offer). A bot is out of the race: it stops where it fell and its follower keeps the
    // distance it reached, until the race puts it back (a land-ahead drop, the player's revive).
    r.Link().RacerFellOffTrack.Invoke(r);
    if (r.IsPlayer()) {
        r.NoTubesAtBottom();
        return;
    }
    r.CharacterAlive = false;
    if (r.charRigidController) r.charRigidController->Stop();
}

// Puts the racer back to riding: status, follower and controls.
engine::Routine RacerFlight::BounceRoutine() {
    CharController& r = *m_Owner;
    m_TubeChecks = false;
    if (r.Link().GameABMode == 8 && r.gliderController) r.gliderController->CloseGlider();
    if (r.charVisualController) r.charVisualController->IdleAnimation();
    r.SetCharacterStatus(CharacterStatus::OnTube);
    // Zeroed before the follower starts, so the ride begins from rest and not at the speed from
    // before the jump.
    r.SetSpeed(0);
    if (r.pathFollower) r.pathFollower->StartFollow();
    if (r.IsPlayer()) {
        // Two of these routines at once would both move the camera.
        Stop(m_LandCamFix);
        m_LandCamFix = r.StartRoutine(LandCamFixRoutine());
        if (r.Link().PlayerGoodLand) r.Link().PlayerGoodLand();
    }
    if (r.enableControlCallback) r.enableControlCallback();
    m_TubeChecks = true;
    co_await engine::NextFrame{};
}

// Covers the routines NearestPositionFound leads to: BounceRoutine, and the camera routine it
// starts for the player.
void RacerFlight::KeepRoutineRoom() {
    engine::KeepRoutineRoom(*m_Owner, BounceRoutine());
    engine::KeepRoutineRoom(*m_Owner, LandCamFixRoutine());
}

// Moves the camera back over 0.7 seconds, passing progress from 0 to just below 1: 0.35 seconds in
// gives 0.5. The end is marked by starting the follow, not by a call with 1. A new launch stops
// this routine, and then the follow is not started.
engine::Routine RacerFlight::LandCamFixRoutine() {
    CharController& r = *m_Owner;
    const float dt = r.GetEngine().GetTime().FixedDeltaTime();
    for (float e = 0;; e += dt) {
        const float t = e / 0.7f;
        if (t >= 1) {
            if (r.Link().CameraLandedStartFollow) r.Link().CameraLandedStartFollow();
            break;
        }
        if (r.Link().CameraSmoothReposition) r.Link().CameraSmoothReposition(t);
        co_await engine::NextFixedStep{};
    }
}

// ---- land-ahead drop ----

void RacerFlight::SetLandAheadPosition(float pos) {
    CharController& r = *m_Owner;
    if (!std::isfinite(pos)) {
        engine::Log::Error("Racer {}: {} is not a number ({}); ignored", r.Name(), "land-ahead distance",
                           pos);
        return;
    }
    r.CharacterAlive = true;  // a bot that fell off the track is back in the race
    m_TubeChecks = true;
    // Comes first, since the follower's place and heading are used below to put the body.
    if (r.pathFollower) r.pathFollower->SetFollowOffsetDistance(pos);
    if (r.disableControlCallback) r.disableControlCallback();
    r.StopSideBump();
    if (r.charIteractionStatus() == CharIteractionStatus::Boosting) r.ForceStopBoosting();
    if (r.pathFollower) r.pathFollower->StopFollow();
    engine::Transform* body = r.Body();
    engine::Transform* follower = r.Follower();
    if (body && follower) {
        // Drops in from a random side: 20 across on the world's x axis and 10 above the follower.
        const float s = r.GetEngine().GetRandom().Range(0, 2) == 0 ? -1.0f : 1.0f;
        body->SetPosition(follower->Position() + Vec3{20 * s, 10, 0});
    }
    r.SetCharacterStatus(CharacterStatus::ControlJumped);
    if (r.charVisualController) r.charVisualController->CharacterAnimationFall();
    r.OnGliderStateChange.Invoke(true);
    if (body && follower) body->SetLocalRotation(Euler(0, follower->LocalEulerAngles().y, 0));
    if (engine::Transform* v = r.Visual()) {
        const Vec3 e = v->LocalEulerAngles();
        v->SetLocalEulerAngles({e.x, 0, e.z});
    }
    // Reported as the racer's own jump with no push by the player, so a bot does not start
    // following the player. DoJump is not called: the body is moved by hand, not launched.
    if (r.jumpedCallback) r.jumpedCallback(true, r.Contacts().Bumper(), false, false);
    r.Riding().PlacePivot();
    r.SetCurrentRot(0, false);
    if (engine::Transform* p = r.Pivot()) {
        const Vec3 e = p->LocalEulerAngles();
        p->SetLocalEulerAngles({e.x, e.y, 0});
    }
    if (r.Riding().CastDownOnTube()) {
        Stop(m_LandAhead);
        // The hit point is handed over by value, so later casts do not shift the target during the
        // move.
        m_LandAhead = r.StartRoutine(LandAheadMovement(r.Riding().Hit().point));
    }
}

// Moves in a straight line at even speed for one second, since t is plain seconds. The clamp makes
// the last step end exactly on the target.
engine::Routine RacerFlight::LandAheadMovement(Vec3 target) {
    CharController& r = *m_Owner;
    engine::Transform* body = r.Body();
    const Vec3 start = body ? body->Position() : target;
    const float dt = r.GetEngine().GetTime().FixedDeltaTime();
    for (float t = 0;; t += dt) {
        if ((body = r.Body())) body->SetPosition(start + (target - start) * Mathf::Clamp01(t));
        if (t >= 1) break;
        co_await engine::NextFixedStep{};
    }
    ForceLand();
}

// Ends the land-ahead drop without the nearest search or the roll sweep: the follower already
// stands at the wanted distance and the racer comes down at roll 0. Landed's sound and OnLanded
// event are skipped too.
void RacerFlight::ForceLand() {
    CharController& r = *m_Owner;
    m_JetThrown = false;
    r.SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    r.SetCharacterStatus(CharacterStatus::OnTube);
    r.Riding().PlacePivot();
    r.SetCurrentRot(0, false);
    if (engine::Transform* p = r.Pivot()) {
        const Vec3 e = p->LocalEulerAngles();
        p->SetLocalEulerAngles({e.x, e.y, 0});
    }
    if (r.landedCallback) r.landedCallback();
    // Riding resumes only with a tube under the pivot, and the cast has to follow the reset to
    // roll 0 to test that spot.
    if (r.Riding().CastDownOnTube()) {
        if (r.charRigidController) r.charRigidController->StickToTube();
        if (r.disableControlCallback) r.disableControlCallback();
        if (r.charVisualController) r.charVisualController->IdleAnimation();
        r.SetSpeed(0);
        if (r.pathFollower) r.pathFollower->StartFollow();
        if (r.enableControlCallback) r.enableControlCallback();
        m_TubeChecks = true;
    }
}
