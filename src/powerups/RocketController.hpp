#pragma once
// One rubber duck. It waits until the player rides the tube and then its own start delay, leaves
// from the player's visual, slides into its lane at the player's place on the track while its
// follower waits, then runs along the track weaving across the tube, speeding up from the
// player's speed towards the target's speed + 30 over its life, and flies straight at the
// target's visual over the last 2 m. A hit knocks the target off; a target that dies or falls
// behind the player is swapped for the nearest bot ahead, or the duck gives up.
//
// Rules kept here:
// - The duck ends at a hit, at the end of its life, at the end of the track, when it finds no
//   new target, or on an abort: its follower stops and comes back under it, and the duck goes
//   back to the race's pool (Despawn). A duck taken again starts as a new one: not launched, no
//   target, its weave and speed from the start.
// - The follower and the hit effect leave the duck for the scene root at launch and at the hit;
//   they are still the duck's. The hit effect plays on where it was left and comes back under the
//   duck at its next take; both are destroyed with the duck when the hub empties the race's pools
//   as the next race is set up, never left behind race after race.
// - The weave and the speed ramp run in the physics step; the pose is set after each follow step.
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Math.hpp"
#include "powerups/Powerup.hpp"

class BotController;
class CharController;
class CharVisualController;
class PathFollower;

class RocketController : public Powerup {
public:
    engine::Vec3 startPos_V1{0, 0, 0};
    engine::Quat startRot_V1{1, 0, 0, 0};
    float duckStartSpeed = 15;
    float duckMaxSpeed = 40;
    float maxDuration = 6;
    float DistanceAcceleration = 10;
    float sideMovmentSpeed = 2;
    engine::Ref<engine::GameObject> GO;  // the model, hidden until launch
    float ShowingDelay = 0.5f;
    engine::Ref<PathFollower> pathFollower;
    float hitDistance = 1;
    engine::Ref<engine::GameObject> HitVFX;
    bool canMove = false;
    float currnetDuration = 0;
    float currentSpeed = 0;
    engine::Ref<CharVisualController> target_CharVisualController;
    engine::Ref<CharController> shooter_CharController;
    engine::Ref<CharController> target_CharController;
    float tubePos = 0;
    float xPosFactor = 2;
    float yPosFactor = 1;
    float xRotFactor = 50;
    int dir = 1;
    bool isInit = false;
    bool isCentered = false;
    engine::RoutineHandle settingCor;

    void SetTarget(CharController& shooterCharC, BotController* bot, float delay);
    float distanceFromTarget() const;
    bool isPathFolowing() const { return distanceFromTarget() > 2; }
    bool durationFinished() const { return currnetDuration >= maxDuration; }
    engine::Transform* target_Transform() const;
    bool targetIsWorking() const;
    void FollowerUpdate();
    // The follower and the hit effect back under the duck, stopped and switched off (the hub
    // calls it for ducks put back as the track is cleared).
    void GatherParts();

    void VisitRefs(engine::RefVisitor& visit) override;
    // A copy made with the race has its follower's room for the track made now.
    void OnCloned(const std::function<engine::Object*(engine::Object*)>& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnPowerupDisabled() override;
    void OnDestroy() override;

private:
    // A part's place under the duck, as the template had it.
    struct Place {
        engine::Vec3 position{0, 0, 0};
        engine::Quat rotation{1, 0, 0, 0};
        engine::Vec3 scale{1, 1, 1};
    };
    // Puts `part` back under the duck at its place (and switches it off when asked).
    void Gather(engine::GameObject& part, const Place& place, bool switchOff);
    Place m_FollowerPlace, m_HitPlace;
    bool m_Lived = false;
    engine::Routine Setup(engine::Ref<BotController> bot, float delay);
    void TakeTarget(BotController& bot);
    engine::Transform* TargetVisual() const;
};
