#pragma once
// Inside of PhysicsWorld, shared by its .cpp files only: the Bullet objects and the bookkeeping
// that ties them to components. Bullet headers stay out of every public header.
// btScalar is float: find_package(Bullet) gives the single-precision libraries and no
// BT_USE_DOUBLE_PRECISION. Compiling against the other precision fails to link (Bullet's
// signatures carry btScalar), and the falling-sphere test guards the rest at run time.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/mesh/Mesh.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine::physics_detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 ToVec(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                static_cast<float>(q.z()));
}

struct BodyState;
struct ColliderState;
struct WorldImpl;

// The physics side of one object: its registered colliders and body, and the watcher on its
// Transform that turns pose, parent and layer changes into dirty marks, so a sync visits only
// what moved.
struct Tracked final : TransformWatcher {
    WorldImpl* world = nullptr;
    GameObject* object = nullptr;
    std::vector<ColliderState*> colliders;
    BodyState* body = nullptr;
    void TransformChanged(Transform& t, Change change) override;
};

// What a Bullet collision object's user pointer leads to: a body (its compound of solid
// colliders) or a collider with an object of its own (static colliders and every trigger).
struct Proxy {
    enum class Kind { Body, Collider };
    explicit Proxy(Kind k) : kind(k) {}
    Kind kind;
    std::uint64_t id = 0;  // registration order; gives pairs a stable order
    int layer = 0;
    bool dead = false;    // removed while a step was running; freed after it
    bool doomed = false;  // its component's destroy was requested; removed at the next sync
    bool layerWarned = false;
    bool layerDirty = true;  // its object's layer changed since it was last read
};

struct ColliderState : Proxy {
    ColliderState() : Proxy(Kind::Collider) {}
    // Valid while registered: the component unregisters in OnDisable, before it is freed. A
    // destroy requested this frame shows as !IsAlive() until then.
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // its object's; follows a replacement (see Tracked)
    Tracked* tracked = nullptr;
    Ref<Collider> ref;
    BodyState* body = nullptr;  // the attached body, if any
    bool trigger = false;       // as built
    bool solidOfBody = false;   // a child of its body's compound (else it has `object`)
    bool built = false;
    int childIndex = -1;
    std::uint64_t builtVersion = 0;
    Vec3 builtScale{1, 1, 1};
    // Shared for triangle meshes: colliders of one mesh at one scale use one tree.
    std::shared_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    btTransform relative = btTransform::getIdentity();  // pose in its body's frame
    bool queued = false;                                // in the world's dirty list
    bool posePending = true;                            // its Transform chain was written since the last sync
    bool poseChanged = false;                           // this sync: it was
    bool meshWarned = false;
    // Out of Bullet's broad phase (a trigger on a layer kept out of it): its object stays in
    // Bullet's world with its pose kept, but has no proxy, so nothing pairs with it there.
    bool parked = false;
    std::size_t parkedAt = 0;  // its place in the world's parked list
    // The radius of a ball round its built sphere or box (margin included) about its object's
    // origin; negative for other shapes. Nothing of it reaches further from its centre.
    float bound = -1;
};

struct BodyState : Proxy {
    BodyState() : Proxy(Kind::Body) {}
    Rigidbody* rigidbody = nullptr;  // valid while registered, as for colliders
    Transform* transform = nullptr;
    Tracked* tracked = nullptr;
    Ref<Rigidbody> ref;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderState*> solids;    // compound children, in child order
    std::vector<ColliderState*> triggers;  // triggers that ride along
    bool inWorld = false;
    bool structureDirty = true;
    bool kinematic = false;  // as built
    float builtMass = -1;
    Vec3 preStepVelocity{0, 0, 0};
    bool posePending = true;      // its Transform chain was written since the last sync
    bool movedExternally = true;  // this sync: it was
    bool hasMove = false;         // a MovePosition / MoveRotation is being stepped
    bool posed = true;            // moved since its riding triggers were last placed
    bool queued = false;          // in the world's dirty body list
    btTransform moveTarget = btTransform::getIdentity();
};

