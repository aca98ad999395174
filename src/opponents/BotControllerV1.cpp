// The classic bot's executor: targets, smoothing, air control and the jumper bot.
#include "opponents/BotControllerV1.hpp"

#include <algorithm>

#include "characters/CharRigidController.hpp"
#include "engine/core/Engine.hpp"
#include "foundation/base/EventBus.hpp"
#include "opponents/BotLogic.hpp"
#include "race/rules/RaceManager.hpp"

namespace {
// Keeps a blend factor from overshooting: a long step or a grown timer gives at most 1, which
// lands exactly on the target.
float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void BotControllerV1::OnEnable() {
    // Both tokens are kept because OnDisable needs them to remove the two subscriptions; smoothing
    // then starts with the start button and stops when the game is completed.
    m_StartToken = EventBus::OnStartButton().Add([this] { StartControl(); });
    m_CompletedToken = EventBus::OnGameCompleted().Add([this] { StopControl(); });
}

void BotControllerV1::OnDisable() {
    EventBus::OnStartButton().Remove(m_StartToken);
    EventBus::OnGameCompleted().Remove(m_CompletedToken);
}

void BotControllerV1::SetAngle(float angle, bool canKillHimself) {
    const CharController* cc = characterController.Get();
    if (!ControlEnabled || (cc && cc->Flight().SelfJump())) return;
    // The pin replaces the request before the clamp, so the limit applies to it too: with the
    // default limit of 60, a pinned 90 becomes 60 unless canKillHimself is set.
    if (isSetDefaultControlAngle) angle = defaultControlAngle;
    if (!canKillHimself) angle = std::clamp(angle, -BotControlMaxRotation, BotControlMaxRotation);
    targetControlRotation = angle;
}

float BotControllerV1::GetAngle() const {
    const CharController* cc = characterController.Get();
    return cc ? cc->GetCurrentRot() : 0.0f;
}

void BotControllerV1::SetDefaultControlAngle(float angle) {
    // Only later SetAngle calls use the pin; the current target is left alone. InitBot clears it,
    // so it has to be set after that call.
    defaultControlAngle = angle;
    isSetDefaultControlAngle = true;
}

void BotControllerV1::SetDefaultIteractionType(BotIteractionType type) {
    if (BotLogic* logic = botLogic.Get()) logic->SetDefaultIteractionType(type);
}

void BotControllerV1::StartControl() {
    if (SmoothControlCoroutineC) StopRoutine(SmoothControlCoroutineC);
    SmoothControlCoroutineC = StartRoutine(SmoothControl());
}

void BotControllerV1::StopControl() {
    if (SmoothControlCoroutineC) StopRoutine(SmoothControlCoroutineC);
    SmoothControlCoroutineC = {};
}

void BotControllerV1::DoSelfJump(bool dir, bool dofastJump) {
    if (SelfJumpingRoutineC) StopRoutine(SelfJumpingRoutineC);
    SelfJumpingRoutineC = StartRoutine(SelfJumping(dir, dofastJump));
}

engine::Routine BotControllerV1::SmoothControl() {
    for (;;) {
        co_await engine::NextFixedStep{};
        CharController* cc = characterController.Get();
        if (!cc) co_return;
        // A self jump steers for itself, so smoothing skips the step but stays alive and resumes
        // if the jump is ended by an impact.
        if (cc->Flight().SelfJump()) continue;
        const float r = cc->GetCurrentRot();
        const float dt = GetEngine().GetTime().FixedDeltaTime();
        // Each step closes a share of the remaining gap. With the default 8 and a step of 0.02 s
        // the share is 0.16, so a target of 50 takes the roll from 0 to 8, then to 14.72.
        cc->ControlCharacter(r + (targetControlRotation - r) * Clamp01(dt * SmoothControlDelay), 0, false, 0);
    }
}

void BotControllerV1::InitBot(int bi, float SpawnOffset) {
    BotController::InitBot(bi, SpawnOffset);
    if (BotLogic* logic = botLogic.Get()) logic->KeepRoutineRoom();
    isSetDefaultControlAngle = false;
    targetControlRotation = 0;
    if (BotLogic* logic = botLogic.Get()) logic->isInteractableBot = true;
    const RaceManager* race = RaceManager::Instance();
    const int raceNum = race ? race->m_RaceNum() : 0;
    // With no race manager the race number falls back to 0, so bot 0 is the jumper then as well.
    // From race number 2 on there is none.
    jumperBot = botIndex == 0 && (raceNum == 0 || raceNum == 1);
    isJumpedAlready = false;
}

void BotControllerV1::StartBot() {
    // A wait left over from an earlier start is ended first, or it could start the racer a second
    // time.
    if (startBotLogicWhenSpawnPos0ReachedCoroutine) StopRoutine(startBotLogicWhenSpawnPos0ReachedCoroutine);
    startBotLogicWhenSpawnPos0ReachedCoroutine = {};
    CharController* cc = characterController.Get();
    if (!cc) return;
    // Zero or a positive offset starts at once with that follow offset; a negative one makes the
    // bot wait for the player.
    if (spawnOffset >= 0) {
        if (BotLogic* logic = botLogic.Get()) {
            logic->LogicStarted = true;
            logic->Idle();
        }
        cc->SetFollowOffset(spawnOffset);
        ControlEnabled = true;
        cc->StartCharacter();
        return;
    }
    if (engine::GameObject* body = cc->charRigidContainer.Get())
        body->GetTransform().SetLocalPosition({0, -10000, 0});
    startBotLogicWhenSpawnPos0ReachedCoroutine = StartRoutine(StartWhenSpawnPosReached());
}

engine::Routine BotControllerV1::StartWhenSpawnPosReached() {
    for (;;) {
        const CharController* player = PlayerRacer();
        const float passed =
            player && player->pathFollower ? player->pathFollower->FollowerDistancePassed : 0;
        // With an offset of -30 the bot starts once the player has passed 30. Without a player the
        // distance stays 0, so a negative offset keeps waiting. The test precedes the wait, so a
        // condition already met costs no frame.
        if (passed + spawnOffset >= 0) break;
        co_await engine::NextFrame{};
    }
    CharController* cc = characterController.Get();
    if (!cc) co_return;
    if (engine::GameObject* body = cc->charRigidContainer.Get())
        body->GetTransform().SetLocalPosition({0, 0, 0});
    // The wait has used up the negative offset, so the bot starts with none.
    cc->SetFollowOffset(0);
    cc->StartCharacter();
    ControlEnabled = true;
    if (BotLogic* logic = botLogic.Get()) {
        logic->LogicStarted = true;
        logic->Idle();
    }
}

// ---- jumps and air control ----

void BotControllerV1::CharacterJumped(bool, CharController*, bool playerBumpedBot, bool isTrampJump) {
    // The self jump routine rolls on until it is stopped, so it must end here or it would keep
    // steering the bot in the air.
    if (SelfJumpingRoutineC) StopRoutine(SelfJumpingRoutineC);
    SelfJumpingRoutineC = {};
    CharController* cc = characterController.Get();
    if (cc) cc->Flight().EndSelfJump();
    if (jumperBot)
        if (RaceManager* race = RaceManager::Instance()) race->JumperBotJumped();
    // A trampoline jump keeps the smoothing running and gets no air control.
    if (isTrampJump) return;
    // The roll is read before air control can change it: a positive one picks the player's right
    // side, zero or less the left.
    const float r = GetAngle();
    // Smoothing would fight the air control over the same racer; LandedCallback starts it again.
    StopControl();
    if (AirControlroutineC) StopRoutine(AirControlroutineC);
    AirControlroutineC = playerBumpedBot || jumperBot ? StartRoutine(FollowPlayerAirControl(r > 0))
                                                      : StartRoutine(PlainAirControl());
}

engine::Routine BotControllerV1::PlainAirControl() {
    for (;;) {
        co_await engine::NextFixedStep{};
        CharController* cc = characterController.Get();
        // A bot that fell off the track is out of the race: nothing flies it any more.
        if (!cc || !cc->CharacterAlive) co_return;
        cc->ControlCharacter(0, 0, false, 0);
    }
}

engine::Routine BotControllerV1::FollowPlayerAirControl(bool toRight) {
    CharController* cc = characterController.Get();
    if (!cc) co_return;
    if (CharRigidController* rigid = cc->charRigidController.Get()) rigid->StartFlightFollowPlayerControl();
    float t = 0;
    engine::Vec2 g{0, 0};
    // The base side distance: the jumper bot flies closer to the player than a bumped one.
    const float k = jumperBot ? 1.5f : 4.0f;
    for (;;) {
        co_await engine::NextFixedStep{};
        cc = characterController.Get();
        // The racer is fetched again after each wait, as it may have gone in the meantime.
        if (!cc || !cc->CharacterAlive) co_return;
        const CharController* player = PlayerRacer();
        if (!player || !player->SplineFollowerGO || !cc->charRigidContainer) continue;
        const float dt = GetEngine().GetTime().FixedDeltaTime();
        // The gap to the player widens with time. At the default rate, after 1 s a bumped bot aims
        // 6 ahead and 5 to the side, the jumper bot 6 and 2.5.
        g += DeltaFollowPlayerGoFar * dt;
        const engine::Transform& follower = player->SplineFollowerGO->GetTransform();
        const engine::Vec3 P = follower.Position(), F = follower.Forward(), R = follower.Right();
        // The blend factor grows too: at the default 2 per second it reaches 1 after 0.5 s, and
        // from then on the body sits right on the target in the horizontal plane.
        t += AirPositionControlDelay * dt;
        const engine::Vec3 target = P + F * (g.y + 5) + R * ((toRight ? 1.0f : -1.0f) * (k + g.x));
        engine::Transform& body = cc->charRigidContainer->GetTransform();
        const engine::Vec3 pos = body.Position();
        engine::Vec3 next = pos + (target - pos) * Clamp01(t);
        next.y = pos.y;  // the bot keeps its own height; gravity owns it
        body.SetPosition(next);
        if (player->charRigidContainer) {
            const engine::Vec3 own = body.EulerAngles();
            // Only the heading is copied from the player; the bot's own tilt on the other two axes
            // is kept.
            body.SetEulerAngles({own.x, player->charRigidContainer->GetTransform().EulerAngles().y, own.z});
        }
    }
}

void BotControllerV1::LandedCallback() {
    // Read first, because the base call clears the flag. The base also stops the air control
    // before smoothing starts again, so the two do not steer together.
    const bool wasLandingAhead = isLandingAheadPlayer;
    BotController::LandedCallback();
    StartControl();
    if (wasLandingAhead)
        if (BotLogic* logic = botLogic.Get()) {
            logic->CurrentBotIteractionType = BotIteractionType::Disabled;
            logic->isInteractableBot = false;
        }
}

void BotControllerV1::ImpactCallback() {
    if (BotLogic* logic = botLogic.Get()) logic->Idle();
}

void BotControllerV1::CharacterGorImpact() {
    if (SelfJumpingRoutineC) StopRoutine(SelfJumpingRoutineC);
    SelfJumpingRoutineC = {};
    if (CharController* cc = characterController.Get()) cc->Flight().EndSelfJump();
}

void BotControllerV1::ControlFeedback(float newRot) {
    BotController::ControlFeedback(newRot);
    // The target follows the imposed roll, or the next smoothing step would pull the bot back
    // towards its old target.
    targetControlRotation = newRot;
}

// ---- the jumper bot ----

void BotControllerV1::UpdatePassedDistance(float dist) {
    // The flag keeps this to one jump per race, however often the distance is reported; InitBot
    // re-arms it.
    if (dist > 100 && jumperBot && !isJumpedAlready) {
        DoSelfJump(false, false);
        isJumpedAlready = true;
    }
}

engine::Routine BotControllerV1::SelfJumping(bool dir, bool dofastJump) {
    CharController* cc = characterController.Get();
    if (!cc) co_return;
    cc->startDoingSelfJump();
    float t = 0;
    float speed = dofastJump ? 15.0f : 5.0f;
    // First the bot rolls back to zero, in about 0.2 s, or 0.07 s when fast. The loop ends on a
    // step where the blend has reached 1, which removes whatever roll is left.
    while (t < 1) {
        co_await engine::NextFixedStep{};
        if (!(cc = characterController.Get())) co_return;
        t += GetEngine().GetTime().FixedDeltaTime() * speed;
        const float r = cc->GetCurrentRot();
        cc->ControlCharacter(r - r * Clamp01(t), 0, true, 0);
    }
    co_await engine::WaitForSeconds{0.3f};
    speed = dofastJump ? 180.0f : 150.0f;
    // Then it rolls steadily to one side without a limit: 150 per second is 3 per 0.02 s step,
    // negative when dir is false. The loop has no end of its own while the racer exists;
    // CharacterJumped or CharacterGorImpact stops it.
    for (;;) {
        co_await engine::NextFixedStep{};
        if (!(cc = characterController.Get())) co_return;
        const float r = cc->GetCurrentRot();
        cc->ControlCharacter(r + speed * GetEngine().GetTime().FixedDeltaTime() * (dir ? 1.0f : -1.0f), 0,
                             true, 0);
    }
}
