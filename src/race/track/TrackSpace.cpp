#include "race/track/TrackSpace.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "race/track/TrackQuery.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/TubeSceneController.hpp"

namespace {

// How far a volume's interval reaches past its own half diagonal: a racer's sphere sits within
// the tube's radius of the centre line, plus room for its own size; doubled, because on a tight
// bend the distance along the centre line between two cross-sections is up to half as long
// again as the straight line between their points.
constexpr float kRiderRoom = 1.5f;
constexpr float kBendAllowance = 2.0f;
// A carried body sits on the wall, a tube's radius from the centre line.
constexpr float kOnTubeReach = 1.5f;

// Half the diagonal of a collider's bounds, in world metres.
float HalfDiagonal(const engine::Collider& c) {
    const engine::Vec3 scale = glm::abs(c.GetTransform().LossyScale());
    switch (c.ShapeKind()) {
        case engine::Collider::Shape::Box:
            return 0.5f * glm::length(static_cast<const engine::BoxCollider&>(c).Size() * scale) +
                   glm::length(c.Center() * scale);
        case engine::Collider::Shape::Sphere:
            return static_cast<const engine::SphereCollider&>(c).Radius() * std::max({scale.x, scale.y, scale.z}) +
                   glm::length(c.Center() * scale);
        default:
            return -1;  // not indexed: the physics world's test answers only spheres and boxes
    }
}

// Spheres and boxes: the physics world's overlap test answers only those.
bool Testable(const engine::Collider& c) {
    return c.ShapeKind() == engine::Collider::Shape::Box || c.ShapeKind() == engine::Collider::Shape::Sphere;
}

}  // namespace

// ---- the rider ----

void TrackSpaceRider::VisitRefs(engine::RefVisitor& visit) {
    visit("follower", follower);
    visit("trigger", trigger);
    visit("body", body);
}

void TrackSpaceRider::OnEnable() {
    GetEngine().GetSystem<TrackSpace>().Add(*this);
}

void TrackSpaceRider::OnDisable() {
    if (TrackSpace* space = GetEngine().FindSystem<TrackSpace>()) space->Remove(*this);
}

// ---- the mover ----

void TrackSpaceMover::VisitRefs(engine::RefVisitor& visit) {
    visit("follower", follower);
}

// In place: a pooled pickup is enabled again mid-race, and its list keeps its room.
static void GatherTriggers(const engine::GameObject& go, std::vector<engine::Ref<engine::Collider>>& out) {
    for (const auto& c : go.Components())
        if (c->IsAlive())
            if (auto* collider = dynamic_cast<engine::Collider*>(c.get()); collider && collider->IsTrigger())
                out.emplace_back(collider);
    for (engine::Transform* child : go.GetTransform().Children()) GatherTriggers(child->GetGameObject(), out);
}

void TrackSpaceMover::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    Component::OnCloned(map);
    GatherTriggers(GetGameObject(), m_Triggers);
    m_Triggers.clear();
}

void TrackSpaceMover::OnEnable() {
    m_Triggers.clear();
    GatherTriggers(GetGameObject(), m_Triggers);
    m_Covered = false;
    GetEngine().GetSystem<TrackSpace>().Add(*this);
}

void TrackSpaceMover::OnDisable() {
    if (TrackSpace* space = GetEngine().FindSystem<TrackSpace>()) space->Remove(*this);
    // Off the track's index, the physics world finds the triggers again if they come back.
    for (const auto& ref : m_Triggers)
        if (engine::Collider* c = ref.Get())
            if (c->GetGameObject().Layer() != worldLayer) c->GetGameObject().SetLayer(worldLayer);
    m_Triggers.clear();
    m_Covered = false;
}

TrackSpaceMover& AddTrackSpaceMover(engine::GameObject& root, PathFollower& follower, int trackLayer, int worldLayer) {
    auto& mover = root.AddComponent<TrackSpaceMover>();
    mover.follower = &follower;
    mover.trackLayer = trackLayer;
    mover.worldLayer = worldLayer;
    return mover;
}

// ---- the sensor ----