// One touching collider pair of a step, a before b by id; contacts are a range in the step's
// contact list, normals pointing from b towards a.
struct PairRecord {
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    Vec3 velocityA{0, 0, 0};
    Vec3 velocityB{0, 0, 0};
    Vec3 impulse{0, 0, 0};
    bool operator<(const PairRecord& o) const { return a->id != o.a->id ? a->id < o.a->id : b->id < o.b->id; }
    bool SamePair(const PairRecord& o) const { return a == o.a && b == o.b; }
};

struct ContactRecord {
    Vec3 point;
    Vec3 normal;
    float separation;
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const struct WorldImpl& w) : m_World(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const struct WorldImpl& m_World;
};

struct WorldImpl {
    explicit WorldImpl(Engine& e);
    ~WorldImpl();

    // ---- registration (PhysicsWorld.cpp) ----
    ColliderState* Find(const Collider& c) const;
    BodyState* Find(const Rigidbody& r) const;
    void AddCollider(Collider& c);
    void RemoveCollider(ColliderState& s);
    void AddBody(Rigidbody& r);
    void RemoveBody(BodyState& s);
    void FreeDead();
    void ForgetPairs(const ColliderState& s);
    Tracked& Track(GameObject& go);
    void Untrack(Tracked& t);
    void MarkDirty(ColliderState& s);
    void MarkDirty(BodyState& b);
    void Doom(Proxy& p);
    void RemoveDoomed();
    void OnTransformChanged(Tracked& entry, Transform& t, TransformWatcher::Change change);
    void BalanceTrees();
    std::array<int, 2> balancedLeaves{0, 0};  // leaves of each broadphase tree when last checked

    // ---- scene to Bullet (WorldSync.cpp) ----
    void Sync(bool forStep, float dt);
    BodyState* FindAttachedBody(const Collider& c) const;
    void Build(ColliderState& s, Collider& c, Vec3 scale);
    void Unbuild(ColliderState& s);
    bool BuildShape(ColliderState& s, Collider& c, Vec3 scale, std::shared_ptr<btCollisionShape>& kept);
    void BuildOwnObject(ColliderState& s, Collider& c);
    bool KeptOut(const ColliderState& s) const {
        return s.object && s.trigger && ((keptOutLayers >> static_cast<unsigned>(s.layer)) & 1u);
    }
    // Takes the collider's object out of the broad phase or puts it back (see keptOutLayers).
    void Park(ColliderState& s, bool out);
    void RemoveOwnObject(ColliderState& s);
    btTransform OwnPose(const ColliderState& s, const Collider& c) const;
    btTransform RelativePose(const ColliderState& s, const Collider& c) const;
    void RebuildBody(BodyState& b);
    void ApplyMass(BodyState& b, const Rigidbody& r);
    void RemoveBodyFromWorld(BodyState& b);
    void SyncBodyPose(BodyState& b, bool forStep);
    void SyncCollider(ColliderState& s);
    void PushDynamics(BodyState& b, float dt);
    void PullDynamics(BodyState& b);
    int LayerOf(Proxy& p, const GameObject& go);
    bool LayersCollide(int a, int b) const { return (layerMatrix[static_cast<std::size_t>(a)] >> b) & 1u; }

    // ---- Bullet to callbacks (WorldContacts.cpp) ----
    void CollectPairs(PhysicsWorld& owner);
    void Dispatch();
    ColliderState* Resolve(const btCollisionObject* obj, int index) const;

    // ---- queries (WorldQueries.cpp) ----
    // Fills `out` (cleared first), nearest first; buffers are kept, so a ray allocates nothing.
    void Ray(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask, bool triggers, bool all,
             std::vector<RaycastHit>& out);
    struct RayHitRecord {
        ColliderState* collider;
        btScalar fraction;
        btVector3 normal;
        int triangle;
    };
    std::vector<RayHitRecord> rayRecords;
    std::vector<RaycastHit> rayHits;  // Raycast's answer before the first one is handed out

