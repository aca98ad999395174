#pragma once
// What a racer needs from the managers around it (race flow, standings, score, the player's
// controller, the camera, contact resolution, the power-up hub and the card collection),
// gathered in one per-engine service. The owners bind the hooks when they exist; a hook left
// empty does nothing and a query left empty gives the value noted beside it, so a racer can be
// dropped on a track and ridden on its own, as the tests and the benchmark do.
//
// The contact-resolution tuning lives here too. Its durations and the bump decrement come from
// editor data: Validate() logs the values that cannot work, and the racer treats a duration of
// 0 or less as finished at once and a decrement of 0 or less as a bump that ends at once.
#include <functional>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"
#include "engine/tween/AnimationCurve.hpp"

namespace engine {
class Engine;
class Transform;
}  // namespace engine
class CharController;
class CharRigidController;

// Speed-up, braking and side-bump tuning read by every racer.
struct InteractionTuning {
    engine::AnimationCurve AccelerationCurve{{{0, 1}, {1, 0}}};
    float MaxAcceleration = 10;
    float AccelerationDuration = 1;
    engine::AnimationCurve BrakingCurve{{{0, 1}, {1, 0}}};
    float MaxBraking = -10;
    float BrakingDuration = 1;
    float BumpForceDecreasingK = 60;
};

// The race's number, live bots and pool, from the race manager and the track when they exist.
namespace racer_race {
int RaceNum();
int LiveBotCount();
void BotEnteredPool();
void CharReachedFinishLine();
// The pool's water surface, or null without a placed finish pool.
engine::Transform* PoolWater(engine::Engine& engine);
}  // namespace racer_race

struct RacerLink {
    explicit RacerLink(engine::Engine&) {}

    InteractionTuning tuning;
    // Logs every value the racers cannot use as written (see the header comment).
    void Validate() const;

    // ---- race flow ----
    std::function<bool()> GameStarted;  // empty: false
    int GameABMode = 0;
    std::function<void(bool viaTopOfPool)> RaceFinished;  // the player's race is settled
    std::function<void()> EnteredPool;                    // the player reached the pool water
    std::function<void()> ExitedPool;                     // the player swam to the pool's edge
    // The race flow's single game-start callback (the player's nickname board takes it).
    std::function<void()> gameStartCallBack;
    // Height of the pool controller's object, where a player who stood up is put.
    float poolHeight = 0;

    // ---- standings ----
    std::function<void(CharController&)> OnCharReachFinishLine;
    int BotsInPool = 0;
    std::function<int()> LiveBotCount;   // empty: 0
    std::function<int()> PlayerRacePos;  // empty: -1 (no report yet)

    // ---- score ----
    std::function<void()> UpdatePlayerSliderPos;
    std::function<void(float)> UpdateLeaderSliderPos;
    std::function<void()> GliderUsed;
    std::function<void()> JetStreamUsed;
    std::function<void()> ObstacleHit;

    // ---- the player's controller ----
    std::function<void()> PlayerNoTubesAtBottom;
    std::function<void()> PlayerPerfectLand;
    std::function<void()> PlayerGoodLand;
    std::function<void()> PlayerReachedLastTubeEnd;
    std::function<void()> PlayerStopSharkMode;
    std::function<void()> PlayerGameOver;
    std::function<void()> PlayerTriggeredFinishCollider;
    std::function<void(bool, bool)> PlayerCharacterLanded;
    std::function<void()> PlayerBoost;
    std::function<void(engine::GameObject&)> PlayerMidAirCollectable;
    std::function<void(engine::GameObject&)> PlayerPoolCollectable;
    std::function<void(engine::GameObject&)> PlayerKeyCollectable;
    std::function<void()> PlayerKilledWhileShark;
    std::function<bool()> PlayerShieldOn;  // empty: false
    bool isFinishedWithCollider = false;
    float characterTiltAnimationSpeed = 1;

    // ---- bots ----
    std::function<void(CharController&)> BotReachedLastTubeEnd;
    // Raised when a racer has left the track with nothing to land on (see
    // CharController::FellOffTrack); anyone may listen.
    engine::Event<CharController&> RacerFellOffTrack;
    std::function<void(CharController&, float)> BotUpdatePassedDistance;

    // ---- contact resolution and power-ups ----
    std::function<void(CharRigidController&, CharRigidController&)> CharsCollided;
    std::function<void(CharController&, engine::GameObject&)> PowerupTriggered;

    // ---- track objects, by the volume the racer touched ----
    std::function<void(engine::GameObject& volume, engine::Transform& body)> BreakObstacle;
    std::function<bool(engine::GameObject& volume)> PendulumDirection;     // empty: false (left)
    std::function<engine::Vec3(engine::GameObject& volume)> AirRingBoost;  // empty: volume's forward
    std::function<void(engine::GameObject& pad)> BoosterPadBoost;
    std::function<void(int amount)> AddGems;

    // ---- race camera ----
    std::function<void()> CameraAirFollow;
    std::function<void()> CameraCharacterLanded;
    std::function<void(float)> CameraSmoothReposition;
    std::function<void()> CameraLandedStartFollow;
    std::function<void(bool)> CameraFollowing360Tube;
    std::function<void(bool)> CameraSpeedLines;

    // ---- card collection: the skin template a racer wears; empty or null: the default ----
    std::function<engine::GameObject*(bool isPlayer)> SkinTemplate;
    // The floatie (glider false) or glider model of the player's selected card or a bot's random
    // one; empty: the default models; null: the card has no model (that mount is skipped).
    std::function<engine::GameObject*(bool isPlayer, bool glider)> TransportTemplate;
    std::function<bool()> CardsEnabled;  // cards on for the level; empty: true
};
