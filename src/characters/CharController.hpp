#pragma once
// One racer, the same class for the player and every bot. It owns the racer's two state
// machines (movement: on the tube or in a kind of jump; interaction: normal, bumped, boosting),
// and the single-cast callbacks through which its
// owner (the player's controller or a bot) hears of control loss and return, jumps, landings,
// impacts and kills. The owner drives the racer only through the
// public calls below; player input, a bot's brain and a scripted run all use the same ones.
//
// A racer is a small hierarchy: the follower object (moved along the track by PathFollower),
// the control pivot (on the follower, rolled by the steering angle), the body (rigid body and
// trigger, CharRigidController; on the tube wall while riding, moved by physics while flying)
// and the visual under the body. The racer is a facade over owned parts, each with its own
// state behind a narrow interface:
//   RacerSpeed                  the speed terms and the only writer of the follower's speed
//   RacerSpacing                the racers touching this one and the roll that parts them
//   RacerSteering               the steered roll, its water term and when steering is accepted
//   RacerFlight                 jumps, steering in the air, the glider, landings and their routines
//   RacerContacts               bumps, hits from behind, brakes, boosts, obstacles and kills
//   RacerRiding                 the per-step placement on the tube wall, the tube volumes held,
//                               roof, jets, air rings and gems, the finish and the pool
// and the facade's own code is split by concern:
//   CharController.cpp          life cycle, states and steering
//   CharControllerRiding.cpp    the riding operations (handed to RacerRiding)
//   CharControllerJumps.cpp     the flight operations (handed to RacerFlight)
//   CharControllerContacts.cpp  the contact operations, the racers touching, the stand-up
//
// Rules kept here:
// - A status write with the value held does nothing; otherwise the change event is raised
//   first, then the value is stored.
// - Speeds, rolls and positions that are not finite are refused at the setter with a log line,
//   so nothing non-finite reaches the follower or the body.
// - The finish line is reported once per racer per race, however many finish volumes or
//   jumps follow; InitCharacter re-arms it.
// - Racers do not pass through one another: while two riding racers' body triggers overlap,
//   each riding step moves each of them round the tube by half of what parts them, a few
//   degrees a step at most (their contact's reactions, bumps and speed changes, come as well,
//   once per touch).
// - A slide's wall is an open channel and nothing limits the roll: a racer rolled past the rim
//   (by its steering or a bump) with no tube volume held finds no wall below and leaves the
//   tube, its own exit or a bumped one with the bumper credited.
// - A landing whose sweep finds no tube is a fall: the player's NoTubesAtBottom (the revive
//   offer); a bot is out of the race, stopped where it fell and not alive, until a land-ahead
//   drop or a revive puts it back; never a racer left hanging. So is a flight that has dropped
//   CharRigidController::LostFallDepth below its take-off without touching a tube.
#include <functional>
#include <string>
#include <vector>

#include "characters/RacerContacts.hpp"
#include "characters/RacerFlight.hpp"
#include "characters/RacerRiding.hpp"
#include "characters/RacerSpacing.hpp"
#include "characters/RacerSpeed.hpp"
#include "characters/RacerSteering.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"
#include "foundation/base/RacerStates.hpp"
#include "race/track/PathFollower.hpp"

namespace engine {
class Rigidbody;
class Engine;
}  // namespace engine
class CharRigidController;
class GliderController;
class CharVisualController;
class CharPositionIndicatorController;
class TubeSceneController;
struct RacerLink;

// Power-ups taken in one race, by kind (a whirlpool has no counter); the game-end report reads it.
struct PowerupTracker {
    int FreezeCount = 0, ShieldCount = 0, DuckCount = 0, ElectricCount = 0;
    int TotalCount() const { return FreezeCount + ShieldCount + DuckCount + ElectricCount; }
};

class CharController : public engine::Component, public IPathFollowerRider {
public:
    enum class CharType { Player = 0, Bot = 1 };

    using DisableControlCallback = std::function<void()>;
    using EnableControlCallback = std::function<void()>;
    using JumpedCallback = std::function<void(bool isSuicide, CharController* killerChar,
                                              bool playerBumpedBot, bool isTrampJump)>;
    using KilledCallback = std::function<void(CharController* killedChar)>;
    using ImpactCallback = std::function<void()>;
    using LandedCallback = std::function<void()>;
    using ControlFeedbackCallback = std::function<void(float newAngle)>;
    using JumpAnimationsFinishedCallback = std::function<void()>;
    using FinishJumpCallback = std::function<void()>;

    static constexpr const char* TubeTag = "tube";

    CharController() = default;
    CharController(const CharController& other);