    Engine& engine;
    // Bullet's pools of contact manifolds and pair algorithms, made (and every element written)
    // as the world is: a race holds a few hundred pairs at most, and the default room for 4,096
    // of each was 4.5 MB touched before the menu. Past the pools Bullet takes from the heap.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    // Sphere against box in closed form (a racer's sphere against the trigger boxes along the
    // track), where Bullet's default runs the general convex test.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter{*this};

    Vec3 gravity{0, -9.81f, 0};
    std::array<std::uint32_t, 32> layerMatrix;  // bit b of entry a: layers a and b collide
    bool proxiesDirty = false;                  // the layer matrix changed: re-filter every pair
    // Layers whose triggers stay out of Bullet's broad phase: the touch sources find everything
    // they touch, so Bullet neither moves their leaves nor walks them against the rest. Rays
    // asking for triggers test them one by one.
    std::uint32_t keptOutLayers = 0;
    bool parkingDirty = false;  // keptOutLayers changed: every trigger is looked at again
    std::vector<ColliderState*> parked;
    bool attachDirty = false;                   // a body came or went: colliders look for their body again
    std::uint64_t nextId = 1;
    int busy = 0;  // inside a step or its callbacks: removals wait

    std::vector<std::unique_ptr<ColliderState>> colliders;  // registration order
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::unordered_map<const Component*, ColliderState*> colliderIndex;
    std::unordered_map<const Component*, BodyState*> bodyIndex;
    std::unordered_map<const GameObject*, std::unique_ptr<Tracked>> tracked;
    std::vector<ColliderState*> dirty;  // colliders whose pose, shape or layer changed
    // Bodies whose pose, layer or parts changed, or whose riding triggers wait to be placed; a
    // sync before a query visits only these, a sync before a step every body.
    std::vector<BodyState*> dirtyBodies;
    std::vector<Proxy*> doomed;         // destroy requested, not yet removed
    bool pullingBack = false;           // writing step results to Transforms: not a teleport
    bool removingDoomed = false;
    std::vector<std::unique_ptr<ColliderState>> deadColliders;
    std::vector<std::unique_ptr<BodyState>> deadBodies;
    // What an unregistered collider leaves for the next one to register (a pickup put back in its
    // pool and taken again): its state with its primitive shape, its index and tracking nodes.
    // Kept up to kSpareRegistrations of each, so registering mid-race asks the heap for nothing.
    // A body leaves its state and its index node the same way.
    static constexpr std::size_t kSpareRegistrations = 64;
    std::vector<std::unique_ptr<ColliderState>> spareColliders;
    std::vector<decltype(colliderIndex)::node_type> spareIndexNodes;
    std::vector<decltype(tracked)::node_type> spareTracked;
    std::vector<std::unique_ptr<BodyState>> spareBodies;
    std::vector<decltype(bodyIndex)::node_type> spareBodyNodes;
    // What a part built switched off (KeepRoomFor) will take when it is first switched on, kept
    // for it alone: what joins the world before it cannot use its room up. An entry goes when
    // its part has taken all of it or is gone.
    struct KeptRoom {
        Ref<GameObject> root;
        std::vector<std::unique_ptr<ColliderState>> colliders;
        std::vector<decltype(colliderIndex)::node_type> indexNodes;
        std::vector<std::unique_ptr<BodyState>> bodies;
        std::vector<decltype(bodyIndex)::node_type> bodyNodes;
        std::vector<decltype(tracked)::node_type> trackedNodes;
        bool Empty() const {
            return colliders.empty() && indexNodes.empty() && bodies.empty() && bodyNodes.empty() &&
                   trackedNodes.empty();
        }
    };
    std::vector<KeptRoom> keptRoom;
    // The room kept for the part `go` belongs to; null with none.
    KeptRoom* KeptFor(const GameObject& go);
    void DropIfUsed(KeptRoom* kept);
    // A collider state for `c` from `from`, one whose kept shape is of c's kind first; null when
    // `from` is empty.
    static std::unique_ptr<ColliderState> TakeCollider(std::vector<std::unique_ptr<ColliderState>>& from,
                                                       const Collider& c);
    void KeepRoomFor(const GameObject& root);
    // Shapes replaced during a sync, kept until their bodies' compounds are rebuilt.
    std::vector<std::shared_ptr<btCollisionShape>> retired;
    // One triangle tree per mesh; shapes by mesh and scale wrap
    // it, so a tube template's copies at any scale share one tree.
    struct MeshTree {
        std::shared_ptr<const Mesh> mesh;
        btTriangleIndexVertexArray arrays;
        std::unique_ptr<btBvhTriangleMeshShape> shape;
        // Each triangle's neighbours across its edges, for the contact correction (see
        // WorldContacts.cpp); the shape's user pointer leads to it, and it is filled when the
        // mesh is first touched.
        std::unique_ptr<btTriangleInfoMap> edges;
    };
    std::map<const Mesh*, std::weak_ptr<MeshTree>> meshTrees;
    std::map<std::tuple<const Mesh*, float, float, float>, std::weak_ptr<btCollisionShape>> meshShapes;
    std::shared_ptr<btCollisionShape> MeshShape(const std::shared_ptr<const Mesh>& mesh, Vec3 scale);