void TrackSpaceSensor::VisitRefs(engine::RefVisitor& visit) {
    visit("rider", rider);
    visit("volume", volume);
}

void TrackSpaceSensor::OnEnable() {
    GetEngine().GetSystem<TrackSpace>().Add(*this);
}

void TrackSpaceSensor::OnDisable() {
    if (TrackSpace* space = GetEngine().FindSystem<TrackSpace>()) space->Remove(*this);
    if (GetGameObject().Layer() != worldLayer) GetGameObject().SetLayer(worldLayer);
}

// ---- the index ----

// The layers TrackSpace answers for are out of the physics world's broad phase: it reports every
// touch they have (see FindTouchesAcross), and the step no longer moves or searches their bounds.
// Set as a layer is first used, before the physics step's sync reads it (the components are made
// before their layers are given).
void TrackSpace::HoldLayer(int layer) {
    if (!m_Physics.LayerKeptOutOfBroadphase(layer)) m_Physics.KeepLayerOutOfBroadphase(layer);
}

// Whether TrackSpace reports a touch of its layer with the other: all of them once its layer is
// out of the physics world's broad phase, else those the physics world does not pair.
bool TrackSpace::Answers(const engine::PhysicsWorld& world, int own, int other) {
    return world.LayerKeptOutOfBroadphase(own) || world.GetIgnoreLayerCollision(own, other);
}

TrackSpace::TrackSpace(engine::Engine& engine)
    : m_Physics(engine.GetSystem<engine::PhysicsWorld>()) {
    // Room for a race's pickups, sensor volumes and obstacles, so the steps do not grow them.
    m_Movers.reserve(64);
    m_Moving.reserve(64);
    m_Sensors.reserve(64);
    m_Placed.reserve(64);
    m_Balls.reserve(256);
    m_Held.reserve(128);
    m_Free.reserve(128);
    m_InAir.reserve(32);
    m_Loose.reserve(8);
    // The physics world may outlive this system at the engine's end; it asks its sources only
    // inside a step, and there are none then.
    m_Physics.AddTouchSource(*this);
}

void TrackSpace::Add(TrackSpaceRider& rider) {
    if (std::find(m_Riders.begin(), m_Riders.end(), &rider) == m_Riders.end()) m_Riders.push_back(&rider);
}

void TrackSpace::Remove(TrackSpaceRider& rider) {
    std::erase(m_Riders, &rider);
}

void TrackSpace::Add(TrackSpaceMover& mover) {
    if (std::find(m_Movers.begin(), m_Movers.end(), &mover) == m_Movers.end()) m_Movers.push_back(&mover);
}

void TrackSpace::Remove(TrackSpaceMover& mover) {
    std::erase(m_Movers, &mover);
}

void TrackSpace::Add(TrackSpaceSensor& sensor) {
    if (std::find(m_Sensors.begin(), m_Sensors.end(), &sensor) == m_Sensors.end()) m_Sensors.push_back(&sensor);
}

void TrackSpace::Remove(TrackSpaceSensor& sensor) {
    std::erase(m_Sensors, &sensor);
}

bool TrackSpace::FollowerAt(const PathFollower& follower, int indexed, float& distance, TrackPoint& point) {
    ILevelGenerator* track = follower.GetLevelGenerator();
    if (!track) return false;
    const auto& pieces = track->Tubes();
    const int index = follower.CurrentSplineIndex;
    if (index < 0 || index >= indexed || index >= static_cast<int>(pieces.size())) return false;
    const TubeSceneController* piece = pieces[static_cast<std::size_t>(index)].Get();
    const engine::SplineFollower* on = follower.splineFollower.Get();
    if (!piece || !on || on->GetSpline().Get() != piece->splineComputer.Get()) return false;
    if (!track->Track().DistanceOf(index, on->Percent(), distance)) return false;
    return track->Track().Locate(distance, point);
}