    // ---- public data, by who needs it ----
    // Set values of the racer template, copied with the racer: how far forward a flight carries
    // (the rigid body reads it) and whether this is the player (set by the factory and at
    // InitCharacter).
    float FlyForwardModifier = 1;
    CharType charType = CharType::Bot;
    // Race state the areas around the racer keep with it: the bots and the bot manager count and
    // skip racers out of the race (CharacterAlive, cleared by a fall, set again by a revive or a
    // land-ahead drop), contacts ignore a racer taken out of play (ActiveCharacter), the item box
    // counts what it handed this racer and the game-end report reads it (powerupTracker), and a
    // bot's brain hears the glider open and close (OnGliderStateChange).
    bool CharacterAlive = true;
    bool ActiveCharacter = true;
    PowerupTracker powerupTracker;
    engine::Event<bool> OnGliderStateChange;
    // The racer's hierarchy: built and wired by RacerFactory, copied with the racer and listed in
    // VisitRefs. The parts, the racer's own components and the bots reach one another through
    // them; a bot's label and the race exit's bubble are reached the same way.
    engine::Ref<PathFollower> pathFollower;
    engine::Ref<CharPositionIndicatorController> charPositionIndicatorController;
    engine::Ref<engine::GameObject> SplineFollowerGO, CharControlGO, charRigidContainer;
    engine::Ref<CharRigidController> charRigidController;
    engine::Ref<GliderController> gliderController;
    engine::Ref<engine::GameObject> CharVisualContainer;
    engine::Ref<CharVisualController> charVisualController;
    engine::Ref<engine::GameObject> boosterTrails;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> bubble_GO;
    engine::Ref<engine::GameObject> CollectGliderEffects;

    // Owner callbacks, bound by the owner (the player's controller or a bot) at initialisation;
    // single-cast, so a new owner replaces the last.
    KilledCallback killedCallback;
    ControlFeedbackCallback controlFeedbackCallback;
    ImpactCallback impactCallback;
    DisableControlCallback disableControlCallback;
    EnableControlCallback enableControlCallback;
    FinishJumpCallback finishJumpCallback;
    JumpedCallback jumpedCallback;
    JumpAnimationsFinishedCallback jumpAnimationsFinishedCallback;
    LandedCallback landedCallback;

    void SetKilledCallback(KilledCallback cb) { killedCallback = std::move(cb); }
    void SetControlFeedback(ControlFeedbackCallback cb) { controlFeedbackCallback = std::move(cb); }
    void SetImpactCallback(ImpactCallback cb) { impactCallback = std::move(cb); }
    void SetDisableControlCallback(DisableControlCallback cb) { disableControlCallback = std::move(cb); }
    void SetEnableControlCallback(EnableControlCallback cb) { enableControlCallback = std::move(cb); }
    void SetFinishJumpCallback(FinishJumpCallback cb) { finishJumpCallback = std::move(cb); }
    void SetJumpedCallback(JumpedCallback cb) { jumpedCallback = std::move(cb); }
    void SetJumpAnimationsFinishedCallback(JumpAnimationsFinishedCallback cb) {
        jumpAnimationsFinishedCallback = std::move(cb);
    }
    void SetLandedCallback(LandedCallback cb) { landedCallback = std::move(cb); }

    // ---- states ----
    CharacterStatus characterStatus() const { return _characterStatus; }
    void SetCharacterStatus(CharacterStatus status);
    CharIteractionStatus characterIteractionStatus() const { return _charIteractionStatus; }
    CharIteractionStatus charIteractionStatus() const { return _charIteractionStatus; }
    void SetCharacterIteractionStatus(CharIteractionStatus status);
    bool IsPlayer() const { return charType == CharType::Player; }
    bool IsOnWater() const { return m_Steering.NearBottom() && _characterStatus == CharacterStatus::OnTube; }
    bool IsFinishJump() const { return m_Flight.InFinishJump(); }
    int KillsWhileShark() const { return m_Contacts.KillsWhileShark(); }

    // ---- life cycle ----
    void InitCharacter(CharType ct);
    void StartCharacter();
    void RaceStarted();
    void ReviveCharacter(float distance);
    void StopCharacter();
    void SetFollowOffset(float offset);
    void FreezeCharacter();
    void UnFreezeCharacter();
    void RotateCharacter(float time);
    void RacePositionUpdated(int NewPos);
    // The place in the race last given (0 leads), and the same place as a share of the live bots
    // ahead of it (0 in front, 1 at the back: what an item box draws from).
    int RacePosition() const { return m_RacePos; }
    float PositionShare() const { return m_PositionShare; }

    // ---- speed (the racer's speed terms and the only writer of its follower's speed) ----
    RacerSpeed& Speed() { return m_Speed; }
    const RacerSpeed& Speed() const { return m_Speed; }
    // The boost or brake of the speed-change routines.
    void SetSpeed(float deltaSpeed) { m_Speed.SetInteractionSpeed(deltaSpeed); }
    void SetRaceSpeed(float s) { m_Speed.SetRaceSpeed(s); }
    void SetDefaultSpeed(float s) { m_Speed.SetDefaultSpeed(s); }
    void SetDifficultySpeed(float s) { m_Speed.SetDifficultySpeed(s); }
    // Ride at another racer's whole speed, this racer's own terms kept.
    void CopySpeed(const CharController& source) { m_Speed.RideAt(source.GetCurrentTotalSpeed()); }
    void CopySpeed(float sourceTotal) { m_Speed.RideAt(sourceTotal); }
    float GetCurrentTotalSpeed() const { return m_Speed.Total(); }
    bool SharkModeEnabled() const { return m_Speed.SharkMode(); }

