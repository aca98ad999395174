#pragma once
// The engine's physics service, one per Engine (GetEngine().GetSystem<PhysicsWorld>()), and the
// only owner of Bullet objects: colliders and bodies register here and are mirrored into one
// Bullet world. Each fixed step (frame step 2, after every FixedUpdate) it
//   1. syncs from the scene: moved Transforms, changed shapes, layers, bodies' velocities and
//      the forces queued on them;
//   2. steps the Bullet world once by the fixed step;
//   3. writes dynamic bodies' poses and velocities back to their Transforms and components;
//   4. collects the touching pairs from Bullet's contact manifolds and from the touch sources
//      (below), one record per collider pair however many report it, and compares them with the
//      previous step's;
//   5. calls the contact hooks: trigger enters, trigger exits, then collision enters, stays and
//      exits, each in a stable pair order.
// Hooks may destroy or disable anything; handles are checked before every call, and Bullet
// objects whose collider goes away during steps 2 to 5 are freed only after step 5.
//
// Queries (ray casts) sync from the scene first, so a Transform written inside a callback is
// seen by the next query in the same callback. Layers 0..31; every pair of layers collides until
// IgnoreLayerCollision says otherwise.
//
// Cost: the sync visits only what changed. Every collider's object has its Transform watched
// (see TransformWatcher), so a pose write anywhere in its parent chain, a reparent or a layer
// change marks it; shape setters mark it too. A query with nothing moved costs the query alone,
// and a step with nothing moved costs Bullet's step over the bodies.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/math/Math.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {

class Collider;
class Rigidbody;

namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld;

// Trigger overlaps a game finds without Bullet, for colliders it knows the whereabouts of (a
// racer riding a track meets only the volumes along its stretch of it). The pairs it reports
// are taken as if Bullet had found them: they enter, stay and exit in the same order and at the
// same step, and a pair reported and found by Bullet counts once. Bullet still tests the pair
// unless the two layers are told to ignore each other; a source usually covers such a pair.
class TouchSource {
public:
    virtual ~TouchSource() = default;
    // Called once per fixed step, after the simulation and before the pairs are compared;
    // report this step's overlaps with world.ReportTouch. Nothing may be destroyed here.
    virtual void FindTouches(PhysicsWorld& world) = 0;
};

class PhysicsWorld : public EngineSystem {
public:
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Rays longer than this are cut to it, so an "unlimited" ray keeps float precision.
    static constexpr float MaxRayDistance = 100000.0f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    void OnComponentDestroyed(Component& c) override;
    void OnDestroyRequested(Component& c) override;
    // A collider's shape settings (size, centre, trigger flag, mesh) changed: rebuild it at the
    // next sync. Colliders call it from their setters.
    void ShapeChanged(Collider& collider);
    // Before other fixed-step services, so they see this step's contacts.
    int Order() const override { return -100; }

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Triggers on a layer kept out of the broad phase are paired by nothing in the simulation,
    // whatever the layer matrix says: a touch source that knows where they are reports every
    // overlap they have, and the step does not pay for their bounds moving or being searched.
    // Rays still hit them. From the next sync on.
    void KeepLayerOutOfBroadphase(int layer, bool keep = true);
    bool LayerKeptOutOfBroadphase(int layer) const;

    // Makes now what the colliders and bodies under `root` (switched off, not yet registered)
    // will need when they are first switched on: their states with shapes of their kinds, their
    // lookup and tracking nodes. A part built switched off with the race (a bot's look-ahead
    // sensors, a pool's copies) then joins the world mid-race without asking the heap.
    void KeepRoomFor(const GameObject& root);

    // The nearest hit along the ray within maxDistance, on colliders whose object's layer is in
    // layerMask; triggers only when asked. A ray starting inside a sphere, box or capsule does not
    // hit that collider; mesh colliders are hit from either side.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                      std::uint32_t layerMask = AllLayers, bool hitTriggers = false);
    // Every collider the ray crosses, nearest first, one hit per collider.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                       std::uint32_t layerMask = AllLayers, bool hitTriggers = false);

    // Touch sources, asked in the order they were added; a source removes itself before it goes.
    void AddTouchSource(TouchSource& source);
    void RemoveTouchSource(TouchSource& source);
    // Inside FindTouches: a and b overlap in this step. At least one must be a trigger and one
    // must move with a body (as for Bullet's pairs); pairs that are not, and colliders not
    // registered, are ignored. The layer matrix is not consulted: the source decides.
    void ReportTouch(const Collider& a, const Collider& b);
    // Whether two registered colliders overlap at the poses the step being collected was tested
    // at, the way that step tests them (touching counts). Spheres against boxes and spheres,
    // boxes against boxes; any other pair of shapes answers false.
    bool Touching(const Collider& a, const Collider& b) const;
    // Where the step being collected tested a registered collider's centre, and the radius of a
    // ball there that holds its sphere or box as built for the step; false for one it does not
    // test on its own (a solid part of a body) or of another shape.
    bool TestedBall(const Collider& c, Vec3& centre, float& radius) const;

    // Pushes Transform changes into the simulation now (queries and steps do this themselves).
    void SyncTransforms();

    // Registration, called by the components as they are enabled and disabled.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;

private:
    std::unique_ptr<physics_detail::WorldImpl> m_Impl;
};

}  // namespace engine
