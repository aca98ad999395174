#pragma once
// An item box. It rides its own track follower a little slower than the player, rolled by a
// random angle around the tube's axis, and its visible box sits on the tube wall under that
// angle: a ray from the tube's centre line finds the wall after every follow step, answered by
// the ridden piece's own wall as the riding pickups' ray is (the physics world only where the
// piece cannot answer), since a box casts every step of its ride. The box is
// placed on the wall from the track query as soon as it is started, so it never shows at the
// spawner's origin.
//
// Rules kept here:
// - A new box goes SpawnDistanceFromPlayer ahead of the player, or SpawnDistanceFromEachother
//   beyond the farthest box when the newest one is already further ahead than that; the
//   distances come from the box handles, which keep them after a box is gone.
// - A box that cannot be placed (past the end of the track) destroys itself at once.
// - A box reaching the end of the last piece destroys itself.
// - A box taken again from the race's pool starts as a new one: Init draws its roll and places
//   it afresh, its wall cache is dropped, and a distance cell still held by an old handle is
//   left to that handle (the hub hands the box another, see Sprint1Container::InitBox).
// "Destroys itself" is Despawn: back to the pool it came from, or destroyed without one.
#include <memory>
#include <vector>

#include "characters/TubeRay.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/RaycastHit.hpp"

class PathFollower;
class PlayerController;
struct PowerupBoxHandle;

class PowerupController : public engine::Component {
public:
    static constexpr float RayLength = 5;

    engine::Ref<PathFollower> pathFollower;
    engine::Ref<engine::GameObject> SplineFollowerGO, ControlGO, PowerupVisual;
    float SpawnDistanceFromPlayer = 60;
    float SpawnDistanceFromEachother = 25;
    float PowerupSpeedLessFromPlayer = 4;
    float PowerupMaxAngle = 30;
    float powerupAngle = 0;
    engine::Ref<PlayerController> m_PlayerController;
    std::uint32_t layerMask = 0xFFFFFFFFu;
    engine::RaycastHit hit;

    // Places the box ahead of the player, given the boxes already on the track, and starts it.
    // False when it could not be placed (the box is then destroyed).
    bool Init(const std::vector<PowerupBoxHandle>& others);
    void FollowerUpdate();
    void RaycastVisualPos();
    void UpdateCharVisualPosRaycasted();
    void ReachedLastTubeEnd();
    float splinePos() const;
    // Where this box writes its distance after every follow step (shared with its handle).
    const std::shared_ptr<float>& DistanceCell() const { return m_Distance; }
    void SetDistanceCell(std::shared_ptr<float> cell) { m_Distance = std::move(cell); }

    void VisitRefs(engine::RefVisitor& visit) override;

    void OnCloned(const std::function<engine::Object*(engine::Object*)>& map) override;

protected:
    void Awake() override;

private:
    // The pose from the track query at the follower's distance (wall point by geometry).
    void PlaceFromTrack(float distance);
    std::shared_ptr<float> m_Distance = std::make_shared<float>(0.0f);
    TubeRay m_Ray;
};
