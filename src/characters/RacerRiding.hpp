#pragma once
// A racer on the tube wall. Every physics step while the follower runs, the pivot takes the
// follower's pose rolled by the steering angle, one ray down from the pivot finds the wall, and
// the body sits on the hit point leaning to the wall's normal; the visual's movement gives the
// racer's measured velocity. It also keeps the tube volumes the racer is in (meeting one lands a
// flying racer, leaving the last one launches a riding one, a booster or brake tube holds its
// speed change while it is ridden), what the track does to a riding racer (roof, water jets, air
// rings, gems) and how the ride ends: the finish line, the top of the pool and the pool itself.
//
// Rules kept here:
// - The step allocates nothing: it runs for every racer in every physics step (the held volumes
//   are reserved up front).
// - A slide's wall is an open channel: a racer rolled past the rim with no tube volume held
//   finds no wall below and leaves the tube from the rim where the body last sat.
// - With no wall below, the body keeps its last measured distance from the tube's axis.
// - A racer standing still keeps the velocity it last measured (it has no direction to give).
// - The finish line is reported once per racer per race, the player's race end and pool entry
//   once per race; ResetForRace re-arms them.
#include <cstdint>
#include <vector>

#include "characters/TubeRay.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Math.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {
class GameObject;
}
class CharController;

// How the racer rides. Normal is every race's ride; Riding (the glider opens at the end of the
// next jump, and a boosting racer meets what it touches head-on) and Rode (the riding step is
// skipped) are kept for a racer given them: nothing in a race sets them.
enum class CharRidingStatus { Normal = 0, Riding = 1, Rode = 2 };

class RacerRiding {
public:
    explicit RacerRiding(CharController& owner) : m_Owner(&owner) {}
    // A copied racer keeps the copied one's set values; its ride starts cleared.
    RacerRiding(const RacerRiding& other, CharController& owner)
        : m_Owner(&owner), m_LayerMask(other.m_LayerMask), m_NormalReaction(other.m_NormalReaction) {}
    RacerRiding(const RacerRiding&) = delete;
    RacerRiding& operator=(const RacerRiding&) = delete;

    // ---- set values ----
    // The layers the downward ray meets.
    std::uint32_t LayerMask() const { return m_LayerMask; }
    void SetLayerMask(std::uint32_t mask) { m_LayerMask = mask; }
    // How quickly (per second) the body leans to the wall's normal.
    float NormalReaction() const { return m_NormalReaction; }
    // The downward ray's shortcut through the ridden piece's own wall (on by default).
    TubeRay& DownRay() { return m_TubeRay; }

    // ---- a new racer, a new race, the next level ----
    void Reserve() { m_Tubes.reserve(8); }
    void ResetForRace();
    void NextLevel() { m_TopPoolEntered = false; }

    CharRidingStatus Status() const { return m_Status; }
    void SetStatus(CharRidingStatus status) { m_Status = status; }
    // The end of a boost and an obstacle's hit turn a Riding ride Normal again.
    void EndRidingStatus() {
        if (m_Status == CharRidingStatus::Riding) m_Status = CharRidingStatus::Normal;
    }

    // ---- the step ----
    // Calls the flat or the 360-degree step from the follower (bound once per kind).
    void BindStep(bool is360);
    // The pivot on the follower, rolled by the steering angle (reached gradually; a parting
    // roll at once).
    void PlacePivot();
    // Casts the ray down from the pivot; Hit() holds what it met.
    bool CastDown();
    const engine::RaycastHit& Hit() const { return m_Hit; }
    // Casts the ray down and tells whether it met a tube's wall.
    bool CastDownOnTube();
    // Whether the last step's ray found a wall below.
    bool TubeBelow() const { return m_TubeBelow; }
    // The visual's offset from the pivot where the body last sat on the wall.
    engine::Vec3 WallOffset() const { return m_WallOffset; }
    // The visual's velocity as the riding steps measure it.
    engine::Vec3 Velocity() const { return m_Velocity; }
    // A racer placed by hand carries the velocity given until its next measured move.
    void SetVelocity(engine::Vec3 v) { m_Velocity = v; }

    // ---- tube volumes ----
    void EnteredTube(engine::GameObject& tube);
    void ExitedTube(engine::GameObject& tube);
    // Leaves the tube: a bumped racer is thrown off, any other jumps off the rim.
    void LeaveTube();
    const std::vector<engine::Ref<engine::GameObject>>& HeldTubes() const { return m_Tubes; }

    // ---- track objects ----
    void Roof();
    void Jetstream();
    void AirRing(engine::GameObject& volume);
    void Gem();

    // ---- the end of the ride ----
    void ReachedLastTube();
    void TopPoolWaterEntered();
    void PoolWaterEntered(engine::GameObject* water);
    void PoolWaterExit();
    // Whether this racer's finish was already reported in this race.
    bool FinishReported() const { return m_FinishReported; }
    bool InPool() const { return m_EnteredPool; }

private:
    // The pivot's world pose as the step reads it once, for the ray and the placement.
    struct PivotPose {
        engine::Vec3 position{0, 0, 0};
        engine::Quat rotation{1, 0, 0, 0};
        engine::Vec3 up{0, 1, 0};
    };
    void Step();
    void Step360();
    // Racers do not pass through one another: the parting roll of RacerSpacing, at once.
    void KeepApart();
    void PlacePivot360();
    bool PivotPoseNow(PivotPose& out) const;
    bool CastDownFrom(const PivotPose& pivot);
    void PlaceBody(bool is360);
    void PlaceOnHit(const PivotPose& pivot);
    void PlaceOnHit360(const PivotPose& pivot);
    void PlaceWithoutWall();
    void MeasureVelocity();
    void ReportProgress();
    void ReportFinishLine();
    engine::Routine AirRingRoutine();

    CharController* m_Owner;
    std::uint32_t m_LayerMask = 0xFFFFFFFFu;
    float m_NormalReaction = 15;
    TubeRay m_TubeRay;
    bool m_Follow360 = false;
    bool m_FollowBound = false;
    CharRidingStatus m_Status = CharRidingStatus::Normal;

    engine::RaycastHit m_Hit;
    bool m_TubeBelow = false;
    engine::Vec3 m_WallOffset{0, 0, 0};
    engine::Vec3 m_Velocity{0, 0, 0}, m_LastPos{0, 0, 0};
    float m_LastTime = 0;

    std::vector<engine::Ref<engine::GameObject>> m_Tubes;

    bool m_EnteredPool = false;
    bool m_TopPoolEntered = false;
    bool m_FinishReported = false;
    bool m_RaceFinishReported = false;
};
