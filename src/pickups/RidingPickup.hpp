#pragma once
// What a booster pad and the race gem share: they ride their own path follower a little ahead of
// the player and a little slower, so the player catches up with them, and cling to the tube's
// wall at a roll drawn when they start.
//
// The object's layout: the root (this component) with three children, the follower
// (SplineFollowerGO: PathFollower and SplineFollower), the control point (ControlGO: takes the
// follower's position and heading each follow step and keeps its own roll) and the visible part
// (Surface(): put where a 5 m ray down from the control point meets a "tube" wall, leaning to
// the wall's normal). Where the ray meets no wall the visible part stays where it last was.
//
// A rider that cannot start (no player, no track, a distance past the end of the track) removes
// itself, and so does one that reaches the end of the last piece: back to the race's pool it
// came from (Despawn), where its next ride starts it as a new one.
#include <cstdint>

#include "characters/TubeRay.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/RaycastHit.hpp"

class PathFollower;

class RidingPickup : public engine::Component {
public:
    static constexpr float kRayLength = 5;  // metres

    RidingPickup() = default;
    RidingPickup(const RidingPickup& other);

    engine::Ref<PathFollower> pathFollower;
    engine::Ref<engine::Transform> SplineFollowerGO;
    engine::Ref<engine::Transform> ControlGO;
    float SpawnDistanceFromPlayer = 60;  // metres
    std::uint32_t layerMask = 0xFFFFFFFFu;
    engine::RaycastHit hit;

    // Metres along the track (the follower's FollowerDistancePassed).
    float splinePos() const;
    // One follow step's placement (also what the follower calls back).
    void FollowStep();

    void VisitRefs(engine::RefVisitor& visit) override;
    // A copy made for the race (a pool's, at the race's start) has its follower's list of passed
    // pieces made with room for the whole track, so its first ride does not grow it mid-race.
    void OnCloned(const std::function<engine::Object*(engine::Object*)>& map) override;
protected:
    // The visible part put on the wall.
    virtual engine::Transform* Surface() const = 0;
    // Starts the ride at `target` metres with `speed` and a roll drawn in ±maxAngle; the roll.
    // False (and the pickup removed) when it cannot ride.
    bool BeginRide(float target, float speed, float maxAngle, float& roll);
    // The player's distance and follow speed; false without a player on the track.
    static bool PlayerRide(float& distance, float& speed);

private:
    void RemoveSelf();
    TubeRay m_Ray;
};