// The follower's piece and its percent on it, not its running distance: a follower placed
// anew (a landing, a revive) counts its distance at its next step, while the racer is already
// where the piece and percent say.
bool TrackSpace::Locate(TrackSpaceRider& rider) {
    const engine::Rigidbody* body = rider.body.Get();
    const PathFollower* follower = rider.follower.Get();
    if (!body || !follower || !rider.trigger || !body->IsKinematic()) return false;
    ILevelGenerator* track = follower->GetLevelGenerator();
    if (!track) return false;
    HoldLayer(rider.ridingLayer);  // before the index is built: it takes what the layer meets too
    if (!Refresh(*track, rider.ridingLayer)) return false;
    TrackPoint point;
    if (!FollowerAt(*follower, m_Pieces, rider.m_Distance, point)) return false;
    // A body away from its follower's point (not yet placed on the tube, or put somewhere by
    // hand) could touch volumes anywhere: the physics world finds them.
    rider.m_Point = point.position;
    rider.m_TubeRadius = point.tubeRadius;
    const float reach = kOnTubeReach * point.tubeRadius;
    const engine::Vec3 off = body->GetTransform().Position() - point.position;
    return glm::dot(off, off) <= reach * reach;
}

void TrackSpace::PlaceSensors() {
    m_Placed.clear();
    for (TrackSpaceSensor* sensor : m_Sensors) {
        const TrackSpaceRider* rider = sensor->rider.Get();
        const engine::Collider* volume = sensor->volume.Get();
        const bool placed = rider && rider->m_Covered && volume && Testable(*volume);
        engine::GameObject& go = sensor->GetGameObject();
        const int layer = placed ? sensor->trackLayer : sensor->worldLayer;
        if (placed) HoldLayer(layer);
        if (go.Layer() != layer) go.SetLayer(layer);
        if (placed) m_Placed.push_back(sensor);
    }
}

// The ball round a collider where the physics step tested it, as the physics step built it:
// its exact test below reads the same poses and shapes.
bool TrackSpace::BallOf(const engine::PhysicsWorld& world, const engine::Collider& c, Ball& ball) {
    if (!world.TestedBall(c, ball.centre, ball.radius)) return false;
    ball.collider = &c;
    return true;
}

// Twenty bots' volumes against twenty racers and the obstacles of a track: a ball test each
// before the exact one keeps it to a few hundred subtractions a step.
void TrackSpace::FindSensorTouches(engine::PhysicsWorld& world) {
    if (m_Placed.empty()) return;
    m_Balls.clear();
    for (const TrackSpaceRider* rider : m_Carried) {
        const engine::Collider* trigger = rider->trigger.Get();
        const engine::Rigidbody* body = rider->body.Get();
        if (!trigger || !body || body->GetGameObject().Layer() != rider->ridingLayer) continue;
        Ball ball;
        if (BallOf(world, *trigger, ball)) m_Balls.push_back(ball);
    }
    const int trackLayer = m_Placed.front()->trackLayer;
    for (const Volume& v : m_Objects) {
        const engine::Collider* c = v.collider.Get();
        if (!c || !c->IsActiveAndEnabled() || !Answers(world, trackLayer, c->GetGameObject().Layer())) continue;
        Ball ball;
        if (BallOf(world, *c, ball)) m_Balls.push_back(ball);
    }
    for (const TrackSpaceSensor* sensor : m_Placed) {
        const engine::Collider* volume = sensor->volume.Get();
        if (!volume || sensor->GetGameObject().Layer() != sensor->trackLayer) continue;
        Ball own;
        if (!BallOf(world, *volume, own)) continue;
        for (std::size_t i = 0; i < m_Balls.size(); ++i) {
            const Ball& other = m_Balls[i];
            const engine::Vec3 d = other.centre - own.centre;
            const float reach = own.radius + other.radius;
            if (glm::dot(d, d) > reach * reach) continue;
            if (world.Touching(*volume, *other.collider)) world.ReportTouch(*volume, *other.collider);
        }
    }
}

