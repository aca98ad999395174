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
// - Track objects placed along the track after it is built (walls, jets) are added by their
//   placer with the distance they stand at: each trigger under the object gets an interval like
//   a volume's, widened by how far its centre stands from the centre line. They are held by
//   handle: a destroyed object drops out of the index, and a disabled trigger is not in the
//   physics world, so neither raises an event.
// - A volume or object is reported only while the rider's layer ignores its layer in the physics
//   world, so a pair is never found twice and never missed.
// - A racer whose follower has no track, or none placed, or whose body is not at its follower's
//   point of the track (within one and a half tube radii of the centre line), is on the layer
//   in the air.
// - Pickups that ride their own follower (item boxes, booster pads, the race gem) are moving
//   entries: every step, before the physics step, each one's triggers get an interval around its
//   follower's distance, widened by how far each trigger's centre stands from the follower's
//   point, and they go on the mover's track layer, which the riding layer ignores. A mover whose
//   follower is not on a placed piece puts its triggers back on its world layer, where the
//   physics world pairs them with every racer.
// - A bot's sensor volumes (the ring on its body, the fan ahead of its follower) are TrackSpace's
//   while the tube carries the bot: they go on their track layer, which meets only racers in the
//   air in the physics world, and TrackSpace reports the carried racers and the placed objects
//   they touch. These are looked for by their place, not their distance: a volume sticks out of
//   its tube, and where the track doubles back on itself it reaches racers riding the stretch
//   beside it, tens of metres away along the track. While the bot is not carried the volumes are
//   on their world layer and the physics world finds everything they meet.
// - The three track layers (riding, pickups placed, sensors placed) are kept out of the physics
//   world's broad phase: Bullet neither moves their bounds nor searches them against the track's
//   thousands of still volumes. So TrackSpace finds everything they touch, including what the
//   physics world used to pair for them: racers in the air, a bot's volumes while it is not
//   carried, pickups not placed, the triggers under a piece on any layer (the finish pool's
//   volumes), and the loose objects beside the track its generator hands it (the mid-air
//   glider), each pair of layers that meet by a ball test and the world's own overlap test.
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
struct TrackPoint;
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
    engine::Vec3 m_Point{0, 0, 0};  // the track's centre line at m_Distance
    float m_TubeRadius = 0;
};

// A pickup riding its own follower, as TrackSpace sees it: on the pickup's root. Its triggers are
// the trigger colliders under the root, gathered when it is enabled (a pooled pickup put back on
// the track is enabled again and gathered anew).
class TrackSpaceMover : public engine::Component {
public:
    TrackSpaceMover() = default;
    TrackSpaceMover(const TrackSpaceMover& other)
        : Component(other), follower(other.follower), trackLayer(other.trackLayer), worldLayer(other.worldLayer) {}

    engine::Ref<PathFollower> follower;
    int trackLayer = 0;  // the triggers' layer while TrackSpace places them
    int worldLayer = 0;  // their layer otherwise

    // Whether TrackSpace placed the mover this step, and at what distance along the track.
    bool Covered() const { return m_Covered; }
    float Distance() const { return m_Distance; }

    void VisitRefs(engine::RefVisitor& visit) override;
    // A copy (a pool's, made with the race) has the room for its triggers' list from the start,
    // so its first enable mid-race gathers them without the heap.
    void OnCloned(const std::function<engine::Object*(engine::Object*)>& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TrackSpace;
    std::vector<engine::Ref<engine::Collider>> m_Triggers;
    bool m_Covered = false;
    float m_Distance = 0;
};

// Makes the pickup under `root` a mover on `follower`, its triggers on `trackLayer` while placed
// and on `worldLayer` otherwise.
TrackSpaceMover& AddTrackSpaceMover(engine::GameObject& root, PathFollower& follower, int trackLayer, int worldLayer);

// A bot's sensor volume, as TrackSpace sees it: on the volume's object, beside its trigger.
class TrackSpaceSensor : public engine::Component {
public:
    TrackSpaceSensor() = default;
    TrackSpaceSensor(const TrackSpaceSensor&) = default;

    engine::Ref<TrackSpaceRider> rider;      // the bot carrying the volume
    engine::Ref<engine::Collider> volume;    // the trigger, on this object
    int trackLayer = 0;  // the object's layer while its bot is carried
    int worldLayer = 0;  // its layer otherwise

