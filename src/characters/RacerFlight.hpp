#pragma once
// A racer off the tube wall: its jumps (steered off the rim, bumped off, off a cut tube, thrown
// by a water jet, the finish jump), steering in the air, the glider, the landing and the
// land-ahead drop, with the routines that play them. It holds whether meeting or leaving the
// tube volumes lands or launches the racer at all (off while a launch or a landing is under way).
//
// Routines run on the racer and start with their first step inside the starting call, which
// fixes the order of the owner's callbacks: a landing raises disable control, enable control
// (the bounce), then landed; a jump runs its first alignment step before the jumped callback.
//
// Rules kept here:
// - A landing whose sweep finds no tube is a fall (see CharController::FellOffTrack).
// - A racer a water jet threw lands when its flight meets the tube wall, wherever the tube has
//   gone meanwhile (see LandFromJetThrow).
// - A shark does not jump off the tube; only the finish jumps ignore it.
#include "engine/core/Routine.hpp"
#include "engine/math/Math.hpp"

class CharController;

class RacerFlight {
public:
    explicit RacerFlight(CharController& owner) : m_Owner(&owner) {}
    // A copied racer keeps the copied one's glider limits; its flight state starts cleared.
    RacerFlight(const RacerFlight& other, CharController& owner)
        : m_Owner(&owner),
          m_MaxGliderRotation(other.m_MaxGliderRotation),
          m_MaxGliderFallSpeed(other.m_MaxGliderFallSpeed) {}
    RacerFlight(const RacerFlight&) = delete;
    RacerFlight& operator=(const RacerFlight&) = delete;

    // ---- state ----
    bool TubeChecks() const { return m_TubeChecks; }
    bool InFinishJump() const { return m_FinishJump; }
    bool GliderOpened() const { return m_GliderOpened; }
    // A bot's own jump (its brain asks for one): the next launch goes furthest.
    bool SelfJump() const { return m_SelfJump; }
    void StartSelfJump() { m_SelfJump = true; }
    void EndSelfJump() { m_SelfJump = false; }

    // ---- a new race, a revive ----
    void ResetForRace();
    void ClearFinishJump() { m_FinishJump = false; }
    void StopJumpAnimations();
    void CloseGlider();

    // ---- launches ----
    void JumpFromControl();
    void JumpFromBump();
    void JumpFromCutTube();
    void Jump(bool isSuicide, bool jetstreamJump);
    void DoJump(bool isGamePlayJump, bool playerBumpedBot, bool jetstreamJump, bool ignoreSharkMode,
                bool topPoolTriggered);
    void FinishJump();

    // ---- in the air ----
    void ControlInAir(float totalDeltaTouch, float tilt);
    void OpenGlider();
    void RotateGlider(float xRot);
    void LandFromJetThrow(engine::Vec3 velocity, float dt);

    // ---- landing ----
    void Landed();
    void NearestPositionFound();
    void FellOffTrack();
    void SetLandAheadPosition(float pos);
    void ForceLand();
    // Takes the room for the landing's bounce and camera routines as the race is made ready:
    // late in a race many racers land at once.
    void KeepRoutineRoom();

private:
    void Stop(engine::RoutineHandle& h);
    engine::Routine JumpAnimations(bool gameplay, bool topPool);
    engine::Routine FollowPlayerJumpAnimations();
    engine::Routine LandingRoutine();
    engine::Routine BounceRoutine();
    engine::Routine LandCamFixRoutine();
    engine::Routine LandAheadMovement(engine::Vec3 target);
    engine::Routine GliderAfterJet();

    CharController* m_Owner;
    float m_MaxGliderRotation = 45;
    float m_MaxGliderFallSpeed = 5;
    bool m_TubeChecks = true;
    bool m_FinishJump = false;
    bool m_GliderOpened = false;
    bool m_SelfJump = false;
    bool m_JetThrown = false;  // in the air from a water jet, until it lands
    float m_Tilt = 0;
    engine::RoutineHandle m_JumpAnimations, m_LandAhead, m_LandCamFix;
};
