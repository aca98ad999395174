#pragma once
// A racer's speed along the track: the sum of its speed terms, and the one place that writes
// the speed of the racer's track follower. Every term set here reaches the follower with the
// new total, so nothing else ever sets a racer's follower speed.
//
// The terms: the ride speed every racer has (FollowSpeed), the player's upgrade speed (the
// default speed), the water term (riding the bottom of the tube is fastest), the referee's
// rubber band (the race speed), the boost or brake of the speed-change routines (the
// interaction speed) and the bots' difficulty. The total has a floor of 5 before the shark
// factor and the multiplier: a braked shark still rides at 5 times the factor.
//
// Rules kept here:
// - A value that is not a finite number is refused with a log line; the term keeps its value,
//   so nothing non-finite reaches the follower.
// - The water term follows every steering call (several a step) and joins the follower's speed
//   with the next total set, so steering alone never moves the follower's speed.
// - Riding at another racer's whole speed (the referee's first races) sets the follower's speed
//   only: this racer's own terms are kept and the next term set replaces it with their total.
#include "engine/core/Object.hpp"

namespace engine {
class Component;
}
class PathFollower;

class RacerSpeed {
public:
    // `owner` names the racer in log lines; `follower` is the owner's own reference to its
    // track follower, read at every push (so a copied racer pushes to its own follower).
    RacerSpeed(const engine::Component& owner, const engine::Ref<PathFollower>& follower)
        : m_Owner(&owner), m_Follower(&follower) {}
    // A copied racer starts from the copied one's set values (the ride speed and the water
    // range), its race terms cleared.
    RacerSpeed(const RacerSpeed& other, const engine::Component& owner,
               const engine::Ref<PathFollower>& follower);
    RacerSpeed(const RacerSpeed&) = delete;
    RacerSpeed& operator=(const RacerSpeed&) = delete;

    float Total() const;

    float FollowSpeed() const { return m_Follow; }
    float DefaultSpeed() const { return m_Default; }
    float RaceSpeed() const { return m_Race; }
    float InteractionSpeed() const { return m_Interaction; }
    float WaterSpeed() const { return m_Water; }
    float DifficultySpeed() const { return m_Difficulty; }
    float Multiplier() const { return m_Multiplier; }
    bool SharkMode() const { return m_Shark; }

    // Each sets its term and pushes the new total; a value that is no number is refused.
    void SetFollowSpeed(float s);
    void SetDefaultSpeed(float s);
    void SetRaceSpeed(float s);
    void SetInteractionSpeed(float s);
    void SetDifficultySpeed(float s);
    void SetMultiplier(float m);
    void SetSharkMode(bool on);
    // The water term from how near the bottom of the tube the racer rides (1 at the bottom, 0
    // at the steering limit, below 0 past it). It waits for the next push.
    void SetWaterFromRoll(float nearBottom);
    void ClearWater() { m_Water = 0; }

    // A new race: the multiplier 1 and the race, interaction, water and difficulty terms 0,
    // pushed.
    void ResetForRace();

    // Ride at `total` (another racer's whole speed) until the next term is set.
    void RideAt(float total);

private:
    bool Refuse(float value, const char* what) const;
    void Push();

    const engine::Component* m_Owner;
    const engine::Ref<PathFollower>* m_Follower;
    float m_Follow = 10;
    float m_Default = 0;
    float m_Race = 0;
    float m_Interaction = 0;
    float m_Water = 0;
    float m_Difficulty = 0;
    float m_Multiplier = 1;
    bool m_Shark = false;
    float m_MinWater = -2;
    float m_MaxWater = 7;
};