    void VisitRefs(engine::RefVisitor& visit) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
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
    void Add(TrackSpaceMover& mover);
    void Remove(TrackSpaceMover& mover);
    void Add(TrackSpaceSensor& sensor);
    void Remove(TrackSpaceSensor& sensor);
    // An object placed on `track` at `distance` metres along it: its triggers join the index.
    void AddTrackObject(ILevelGenerator& track, engine::GameObject& object, float distance);
    // An object standing off the track (the glider in the air beside it): its triggers are tested
    // against the carried racers wherever they are, while it lasts.
    void AddLooseObject(engine::GameObject& object);

    // The volumes indexed for the track last seen, and those whose interval holds `distance`.
    std::size_t VolumeCount() const { return m_Volumes.size(); }
    template <class Visit>
    void VolumesAt(float distance, Visit&& visit) const {
        At(m_Volumes, m_LongestVolume, distance, visit);
        At(m_Objects, m_LongestObject, distance, visit);
        At(m_Moving, m_LongestMoving, distance, visit);
    }

private:
    struct Volume {
        float start = 0, end = 0;
        engine::Ref<engine::Collider> collider;
    };
    template <class Visit>
    static void At(const std::vector<Volume>& list, float longest, float distance, Visit& visit) {
        Overlapping(list, longest, distance, distance, visit);
    }
    // Every interval of `list` that meets [from, to].
    template <class Visit>
    static void Overlapping(const std::vector<Volume>& list, float longest, float from, float to, Visit& visit);
    // A collider as a ball round it at the step's poses, for the sensors' search.
    struct Ball {
        engine::Vec3 centre{0, 0, 0};
        float radius = 0;
        const engine::Collider* collider = nullptr;
    };
    static bool BallOf(const engine::PhysicsWorld& world, const engine::Collider& c, Ball& ball);
    void PlaceSensors();
    void FindSensorTouches(engine::PhysicsWorld& world);
    void FindTouchesAcross(engine::PhysicsWorld& world);
    static bool Answers(const engine::PhysicsWorld& world, int own, int other);
    void HoldLayer(int layer);
    // Brings the index up to the generator's placed pieces; false while it has none.
    bool Refresh(ILevelGenerator& track, int ridingLayer);
    void IndexPiece(ILevelGenerator& track, int index, TubeSceneController& piece, int ridingLayer);
    // Whether TrackSpace answers for the rider this step, and where it is.
    bool Locate(TrackSpaceRider& rider);
    // Where a follower stands on its placed track: metres along it and the centre line's point.
    static bool FollowerAt(const PathFollower& follower, int pieces, float& distance, TrackPoint& point);
    // The movers' triggers at their followers' distances this step, and their layers.
    void PlaceMovers();

    engine::PhysicsWorld& m_Physics;
    std::vector<TrackSpaceRider*> m_Riders;
    std::vector<TrackSpaceRider*> m_Carried;  // this step's carried riders, by distance
    float m_LongestReach = 0;                 // the largest m_Reach among them
    std::vector<Volume> m_Volumes;  // by start
    float m_LongestVolume = 0;      // the widest interval, for the search
    std::vector<Volume> m_Objects;  // the placed objects' triggers, by start
    float m_LongestObject = 0;
    std::vector<TrackSpaceMover*> m_Movers;
    std::vector<TrackSpaceSensor*> m_Sensors;
    std::vector<TrackSpaceSensor*> m_Placed;  // this step's sensors on their track layer
    std::vector<Ball> m_Balls;                // scratch: carried racers, then placed objects
    // Scratch of FindTouchesAcross: what is out of the physics world's broad phase (the carried
    // racers first), what it pairs on the track's layers, and the racers in the air.
    std::vector<Ball> m_Held, m_Free, m_InAir;
    std::vector<engine::Ref<engine::Collider>> m_Loose;
    std::vector<Volume> m_Moving;  // the movers' triggers this step, by start
    float m_LongestMoving = 0;
    const ILevelGenerator* m_Track = nullptr;
    engine::Ref<TubeSceneController> m_FirstPiece;
    int m_Pieces = 0;  // pieces indexed
};

template <class Visit>
void TrackSpace::Overlapping(const std::vector<Volume>& list, float longest, float from, float to, Visit& visit) {
    // The first interval that can reach `from`, then every one starting at or before `to`.
    const float first = from - longest;
    std::size_t lo = 0, hi = list.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (list[mid].start < first)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (std::size_t i = lo; i < list.size() && list[i].start <= to; ++i)
        if (list[i].end >= from)
            if (engine::Collider* c = list[i].collider.Get()) visit(*c);
}