// A mover's trigger can touch a carried racer only if their centre-line points are within the
// racer's reach (its place in the cross-section and its size) plus the trigger's own size and
// its offset from its follower's point; the bend allowance covers the distance along a bend.
void TrackSpace::PlaceMovers() {
    m_Moving.clear();
    m_LongestMoving = 0;
    for (TrackSpaceMover* mover : m_Movers) {
        const PathFollower* follower = mover->follower.Get();
        TrackPoint point;
        mover->m_Covered = follower && FollowerAt(*follower, std::numeric_limits<int>::max(), mover->m_Distance, point);
        for (const auto& ref : mover->m_Triggers) {
            engine::Collider* c = ref.Get();
            if (!c) continue;
            const float half = mover->m_Covered ? HalfDiagonal(*c) : -1;
            const bool placed = half >= 0;
            engine::GameObject& go = c->GetGameObject();
            const int layer = placed ? mover->trackLayer : mover->worldLayer;
            if (placed) HoldLayer(layer);
            if (go.Layer() != layer) go.SetLayer(layer);
            if (!placed) continue;
            const engine::Vec3 centre = c->GetTransform().TransformPoint(c->Center());
            const float off = glm::length(centre - point.position);
            const float reach = kBendAllowance * (half + off + kOnTubeReach * point.tubeRadius + kRiderRoom);
            m_Moving.push_back({mover->m_Distance - reach, mover->m_Distance + reach, ref});
            m_LongestMoving = std::max(m_LongestMoving, 2 * reach);
        }
    }
    // Insertion sort: a handful of pickups, in the order they ride.
    for (std::size_t i = 1; i < m_Moving.size(); ++i)
        for (std::size_t j = i; j > 0 && m_Moving[j].start < m_Moving[j - 1].start; --j)
            std::swap(m_Moving[j], m_Moving[j - 1]);
}

void TrackSpace::FixedStep(float) {
    PlaceMovers();
    m_Carried.clear();
    m_LongestReach = 0;
    for (TrackSpaceRider* rider : m_Riders) {
        rider->m_Covered = Locate(*rider);
        if (rider->m_Covered) {
            rider->m_Reach = std::max(0.0f, HalfDiagonal(*rider->trigger.Get()));
            m_LongestReach = std::max(m_LongestReach, rider->m_Reach);
            m_Carried.push_back(rider);
        }
        engine::Rigidbody* body = rider->body.Get();
        if (!body) continue;
        engine::GameObject& go = body->GetGameObject();
        const int layer = rider->m_Covered ? rider->ridingLayer : rider->airLayer;
        if (go.Layer() != layer) go.SetLayer(layer);
    }
    // Insertion sort: the order changes by a swap or two between steps.
    for (std::size_t i = 1; i < m_Carried.size(); ++i)
        for (std::size_t j = i; j > 0 && m_Carried[j]->m_Distance < m_Carried[j - 1]->m_Distance; --j)
            std::swap(m_Carried[j], m_Carried[j - 1]);
    PlaceSensors();
}

void TrackSpace::FindTouches(engine::PhysicsWorld& world) {
    for (TrackSpaceRider* rider : m_Riders) {
        // The layer the physics step ran with: a rider in the air was the physics world's.
        const engine::Rigidbody* body = rider->body.Get();
        const engine::Collider* trigger = rider->trigger.Get();
        if (!rider->m_Covered || !body || !trigger || body->GetGameObject().Layer() != rider->ridingLayer) continue;
        // The tube volumes were chosen by layer when they were indexed; a placed object is asked
        // here, as its placer may hand over triggers the physics world still pairs.
        auto volumes = [&](engine::Collider& volume) {
            if (world.Touching(*trigger, volume)) world.ReportTouch(*trigger, volume);
        };
        At(m_Volumes, m_LongestVolume, rider->m_Distance, volumes);
        auto objects = [&](engine::Collider& object) {
            if (Answers(world, rider->ridingLayer, object.GetGameObject().Layer()) && world.Touching(*trigger, object))
                world.ReportTouch(*trigger, object);
        };
        if (!m_Objects.empty()) At(m_Objects, m_LongestObject, rider->m_Distance, objects);
        if (!m_Moving.empty()) At(m_Moving, m_LongestMoving, rider->m_Distance, objects);
    }
    // Carried racers among themselves: only those whose distances are within reach.
    const float longest = kBendAllowance * 2 * m_LongestReach + kRiderRoom;
    for (std::size_t i = 0; i < m_Carried.size(); ++i) {
        const TrackSpaceRider& a = *m_Carried[i];
        const engine::Collider* ta = a.trigger.Get();
        const engine::Rigidbody* ba = a.body.Get();
        if (!ta || !ba || ba->GetGameObject().Layer() != a.ridingLayer) continue;
        for (std::size_t j = i + 1; j < m_Carried.size() && m_Carried[j]->m_Distance - a.m_Distance <= longest; ++j) {
            const TrackSpaceRider& b = *m_Carried[j];
            const engine::Collider* tb = b.trigger.Get();
            const engine::Rigidbody* bb = b.body.Get();
            if (!tb || !bb || bb->GetGameObject().Layer() != b.ridingLayer) continue;
            if (b.m_Distance - a.m_Distance > kBendAllowance * (a.m_Reach + b.m_Reach) + kRiderRoom) continue;
            if (world.Touching(*ta, *tb)) world.ReportTouch(*ta, *tb);
        }
    }
    FindSensorTouches(world);
    FindTouchesAcross(world);
}

