#pragma once
// Racers meet the track's trigger volumes in track space. A racer carried by the tube is always
// at its follower's distance along the track, so the volumes it can touch are the few placed
// within reach of that distance: the physics world does not need to pair its sphere with every
// volume and wall piece its bounds cross (twenty racers cost the broad and narrow phase more than
// the rest of the race step).
//
// TrackSpace keeps, per generated track, the trigger volumes of its pieces as intervals of
// distance along the track, sorted by their start. Every fixed step, before the physics step, it
// puts each racer on one of its two layers: the riding layer while its body is carried
// (kinematic) on a track it knows, the layer in the air otherwise. The riding layer ignores the
// volumes' layers in the physics world, and TrackSpace, as a touch source, reports the volumes
// whose interval holds the racer's distance and which its sphere touches, with the physics
// world's own overlap test. In the air the physics world finds them as before. Either way the
// pair is the same record, so enters and exits keep their order and their step when a racer
// takes off or lands.
//
// Racers meet each other the same way: two carried racers are on the riding layer, which does not
// meet itself in the physics world; TrackSpace sorts the carried racers by their distance each
// step and tests only the pairs close enough along the track to touch, with the same overlap
// test. A racer in the air meets the others in the physics world.
//
// Rules kept here:
// - A volume is a trigger collider under a piece whose layer the riding layer ignores; its
//   interval is the distance of its centre's nearest point on the piece's centre line, widened
//   by its half diagonal and by the reach of a racer (its sphere and the tube's radius), so a
//   racer anywhere in the tube's cross-section at a distance finds every volume it can touch.
// - The intervals are built when a racer first needs them and grow as pieces are appended; a
//   track cleared, replaced or shortened is indexed again.
// - A racer whose follower has no track, or none placed, or whose body is not at its follower's
//   point of the track (within one and a half tube radii of the centre line), is on the layer
//   in the air.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
class ILevelGenerator;
class PathFollower;
class TubeSceneController;

// A racer as TrackSpace sees it: on the racer's body object, beside its trigger sphere and body.
class TrackSpaceRider : public engine::Component {
public:
    TrackSpaceRider() = default;
    TrackSpaceRider(const TrackSpaceRider&) = default;

    engine::Ref<PathFollower> follower;
    engine::Ref<engine::Collider> trigger;
    engine::Ref<engine::Rigidbody> body;
    // The body's layer while it is carried: it ignores the volumes' layers and itself.
    int ridingLayer = 0;
    int airLayer = 0;     // the body's layer otherwise

    // Where TrackSpace found the racer this step: metres along the track of its follower's
    // point, when it answers for the racer's volumes.
    bool Covered() const { return m_Covered; }
    float Distance() const { return m_Distance; }

    void VisitRefs(engine::RefVisitor& visit) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TrackSpace;
    bool m_Covered = false;
    float m_Distance = 0;
    float m_Reach = 0;  // the trigger's radius and offset, world metres
};

class TrackSpace : public engine::EngineSystem, public engine::TouchSource {
public:
    explicit TrackSpace(engine::Engine& engine);
    TrackSpace(const TrackSpace&) = delete;
    TrackSpace& operator=(const TrackSpace&) = delete;

    // Before the physics step (-100): the racers' layers are read by its sync.
    int Order() const override { return -200; }
    void FixedStep(float dt) override;
    void FindTouches(engine::PhysicsWorld& world) override;

    void Add(TrackSpaceRider& rider);
    void Remove(TrackSpaceRider& rider);

    // The volumes indexed for the track last seen, and those whose interval holds `distance`.
    std::size_t VolumeCount() const { return m_Volumes.size(); }
    template <class Visit>
    void VolumesAt(float distance, Visit&& visit) const;

private:
    struct Volume {
        float start = 0, end = 0;
        engine::Ref<engine::Collider> collider;
    };
    // Brings the index up to the generator's placed pieces; false while it has none.
    bool Refresh(ILevelGenerator& track, int ridingLayer);
    void IndexPiece(ILevelGenerator& track, int index, TubeSceneController& piece, int ridingLayer);
    // Whether TrackSpace answers for the rider this step, and where it is.
    bool Locate(TrackSpaceRider& rider);

    engine::PhysicsWorld& m_Physics;
    std::vector<TrackSpaceRider*> m_Riders;
    std::vector<TrackSpaceRider*> m_Carried;  // this step's carried riders, by distance
    float m_LongestReach = 0;                 // the largest m_Reach among them
    std::vector<Volume> m_Volumes;  // by start
    float m_LongestVolume = 0;      // the widest interval, for the search
    const ILevelGenerator* m_Track = nullptr;
    engine::Ref<TubeSceneController> m_FirstPiece;
    int m_Pieces = 0;  // pieces indexed
};

template <class Visit>
void TrackSpace::VolumesAt(float distance, Visit&& visit) const {
    // The first interval that can reach `distance`, then every one starting at or before it.
    const float from = distance - m_LongestVolume;
    std::size_t lo = 0, hi = m_Volumes.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (m_Volumes[mid].start < from)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (std::size_t i = lo; i < m_Volumes.size() && m_Volumes[i].start <= distance; ++i)
        if (m_Volumes[i].end >= distance)
            if (engine::Collider* c = m_Volumes[i].collider.Get()) visit(*c);
}
