// The racer's flight operations, handed to RacerFlight.
#include "characters/CharController.hpp"

// ---- flight ----

void CharController::LandFromJetThrow(engine::Vec3 velocity, float dt) { m_Flight.LandFromJetThrow(velocity, dt); }
void CharController::JumpFromControl() { m_Flight.JumpFromControl(); }
void CharController::JumpFromBump() { m_Flight.JumpFromBump(); }
void CharController::JumpFromCutTube() { m_Flight.JumpFromCutTube(); }
void CharController::Jump(bool isSuicide, bool jetstreamJump) { m_Flight.Jump(isSuicide, jetstreamJump); }
void CharController::DoJump(bool isGamePlayJump, bool playerBumpedBot, bool jetstreamJump, bool ignoreSharkMode,
                            bool topPoolTriggered) {
    // All five arguments are bool and are matched by position alone, so two swapped flags would
    // still compile: a change to this order has to be made in the flight object's DoJump and at
    // the callers together.
    m_Flight.DoJump(isGamePlayJump, playerBumpedBot, jetstreamJump, ignoreSharkMode, topPoolTriggered);
}
void CharController::CharacterLanded() { m_Flight.Landed(); }
void CharController::NearestPositionFound() { m_Flight.NearestPositionFound(); }
// CharRigidController::FixedUpdate calls this at most once per take-off; its flag is set again
// only by the next Jump or JumpFollowPlayer.
void CharController::FellOffTrack() { m_Flight.FellOffTrack(); }
void CharController::FinishJump() { m_Flight.FinishJump(); }
void CharController::OpenGlider() { m_Flight.OpenGlider(); }
void CharController::RotateGlider(float xRot) { m_Flight.RotateGlider(xRot); }
void CharController::SetLandAheadPosition(float pos) { m_Flight.SetLandAheadPosition(pos); }