// What the physics world still pairs (racers in the air, a bot's volumes while it is not carried,
// pickups not placed, the loose objects) against what TrackSpace holds out of it (carried racers,
// placed pickups, placed volumes): the physics world can no longer find these pairs, so they are
// found here, a ball test first, for every pair of layers that meet.
void TrackSpace::FindTouchesAcross(engine::PhysicsWorld& world) {
    m_Held.clear();
    m_Free.clear();
    m_InAir.clear();
    auto keep = [&world](const engine::Collider* c, std::vector<Ball>& into) {
        if (!c || !c->IsActiveAndEnabled()) return;
        Ball ball;
        if (BallOf(world, *c, ball)) into.push_back(ball);
    };
    for (const TrackSpaceRider* rider : m_Riders) {
        const engine::Collider* trigger = rider->trigger.Get();
        if (!trigger) continue;
        const bool held = world.LayerKeptOutOfBroadphase(trigger->GetGameObject().Layer());
        if (held && !rider->m_Covered) continue;
        keep(trigger, held ? m_Held : m_InAir);
    }
    const std::size_t carried = m_Held.size();
    // The placed volumes and pickups are asked for their place only when a racer is in the air.
    const bool air = !m_InAir.empty();
    for (const TrackSpaceSensor* sensor : m_Sensors) {
        const engine::Collider* volume = sensor->volume.Get();
        if (!volume) continue;
        if (!world.LayerKeptOutOfBroadphase(volume->GetGameObject().Layer())) {
            if (carried > 0) keep(volume, m_Free);
        } else if (air) {
            keep(volume, m_Held);
        }
    }
    for (const TrackSpaceMover* mover : m_Movers)
        for (const auto& ref : mover->m_Triggers) {
            const engine::Collider* c = ref.Get();
            if (!c) continue;
            if (!world.LayerKeptOutOfBroadphase(c->GetGameObject().Layer())) {
                if (carried > 0) keep(c, m_Free);
            } else if (air) {
                keep(c, m_Held);
            }
        }
    std::erase_if(m_Loose, [](const engine::Ref<engine::Collider>& c) { return c.IsEmpty(); });
    for (const auto& ref : m_Loose) keep(ref.Get(), m_Free);
    if (carried == 0 && !air) return;
    auto meet = [&world](const Ball& a, const Ball& b) {
        const engine::Vec3 d = b.centre - a.centre;
        const float reach = a.radius + b.radius;
        if (glm::dot(d, d) > reach * reach) return;
        if (world.GetIgnoreLayerCollision(a.collider->GetGameObject().Layer(), b.collider->GetGameObject().Layer()))
            return;
        if (world.Touching(*a.collider, *b.collider)) world.ReportTouch(*a.collider, *b.collider);
    };
    for (std::size_t i = 0; i < m_Held.size(); ++i) {
        for (const Ball& flying : m_InAir) meet(m_Held[i], flying);
        // The carried racers meet what the physics world pairs on the track's other layers.
        if (i < carried)
            for (const Ball& other : m_Free) meet(m_Held[i], other);
    }
}

