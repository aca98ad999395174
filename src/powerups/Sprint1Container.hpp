#pragma once
// The power-up hub of the race. Item boxes ride the track ahead of the player; when the player
// touches one, the hub chooses a power-up from its choice table and a routine on the player's
// racer starts the roulette display and the effect (freeze, giant, rubber ducks, electric
// sparks, whirlpool). Only the player takes boxes. The hub keeps the flags other systems read
// while an effect runs (bots frozen, giant on, duck launched), the list of live effects that an
// abort ends together, and the timers of the freeze and the giant.
//
// Rules kept here:
// - Taking a box destroys every box on the track and closes the spawn gate until the roulette
//   display ends. A choice that gives nothing (an empty table, or only whirlpool rows) leaves no
//   display to end, so the pick-up then reopens both at once.
// - Each box handle keeps the box's last track distance, written by the box after every follow
//   step: a box that destroyed itself at the track's end still spaces the next one.
// - Freeze() and EnableShield() restart their timer: the flag stays up for a full duration from
//   the latest call. Durations are read when the wait begins.
// - DisableAllPowerps (death, finish jump) ends every live effect but leaves the timers running.
// - The hub binds the track's box hooks (RaceTrackLink), the racers' pick-up and giant hooks
//   (RacerLink) and contact resolution's power-up states when it is enabled (and again at each
//   race build, for a contact manager made after it), and releases them when it is disabled.
// - Every effect object (freeze, giant, duck, electric, spark, whirlpool) comes from the race's
//   effect pools, made as the race is made ready after the racers and the track's pools: enough
//   of each for the effect running and one ending as the next box is taken (a full volley of
//   ducks twice, two pairs of sparks). An effect's end puts its object back (Despawn); when the
//   track is cleared for the next race whatever was still out goes back, and the next race makes
//   its own pools.
// - A duck or a spark reaching a bot is resolved by contact resolution; a race without it (a bare
//   scene) still sees the bot bumped aside.
//
// The hub also keeps the race's leaderboard points between the finish and the board
// (Sprint1ContainerLeaderboard.cpp): AssignPoints at the finish, DoubleAssignPoints for each
// doubling video, pushed to the worldwide leaderboard screen while the served configuration turns
// it on and the player has reached its first race, and always to the older board `leaderboard`
// (found in the scene when not set). The boards reach the hub through LeaderboardLink.
#include <functional>
#include <memory>
#include <vector>

#include "economy/PowerUpKinds.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Math.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "powerups/PowerupController.hpp"
#include "race/track/SpawnPool.hpp"

class CharController;
class CharRigidController;
class LeaderboardColorPicker;
class LeaderboardController;
namespace engine {
class Slider;
}
class BotController;
class BotManager;
class PathFollower;
class Powerup;
class RaceManager;

// One row of the choice table.
struct PowerUpShowItemStruc {
    using PowerUpEnum = ::PowerUpEnum;
    PowerUpEnum PowerUp = PowerUpEnum::None;
    float ShowAtFirsts = 0, ShowAtMids = 0, ShowAtLasts = 0;
    friend bool operator==(const PowerUpShowItemStruc&, const PowerUpShowItemStruc&) = default;
};

// A box on the track and the last distance it reported, which outlives the box.
struct PowerupBoxHandle {
    engine::Ref<PowerupController> box;
    std::shared_ptr<float> lastDistance = std::make_shared<float>(0.0f);
    bool IsEmpty() const { return box.IsEmpty(); }
};

class Sprint1Container : public SingletonMB<Sprint1Container> {
public:
    // Knock-off force of a duck or a spark when the race has no contact resolution (a side bump).
    static constexpr float HitBumpForce = 20;

    engine::Vec2 PowerupSpawnTimerSeconds{6, 10};
    engine::Ref<engine::GameObject> PowerupPrefab;
    bool isPowerupCollected = false;
    bool isFreezed = false;
    engine::Ref<engine::GameObject> freezeController, ElectricPowerupController, WhirlpoolPowerupController,
        rocket,
        shield;  // effect templates
    bool isRocketShot = false;
    bool isShieldOn = false;
    bool isStartedGame = false;
    std::vector<engine::Ref<::Powerup>> EnabledPowerups;
    engine::RoutineHandle freeze, ie_shield;
    std::vector<PowerUpShowItemStruc> PowerUpShowConf;
    float leftMidPos = 0.25f;
    float rightMidPos = 0.75f;
    std::vector<PowerupBoxHandle> allPowerups;

    // Contact resolution's answers to a duck or a spark reaching a bot; empty: a side bump.
    std::function<void(CharRigidController&bot)> RocketBotCollided, ElectricBotCollided;

    // What the race's power-ups did, counted over the hub's life (the scripted runner reports it).
    struct Tally {
        int used = 0;     // power-ups started from a box
        int botsHit = 0;  // bots frozen, whirled, or struck by a duck or a spark
    } tally;

