#pragma once
// The player's side of a racer. It owns the player's CharController and does what bots do not:
// turns touch drags into roll steering around the tube's axis and drifts the roll back to the
// tube's bottom when the finger lifts; answers the racer's owner callbacks with haptics, score
// events and camera moves; runs shark mode, the timed power state of the start boost; and relays
// the player's death, finish, revive and race position to the race flow. To the race manager
// it is the player's IRaceRacer.
//
// Rules kept here:
// - Steering acts only while ControlEnabled and never in shark mode; a drag of exactly zero
//   does nothing in the classic control.
// - One shark routine and one centring routine at a time: starting one stops the running one.
// - Before the race has started a fall, a game over or the last tube's end is ignored.
// - A screen or a sensitivity that gives no usable pixels-per-degree factor is refused with a
//   log line and the controller steers with the default sensitivity, never with inf or NaN.
//
// Set-up, callbacks and relays are in PlayerController.cpp; steering and shark mode in
// PlayerSteering.cpp.
#include "characters/CharController.hpp"
#include "engine/core/Event.hpp"
#include "engine/math/Math.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "race/rules/IRaceRacer.hpp"
#include "race/input/PlayerInput.hpp"

struct PlayerLink;

class PlayerController : public SingletonMB<PlayerController>, public IRaceRacer {
public:
    static constexpr float DefaultSensitivity = 300;
    static constexpr float StartFollowOffset = 8;

    engine::Ref<CharController> characterController;
    engine::Ref<engine::BoxCollider> playerCollider;
    engine::Vec3 colliderSize{1, 1, 1};
    float Sensitivity = DefaultSensitivity;  // roll degrees for a drag across the screen
    float Speed = 0;
    PlayerInputSettings inputSettings;
    engine::Ref<PlayerInput> playerInput;
    float m_KillBoostDuration = 0.75f;
    float m_PerfectLandingBoostDuration = 0.75f;
    engine::Ref<engine::GameObject> m_sharkVisuals;
    float animalDeathPosOffset = -0.6f;
    float humanoidDeathPosOffset = -0.8f;
    float newSkinDeathPosOffset = -1.9f;
    engine::Ref<engine::ParticleSystem> Stars_PS;
    engine::Event<float> OnLanding;  // the air time of a landing on a tube
    float sharkModeStartTime = 0;
    int killsWhileShark = 0;
    engine::Vec2 screenK{1, 1};
    engine::Ref<engine::GameObject> JumpFlightArrow;
    float CharJumpedTime = 0;
    bool isFinishedWithCollider = false;
    float RaceFinishTime = 0;
    bool alreadyMissed = false;
    bool ControlEnabled = false;
    float ControlBringToCenterSpeed = 3;
    float ControlBringToCenterReaction = 10;
    float maxDeltaRot = 400;
    int currentRacePos = -1;

    bool SharkModeEnabled() const;
    void SetSharkModeEnabled(bool on);
    static float IpadScreenK();

    // ---- the race flow's calls ----
    void InitPlayer();
    void StartPlayer();
    // The selected floatie and glider on the player's skin (at the start button).
    void SetTransports();
    void DisableControl() { ControlEnabled = false; }
    void EnableControl() { ControlEnabled = true; }
    void ActivateSharkMode();
    void EnableSharkVisuals();
    void SetRaceSpeed(float s) override;
    void SetRacePosition(int NewPos) override;
    void ReviveCharacter(float distance) override;

    // ---- the racer's calls ----
    void CharacterJumped(bool isSuicide, CharController* killerChar, bool playerBumpedBot, bool isTrampJump);
    void CharacterLanded(bool showNotification, bool landedOnTube);
    void KilledSomeone(CharController* killedChar);
    void PerfectLand();
    void GoodLand() {}
    void Boost();
    void CoinCollect();
    void MidAirCollectableTriggered(engine::GameObject& go);
    void KeyCollectableTriggered(engine::GameObject& go);
    void PoolCollectableHit(engine::GameObject& go);
    void ReachedLastTubeEnd();
    void TriggeredFinishCollider();
    void NoTubesAtBottom();
    void GameOver();
    void StartSharkMode();
    void StopSharkMode();
    void FinishJump();
    void PlayStarsPS(int starsCount);

    // ---- touch ----
    void ControlPlayer(engine::Vec2 delta);
    void TouchDown(engine::Vec2);
    void TouchUp(engine::Vec2);
    bool CentringRunning() const { return m_Centring.IsRunning(); }
    bool SharkRoutineRunning() const { return m_Shark.IsRunning(); }

    // ---- IRaceRacer ----
    float DistancePassed() const override;
    bool IsPlayer() const override { return true; }
    int CurrentRacePos() const override { return currentRacePos; }
    float RaceSpeed() const override;
    float CurrentTotalSpeed() const override;
    void CopySpeed(const IRaceRacer& source) override;
    CharacterStatus Status() const override;
    bool IsControlEnabled() const override { return ControlEnabled; }
    bool HasFinishedRace() const override { return isFinishedWithCollider; }
    float FinishTime() const override { return RaceFinishTime; }

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine CentringRoutine();
    engine::Routine SharkRoutine();
    engine::Routine LandingBoostRoutine(float duration);
    // One step of the drift back to the tube's bottom; `s` is the lagged roll.
    void CentringStep(float& s, bool needsControl);
    void ComputeScreenK();
    void BindRacer();
    void SetSkinHidden(bool hidden);
    PlayerLink& Link() const;
    float Now() const;

    engine::RoutineHandle m_Centring;
    engine::RoutineHandle m_Shark;
    engine::RoutineHandle m_LandingBoost;
    bool m_Subscribed = false;
};