void TrackSpace::AddLooseObject(engine::GameObject& object) {
    std::erase_if(m_Loose, [](const engine::Ref<engine::Collider>& c) { return c.IsEmpty(); });
    for (engine::Collider* c : object.GetComponentsInChildren<engine::Collider>(true))
        if (c->IsTrigger() && HalfDiagonal(*c) >= 0) m_Loose.emplace_back(c);
}

void TrackSpace::AddTrackObject(ILevelGenerator& track, engine::GameObject& object, float distance) {
    TrackPoint point;
    if (!track.Track().Locate(distance, point)) return;
    // Objects of a track cleared since are gone: their handles are empty.
    std::erase_if(m_Objects, [](const Volume& v) { return v.collider.IsEmpty(); });
    for (engine::Collider* c : object.GetComponentsInChildren<engine::Collider>(true)) {
        if (!c->IsTrigger()) continue;
        const float half = HalfDiagonal(*c);
        if (half < 0) continue;
        const engine::Vec3 centre = c->GetTransform().TransformPoint(c->Center());
        const float off = glm::length(centre - point.position);
        const float reach = kBendAllowance * (half + off + kOnTubeReach * point.tubeRadius + kRiderRoom);
        const Volume v{distance - reach, distance + reach, engine::Ref<engine::Collider>(c)};
        m_Objects.insert(std::upper_bound(m_Objects.begin(), m_Objects.end(), v,
                                          [](const Volume& a, const Volume& b) { return a.start < b.start; }),
                         v);
        m_LongestObject = std::max(m_LongestObject, 2 * reach);
    }
}

bool TrackSpace::Refresh(ILevelGenerator& track, int ridingLayer) {
    const auto& pieces = track.Tubes();
    const int count = track.Track().PieceCount();
    TubeSceneController* first = pieces.empty() ? nullptr : pieces.front().Get();
    if (&track != m_Track || count < m_Pieces || first != m_FirstPiece.Get() ||
        (m_Pieces > 0 && !m_FirstPiece)) {
        m_Volumes.clear();
        m_LongestVolume = 0;
        m_Pieces = 0;
        m_Track = &track;
        m_FirstPiece = first;
    }
    if (count == m_Pieces) return m_Pieces > 0;
    const std::size_t before = m_Volumes.size();
    for (int i = m_Pieces; i < count && i < static_cast<int>(pieces.size()); ++i)
        if (TubeSceneController* piece = pieces[static_cast<std::size_t>(i)].Get())
            IndexPiece(track, i, *piece, ridingLayer);
    m_Pieces = count;
    if (m_Volumes.size() != before)
        std::sort(m_Volumes.begin(), m_Volumes.end(),
                  [](const Volume& a, const Volume& b) { return a.start < b.start; });
    return m_Pieces > 0;
}

void TrackSpace::IndexPiece(ILevelGenerator& track, int index, TubeSceneController& piece, int ridingLayer) {
    const engine::Spline* spline = piece.splineComputer.Get();
    if (!spline) return;
    for (engine::Collider* c : piece.GetGameObject().GetComponentsInChildren<engine::Collider>(true)) {
        if (!c->IsTrigger() || !Answers(m_Physics, ridingLayer, c->GetGameObject().Layer())) continue;
        const float half = HalfDiagonal(*c);
        if (half < 0) continue;
        const engine::Transform& t = c->GetTransform();
        const engine::Vec3 centre = t.TransformPoint(c->Center());
        float distance = 0;
        if (!track.Track().DistanceOf(index, spline->NearestPercent(centre), distance)) continue;
        const float reach = kBendAllowance * (half + piece.tubeRadius + kRiderRoom);
        m_Volumes.push_back({distance - reach, distance + reach, engine::Ref<engine::Collider>(c)});
        m_LongestVolume = std::max(m_LongestVolume, 2 * reach);
    }
}