    // ---- hub operations ----
    void Freeze();
    void EnableShield();
    void ResetPowerups();
    void RocketShoot(CharController& charC, BotController* bot, int duckIndex);
    void ShieldSpawn(CharController& cc);
    void ActivateRoulette(int ind, float duration, bool isInstanceStart);
    // The chosen row; a row of kind None when the table leaves nothing to choose from.
    PowerUpShowItemStruc GetPowerUp(float sortAs, float randValue);
    void DisableAllPowerps();
    float freezeTime() const;
    float shieldTime() const;
    bool canSpawnPowerup() const;
    void SetCanSpawnPowerup(bool on) const;
    // Each bot's freeze and whirlpool skins, made hidden as the race is made ready.
    void KeepBotSkins();
    // Room for `count` boxes a race: the handle list and the distance cells a box taken again
    // from the pool gets while its last life is still listed (see InitBox). The race is ready
    // then, its racers and track pools made, so the effect pools are filled too.
    void ReserveBoxes(std::size_t count);
    // Makes the effect pools for this race.
    void FillEffectPools();
    // An electric spark from the race's pool, at its template's pose.
    engine::GameObject* TakeSpark(const engine::GameObject& sparkTemplate);
    // The bots ahead of `follower` a duck may chase (GameManager::FindAvailableEnemies), in a list
    // the hub keeps with room for the race's bots: good until the next call.
    const std::vector<BotController*>& EnemiesAhead(int count, const PathFollower& follower);
    RaceManager* raceManager() const;
    BotManager* botManager() const;
    // Records an effect started since the last abort.
    void AddEnabled(::Powerup& effect);
    // A duck or a spark reached `bot`.
    void DuckHit(CharController& bot, CharController* shooter);
    void SparkHit(CharController& bot, CharController* shooter);

    // ---- leaderboard points ----
    engine::Ref<engine::GameObject> leaderboard;  // the older board; found in the scene when not set
    engine::Ref<LeaderboardColorPicker> leaderboardColors;
    engine::Ref<engine::Slider> m_EnvironmentSlider;
    bool isReactivated = false;
    double _addedCoins = 0;    // points of the last finished race
    double _currentCoins = 0;  // stored points at that finish plus the race's, once more per doubling

    void AssignPoints(double coins);
    void DoubleAssignPoints();
    void ActivateLeaderboard();
    void ReactivateLeaderboard();
    void DeactivateLeaderboard();
    void ShowContinueButtonOnLeaderboardAfterRV();
    // The older board's controller; null (logged once) when the scene has none.
    LeaderboardController* OlderBoard();
    // Whether the worldwide leaderboard is on and due at the current race number.
    static bool WorldwideLeaderboardDue();

    // ---- the racer's side ----
    // The racer touched a box: a bot gets nothing; the player takes it and feels the pick-up.
    void PowerupTriggered(CharController& racer);
    // The pick-up itself (the player's racer).
    void Powerup(CharController& racer);
    // A box the spawner just placed: started ahead of the player and listed.
    void InitBox(engine::GameObject& box);

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine FreezeTimer(engine::Ref<Sprint1Container> hub);
    static engine::Routine ShieldTimer(engine::Ref<Sprint1Container> hub);
    static engine::Routine FreeAfter(engine::Ref<Sprint1Container> hub, float seconds);
    static engine::Routine FreezePowerUp(engine::Ref<CharController> racer);
    static engine::Routine ElectricPowerUP(engine::Ref<CharController> racer);
    static engine::Routine WhirlpoolPowerup(engine::Ref<CharController> racer);
    static engine::Routine PowerupShield(engine::Ref<CharController> racer);
    static engine::Routine PowerupRocket(engine::Ref<CharController> racer);
    // A copy of `tmpl` from `pool` at the pose; the pool is started on the spot when the race
    // did not fill it (a bare scene).
    engine::GameObject* TakeEffect(SpawnPool& pool, const engine::GameObject* tmpl, engine::Vec3 position,
                                   engine::Quat rotation);
    engine::GameObject* TakeEffect(SpawnPool& pool, const engine::GameObject* tmpl);
    SpawnPool m_FreezePool{"Freeze effect", SpawnPool::Order::InOrder};
    SpawnPool m_ElectricPool{"Electric effect", SpawnPool::Order::InOrder};
    SpawnPool m_WhirlpoolPool{"Whirlpool effect", SpawnPool::Order::InOrder};
    SpawnPool m_GiantPool{"Giant effect", SpawnPool::Order::InOrder};
    SpawnPool m_DuckPool{"Rubber duck", SpawnPool::Order::InOrder};
    SpawnPool m_SparkPool{"Electric spark", SpawnPool::Order::InOrder};
    std::vector<std::shared_ptr<float>> m_SpareCells;
    std::vector<BotController*> m_Ahead;
    // The targets of the volley of ducks being shot (one at a time: the next box waits for the
    // roulette's end, well after a volley's last shot).
    std::vector<engine::Ref<BotController>> m_Volley;
    std::shared_ptr<float> TakeCell();
    void KeepCells();
    void BindHooks();
    void BindContacts();
    void BindLeaderboard();
    void ReleaseLeaderboard();
    void ReleaseHooks();
    bool m_ReportedNoOlderBoard = false;
};