    // ---- steering ----
    RacerSteering& Steering() { return m_Steering; }
    const RacerSteering& Steering() const { return m_Steering; }
    void ControlCharacter(float rot, float totalDeltaTouch, bool selfJump, float tilt);
    // Takes the roll and the water term it gives. Nothing limits the roll: past an open
    // channel's rim the racer finds no wall and leaves the tube.
    void SetCurrentRot(float rot, bool selfJump);
    float GetCurrentRot() const { return m_Steering.SignedRoll(); }
    void startDoingSelfJump() { m_Flight.StartSelfJump(); }

    // ---- riding the tube wall (every physics step while the follower runs) ----
    RacerRiding& Riding() { return m_Riding; }
    const RacerRiding& Riding() const { return m_Riding; }
    void checkFollowing360Tube(bool is360) override;
    engine::Vec3 RiderBodyPosition() const override;
    // The tube volumes the body's trigger meets and leaves, and a tube's exit.
    void CharacterEnteredTube(engine::GameObject& tube);
    void CharacterExitedTube(engine::GameObject& tube);
    void CharacterExitedTube_();

    // ---- jumps, flight and landing ----
    RacerFlight& Flight() { return m_Flight; }
    const RacerFlight& Flight() const { return m_Flight; }
    // A racer a water jet threw lands when its flight meets the tube wall (see the .cpp).
    void LandFromJetThrow(engine::Vec3 velocity, float dt);
    void JumpFromControl();
    void JumpFromBump();
    void JumpFromCutTube() override;
    void Jump(bool isSuicide, bool jetstreamJump);
    void DoJump(bool isGamePlayJump, bool playerBumpedBot, bool jetstreamJump, bool ignoreSharkMode,
                bool topPoolTriggered);
    void CharacterLanded();
    void NearestPositionFound() override;
    void NearestPositionNotFound() override;
    void FinishJump();
    void OpenGlider();
    void RotateGlider(float xRot);
    void SetLandAheadPosition(float pos);

    // ---- contacts ----
    RacerContacts& Contacts() { return m_Contacts; }
    const RacerContacts& Contacts() const { return m_Contacts; }
    void BumpToLeft(float BumpForce, CharController* bumper);
    void BumpToRight(float BumpForce, CharController* bumper);
    void Accelerate(CharController* bumper);
    void Brake(bool realBrake, float brakeMultiply, float durMultiply);
    void BumpStopControl(float BumpForce);
    // Ends a side bump under way, with its trail.
    void StopSideBump();
    void Impact();
    void CharactersTriggered(engine::GameObject& other);
    // The other racer's body trigger no longer touches this one's.
    void CharactersParted(engine::GameObject& other);
    // The racers whose body triggers touch this one's.
    const std::vector<engine::Ref<CharController>>& TouchingRacers() const { return m_Spacing.Touching(); }
    RacerSpacing& Spacing() { return m_Spacing; }
    void BoosterTriggered(engine::GameObject& volume);
    void Boost(engine::GameObject* boosterPad, float duration);
    void ObstacleTriggered(engine::GameObject& volume);
    void PendulumTriggered(engine::GameObject& volume);
    void RoofTriggered();
    void JetstreamTriggered();
    void AirRingTriggered(engine::GameObject& volume);
    void GemTriggered();
    void TopPoolWaterEntered();
    void PoolWaterEntered(engine::GameObject* water = nullptr);
    void PoolWaterExit();
    void KilledSomeone(CharController* deadChar);
    void StandUp(int stars);
    void NoTubesAtBottom();
    // The racer has nothing to land on: the player's fall, a bot's land-ahead path.
    void FellOffTrack();
    void ForceStopBoosting();
    void ForceStopSlow();
    void Slow(float brakeMultiply, float durMultiply);

    // ---- the racer's hierarchy (null until the racer is built) ----
    engine::Transform* Pivot() const;
    engine::Transform* Body() const;
    engine::Transform* Visual() const;
    engine::Transform* Follower() const;
    // The centre of the body's trigger sphere, in world space.
    engine::Vec3 TriggerCentre() const;
    // The race's hooks for racers (looked up once).
    RacerLink& Link() const;
    // The bubble over a racer is gone at any change of state, a revive or the finish.
    void HideBubble();

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Refuse(float value, const char* what) const;

    RacerSpeed m_Speed{*this, pathFollower};
    CharacterStatus _characterStatus = CharacterStatus::OnTube;
    CharIteractionStatus _charIteractionStatus = CharIteractionStatus::Normal;
    engine::EventToken m_NextLevelToken = 0;
    int m_RacePos = 0;
    float m_PositionShare = 0;
    RacerSteering m_Steering{*this};
    RacerFlight m_Flight{*this};
    RacerContacts m_Contacts{*this};
    RacerSpacing m_Spacing{*this};
    RacerRiding m_Riding{*this};
    mutable RacerLink* m_Link = nullptr;
};
