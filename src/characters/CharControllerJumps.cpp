// The tube volumes a racer is in (meeting one lands a flying racer, leaving the last one
// launches a riding one), the racer's flight operations (handed to RacerFlight) and the finish.
#include <algorithm>
#include <limits>

#include "characters/CharController.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "race/track/TubeSceneController.hpp"

// ---- tube volumes ----

void CharController::CharacterEnteredTube(engine::GameObject& tube) {
    if (TubesThatCharacterIsOn.empty() && m_Flight.TubeChecks() && _characterStatus != CharacterStatus::OnTube)
        CharacterLanded();
    if (const TubeSceneController* piece = tube.GetComponentInParent<TubeSceneController>()) {
        if (piece->IsBooster()) {
            // The tube's boost holds one value for as long as the racer rides it: the next volume
            // of the same tube would restart it with that same value, so it is left running.
            const bool held = m_Contacts.SpeedLocked() &&
                              _charIteractionStatus == CharIteractionStatus::Boosting && m_Contacts.SpeedChanging();
            m_Contacts.LockSpeed(true);
            if (!held) Boost(nullptr, std::numeric_limits<float>::max());
        } else if (piece->IsBrake()) {
            m_Contacts.LockSpeed(true);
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
    if (TubesThatCharacterIsOn.empty() && !TubeAtBottomExists && m_Flight.TubeChecks())
        CharacterExitedTube_();
    if (const TubeSceneController* piece = tube.GetComponentInParent<TubeSceneController>()) {
        if (piece->IsBooster()) {
            m_Contacts.LockSpeed(false);
            ForceStopBoosting();
        } else if (piece->IsBrake()) {
            m_Contacts.LockSpeed(false);
            ForceStopSlow();
        }
    }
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

// ---- flight ----

void CharController::LandFromJetThrow(engine::Vec3 velocity, float dt) { m_Flight.LandFromJetThrow(velocity, dt); }
void CharController::JumpFromControl() { m_Flight.JumpFromControl(); }
void CharController::JumpFromBump() { m_Flight.JumpFromBump(); }
void CharController::JumpFromCutTube() { m_Flight.JumpFromCutTube(); }
void CharController::Jump(bool isSuicide, bool jetstreamJump) { m_Flight.Jump(isSuicide, jetstreamJump); }
void CharController::DoJump(bool isGamePlayJump, bool playerBumpedBot, bool jetstreamJump, bool ignoreSharkMode,
                            bool topPoolTriggered) {
    m_Flight.DoJump(isGamePlayJump, playerBumpedBot, jetstreamJump, ignoreSharkMode, topPoolTriggered);
}
void CharController::CharacterLanded() { m_Flight.Landed(); }
void CharController::NearestPositionFound() { m_Flight.NearestPositionFound(); }
void CharController::FellOffTrack() { m_Flight.FellOffTrack(); }
void CharController::FinishJump() { m_Flight.FinishJump(); }
void CharController::OpenGlider() { m_Flight.OpenGlider(); }
void CharController::RotateGlider(float xRot) { m_Flight.RotateGlider(xRot); }
void CharController::SetLandAheadPosition(float pos) { m_Flight.SetLandAheadPosition(pos); }
void CharController::ForceLand() { m_Flight.ForceLand(); }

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
