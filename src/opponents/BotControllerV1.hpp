#pragma once
// The classic bot's executor: it turns the target roll its logic (BotLogic) picks into
// steering through the racer's one steering call, flies the bot after its jumps (plainly, or
// following the player when the player bumped it), and scripts the jumper bot of the first two
// races, which steers itself out of its tube once after 100 m.
//
// Rules kept here:
// - SetAngle is the one entry for targets: ignored while control is disabled or during a self
//   jump; a pinned bot always gets its pinned angle; an unclamped request (canKillHimself) may
//   roll the bot off the tube, a clamped one stays within BotControlMaxRotation.
// - One smoothing routine per bot: starting it replaces the running one.
// - A bot dropped ahead of the player lands passive (Disabled, never re-rolled).
#include "engine/math/Math.hpp"
#include "opponents/BotController.hpp"

class BotLogic;

class BotControllerV1 : public BotController {
public:
    float AirPositionControlDelay = 2;
    float SmoothControlDelay = 8;
    engine::Vec2 DeltaFollowPlayerGoFar{1, 1};
    engine::Ref<BotLogic> botLogic;
    float BotControlMaxRotation = 60;
    float targetControlRotation = 0;
    engine::RoutineHandle SelfJumpingRoutineC, SmoothControlCoroutineC,
        startBotLogicWhenSpawnPos0ReachedCoroutine;
    bool jumperBot = false;
    bool isJumpedAlready = false;
    bool isSetDefaultControlAngle = false;
    float defaultControlAngle = 0;
    float aggressiveness = 0;

    void SetAngle(float angle, bool canKillHimself);
    float GetAngle() const;
    void SetDefaultControlAngle(float angle) override;
    void SetDefaultIteractionType(BotIteractionType type) override;
    void SetAggressiveness(float a) { aggressiveness = a; }
    void StartControl();
    void StopControl();
    void DoSelfJump(bool dir, bool dofastJump);

    void InitBot(int bi, float SpawnOffset) override;
    void StartBot() override;
    void CharacterJumped(bool isSuicide, CharController* killerChar, bool playerBumpedBot,
                         bool isTrampJump) override;
    void ImpactCallback() override;
    void LandedCallback() override;
    void ControlFeedback(float newRot) override;
    void CharacterGorImpact() override;
    void UpdatePassedDistance(float dist) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SmoothControl();
    engine::Routine PlainAirControl();
    engine::Routine FollowPlayerAirControl(bool toRight);
    engine::Routine SelfJumping(bool dir, bool dofastJump);
    engine::Routine StartWhenSpawnPosReached();
    engine::EventToken m_StartToken = 0, m_CompletedToken = 0;
};