    // Touching pairs after the last step, sorted; contacts of the collision pairs.
    static constexpr std::size_t kTouchesPerBody = 16;
    static constexpr std::size_t kPointsPerPair = 4;  // a manifold's most points
    std::size_t stepRoom = 0;                         // the pairs the step's lists have room for
    void ReserveStepLists(std::size_t manifolds);
    std::vector<PairRecord> triggerPairs, collisionPairs;
    std::vector<ContactRecord> contacts;
    // Scratch of the step being collected.
    std::vector<PairRecord> newTriggers, newCollisions;
    std::vector<ContactRecord> newContacts;
    struct RawContact {
        ColliderState* a;
        ColliderState* b;
        ContactRecord contact;
        float impulse;
        bool trigger;
        std::uint32_t order;  // as Bullet reported it, to keep it among equal pairs
    };
    std::vector<RawContact> raw;
    std::vector<TouchSource*> touchSources;
    bool findingTouches = false;  // inside the sources' FindTouches
    void ReportTouch(ColliderState* a, ColliderState* b);
    bool Touching(const ColliderState& a, const ColliderState& b) const;
    std::vector<Ref<Component>> receivers;  // a dispatch's callback targets, reused
    Collision collision;                    // the record handed to collision callbacks, reused
    struct Event {
        enum class Type { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
        Type type;
        PairRecord pair;
    };
    std::vector<Event> events, eventScratch;
};

// Bullet's contact-added hook: contacts on a mesh near an edge between two triangles that
// continue each other take the triangle's own normal (WorldContacts.cpp).
bool AdjustMeshEdgeContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                           const btCollisionObjectWrapper* w1, int part1, int index1);

// Pairs that need narrow-phase work: anything with a trigger (for overlaps) or a dynamic body.
bool NeedsContacts(const Proxy& a, const Proxy& b);

// Builds a triangle mesh's tree (the shape itself or the mesh a scaled shape wraps) if it has
// none yet; anything else is left alone. Trees are built when something first comes near the
// mesh or a ray first crosses its bounds (see MeshShape).
void EnsureMeshTree(const btCollisionShape& shape);

// The box round a mesh's triangles, to the bit the one Bullet finds for a new triangle shape, in
// one walk over them instead of Bullet's six (one per axis and way). False for a mesh with no
// triangles, whose box Bullet is left to find.
bool TriangleBox(const Mesh& mesh, btVector3& lo, btVector3& hi);

}  // namespace engine::physics_detail
