#pragma once
// What a racer does when something runs into it: side bumps (with the push that parts the two
// racers and the roll the bump carries the racer by), hits from behind, brakes, boosts from
// booster pads and booster or brake tubes, obstacles and pendulums, and the kills it is
// credited with. It keeps who bumped the racer last and when, the racer's two routines of a
// contact (one speed change and one side bump at a time: a new one replaces the old) and
// whether a booster or brake tube holds the racer's speed change.
//
// Rules kept here:
// - The bumper stays recorded until someone else bumps the racer or it hits an obstacle; a
//   launch within a second of a push by the player follows the player.
// - A speed change or a side bump whose editor values would never end is over at once.
// - On a brake tube every brake is 20 times stronger and nothing speeds the racer up.
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class AnimationCurve;
class GameObject;
}  // namespace engine
class CharController;

class RacerContacts {
public:
    explicit RacerContacts(CharController& owner) : m_Owner(&owner) {}
    RacerContacts(const RacerContacts&) = delete;
    RacerContacts& operator=(const RacerContacts&) = delete;

    // ---- state ----
    CharController* Bumper() const { return m_Bumper.Get(); }
    // Game time of the last bump, hit from behind or pendulum.
    float LastBumpedTime() const { return m_LastBumpedTime; }
    int Kills() const { return m_Kills; }
    int KillsWhileShark() const { return m_KillsWhileShark; }
    // A booster or brake tube holds the racer's speed change while it rides the tube.
    bool SpeedLocked() const { return m_SpeedLocked; }
    void LockSpeed(bool locked) { m_SpeedLocked = locked; }
    bool SpeedChanging() const { return m_SpeedChange.IsRunning(); }

    // A new race: no kills.
    void ResetForRace();

    // ---- bumps ----
    void SideBump(float force, float direction, CharController* bumper);
    void StopSideBump();
    void PendulumHit(engine::GameObject& volume);
    void Accelerate(CharController* bumper);
    void Brake(bool realBrake, float brakeMultiply, float durMultiply);
    void BumpStopControl();
    void ObstacleHit(engine::GameObject& volume);
    void KilledSomeone(CharController* deadChar);

    // ---- boosts ----
    void Boost(engine::GameObject* boosterPad, float duration);
    void BoosterHit(engine::GameObject& volume);
    void ForceStopBoosting();
    void ForceStopSlow();
    void Slow();
    // Takes the room for the bump's control routine as the race is made ready: late in a race
    // many racers bump at once.
    void KeepRoutineRoom();

private:
    using Finished = void (RacerContacts::*)();
    void Stop(engine::RoutineHandle& h);
    void StartBumpTrail();
    void StopBumpTrail();
    void StartSpeedRoutine(float duration, float maxAcc, const engine::AnimationCurve& curve,
                           Finished finished);
    void BoostingFinished();
    void AccelerationFinished();
    void BrakeFinished();
    void PushApart(CharController& bumper);
    engine::Routine SpeedChangingRoutine(float duration, float maxAcc, engine::AnimationCurve curve,
                                         Finished finished);
    engine::Routine BumpingRoutine(float force, float direction, bool sparkOfPlayer);
    engine::Routine EnableControlAfter(float seconds);

    CharController* m_Owner;
    engine::Ref<CharController> m_Bumper;
    float m_LastBumpedTime = -1000;
    int m_Kills = 0;
    int m_KillsWhileShark = 0;
    bool m_SpeedLocked = false;
    engine::RoutineHandle m_SpeedChange, m_SideBump;
};
