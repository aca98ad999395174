// PhysicsWorld: the public calls, registration of components and the order of a fixed step.
// Scene-to-Bullet sync lives in WorldSync.cpp, contact callbacks in WorldContacts.cpp and ray
// casts in WorldQueries.cpp.
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

namespace {

// Puts key -> value into an index in a node taken from room when it holds one, so a registration
// made in kept or spare room asks nothing of the heap.
template <class Index>
void InsertInRoom(Index& index, std::vector<typename Index::node_type>& room, typename Index::key_type key,
                  typename Index::mapped_type value) {
    if (room.empty()) {
        index[key] = value;
        return;
    }
    auto node = std::move(room.back());
    room.pop_back();
    node.key() = key;
    node.mapped() = value;
    index.insert(std::move(node));
}

const Proxy* ProxyOf(const btBroadphaseProxy* p) {
    const auto* obj = static_cast<const btCollisionObject*>(p->m_clientObject);
    return obj ? static_cast<const Proxy*>(obj->getUserPointer()) : nullptr;
}

const BodyState* BodyOf(const Proxy& p) {
    if (p.kind == Proxy::Kind::Body) return static_cast<const BodyState*>(&p);
    return static_cast<const ColliderState&>(p).body;
}

// Bullet runs narrow phase for every broad-phase pair; pairs that can neither move anything nor
// report anything (a kinematic body touching a static wall) are skipped here to save the work.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const Proxy* a = ProxyOf(pair.m_pProxy0);
    const Proxy* b = ProxyOf(pair.m_pProxy1);
    if (!a || !b || !NeedsContacts(*a, *b)) return;
    // A wall mesh gets its triangle tree when something first comes near it.
    for (const btBroadphaseProxy* p : {pair.m_pProxy0, pair.m_pProxy1})
        EnsureMeshTree(*static_cast<const btCollisionObject*>(p->m_clientObject)->getCollisionShape());
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

bool NeedsContacts(const Proxy& a, const Proxy& b) {
    auto trigger = [](const Proxy& p) {
        return p.kind == Proxy::Kind::Collider && static_cast<const ColliderState&>(p).trigger;
    };
    auto dynamic = [](const Proxy& p) {
        return p.kind == Proxy::Kind::Body && !static_cast<const BodyState&>(p).kinematic;
    };
    return trigger(a) || trigger(b) || dynamic(a) || dynamic(b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Proxy* a = ProxyOf(p0);
    const Proxy* b = ProxyOf(p1);
    if (!a || !b || a->dead || b->dead) return false;
    const BodyState* ba = BodyOf(*a);
    const BodyState* bb = BodyOf(*b);
    if (!ba && !bb) return false;  // two static colliders never report
    if (ba == bb) return false;    // parts of one body
    auto empty = [](const Proxy& p) {
        return p.kind == Proxy::Kind::Body && static_cast<const BodyState&>(p).solids.empty();
    };
    if (empty(*a) || empty(*b)) return false;
    // A pair that can neither move anything nor report anything (a kinematic racer against the
    // static tube) is never made, so the pair cache only holds pairs the step works on.
    if (!NeedsContacts(*a, *b)) return false;
    return m_World.LayersCollide(a->layer, b->layer);
}

// ---- change tracking -------------------------------------------------------------------------

void Tracked::TransformChanged(Transform& t, Change change) {
    world->OnTransformChanged(*this, t, change);
}

void WorldImpl::OnTransformChanged(Tracked& entry, Transform& t, TransformWatcher::Change change) {
    using Change = TransformWatcher::Change;
    if (change == Change::Parent) {
        // Under another parent it may belong to another body; a replaced transform is new.
        attachDirty = true;
        for (ColliderState* s : entry.colliders) s->transform = &t;
        if (entry.body) entry.body->transform = &t;
    }
    for (ColliderState* s : entry.colliders) {
        if (change == Change::Layer) {
            s->layerDirty = true;
        } else {
            // Writing a step's results moves a body's own colliders with it: nothing to redo.
            if (pullingBack && change == Change::Pose && s->body) continue;
            s->posePending = true;
        }
        MarkDirty(*s);
    }
    if (BodyState* b = entry.body) {
        if (change == Change::Layer)
            b->layerDirty = true;
        else if (!(pullingBack && change == Change::Pose))
            b->posePending = true;
        else
            return;
        MarkDirty(*b);
    }
}

Tracked& WorldImpl::Track(GameObject& go) {
    if (auto it = tracked.find(&go); it != tracked.end()) return *it->second;
    KeptRoom* kept = KeptFor(go);
    std::vector<decltype(tracked)::node_type>& spares =
        kept && !kept->trackedNodes.empty() ? kept->trackedNodes : spareTracked;
    if (!spares.empty()) {
        auto node = std::move(spares.back());
        spares.pop_back();  // the kept room's entry goes with the collider's or body's take
        node.key() = &go;
        Tracked& t = *node.mapped();
        t.world = this;
        t.object = &go;
        t.colliders.clear();
        t.body = nullptr;
        tracked.insert(std::move(node));
        go.GetTransform().SetWatcher(&t);
        return t;
    }
    auto& slot = tracked[&go];
    if (!slot) {
        slot = std::make_unique<Tracked>();
        slot->world = this;
        slot->object = &go;
        go.GetTransform().SetWatcher(slot.get());
    }
    return *slot;
}

void WorldImpl::Untrack(Tracked& t) {
    if (!t.colliders.empty() || t.body) return;
    Transform& transform = t.object->GetTransform();
    if (transform.Watcher() == &t) transform.SetWatcher(nullptr);
    auto node = tracked.extract(t.object);
    if (node && spareTracked.size() < kSpareRegistrations) spareTracked.push_back(std::move(node));
}

void WorldImpl::MarkDirty(ColliderState& s) {
    if (s.queued || s.dead) return;
    s.queued = true;
    dirty.push_back(&s);
}

void WorldImpl::MarkDirty(BodyState& b) {
    if (b.queued || b.dead) return;
    b.queued = true;
    dirtyBodies.push_back(&b);
}

void WorldImpl::Doom(Proxy& p) {
    if (p.doomed || p.dead) return;
    p.doomed = true;
    doomed.push_back(&p);
}

void WorldImpl::RemoveDoomed() {
    if (doomed.empty() || removingDoomed) return;
    removingDoomed = true;
    // Index walk: a removal frees nothing while this runs (see FreeDead).
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        Proxy* p = doomed[i];
        if (p->dead) continue;
        if (p->kind == Proxy::Kind::Collider)
            RemoveCollider(*static_cast<ColliderState*>(p));
        else
            RemoveBody(*static_cast<BodyState*>(p));
    }
    doomed.clear();
    removingDoomed = false;
}

// ---- WorldImpl: lifetime and registration ----------------------------------------------------

WorldImpl::WorldImpl(Engine& e) : engine(e) {
    layerMatrix.fill(0xFFFFFFFFu);
    world.setGravity(ToBt(gravity));
    // Static objects are asleep and moved only by Sync, which refreshes their bounds itself.
    world.setForceUpdateAllAabbs(false);
    // Pairs are looked for once per step, not at every bounds update: a query after a move
    // then pays for the move alone.
    broadphase.m_deferedcollide = true;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    // Bullet's hook is global; every world sets the same function.
    gContactAddedCallback = &AdjustMeshEdgeContact;
    // A single ray keeps one hit; the room is there before the first ray of a race finds one.
    rayRecords.reserve(4);
    rayHits.reserve(4);
    // A race's racers with their pickups and sensor volumes, out of the broad phase at once.
    parked.reserve(256);
}

WorldImpl::~WorldImpl() {
    for (auto& [go, t] : tracked)
        if (go->GetTransform().Watcher() == t.get())
            const_cast<GameObject*>(go)->GetTransform().SetWatcher(nullptr);
    for (auto& b : bodies) RemoveBodyFromWorld(*b);
    for (auto& b : deadBodies) RemoveBodyFromWorld(*b);
    for (auto& c : colliders) RemoveOwnObject(*c);
    for (auto& c : deadColliders) RemoveOwnObject(*c);
    bodies.clear();
    deadBodies.clear();
    colliders.clear();
    deadColliders.clear();
}

ColliderState* WorldImpl::Find(const Collider& c) const {
    return c.m_Registration.state;
}

BodyState* WorldImpl::Find(const Rigidbody& r) const {
    auto it = bodyIndex.find(&r);
    return it != bodyIndex.end() ? it->second : nullptr;
}

void WorldImpl::AddCollider(Collider& c) {
    if (Find(c) || !c.IsAlive()) return;
    KeptRoom* kept = KeptFor(c.GetGameObject());
    std::unique_ptr<ColliderState> s = kept ? TakeCollider(kept->colliders, c) : nullptr;
    if (!s) s = TakeCollider(spareColliders, c);
    if (!s) s = std::make_unique<ColliderState>();
    s->id = nextId++;
    s->collider = &c;
    s->ref = &c;
    s->transform = &c.GetTransform();
    s->body = FindAttachedBody(c);
    s->tracked = &Track(c.GetGameObject());
    s->tracked->colliders.push_back(s.get());
    c.m_Registration.state = s.get();
    InsertInRoom(colliderIndex, kept && !kept->indexNodes.empty() ? kept->indexNodes : spareIndexNodes, &c,
                 s.get());
    MarkDirty(*s);
    colliders.push_back(std::move(s));
    DropIfUsed(KeptFor(c.GetGameObject()));
}

void WorldImpl::AddBody(Rigidbody& r) {
    if (Find(r) || !r.IsAlive()) return;
    KeptRoom* kept = KeptFor(r.GetGameObject());
    std::vector<std::unique_ptr<BodyState>>& states = kept && !kept->bodies.empty() ? kept->bodies : spareBodies;
    std::unique_ptr<BodyState> b;
    if (!states.empty()) {
        b = std::move(states.back());
        states.pop_back();
    } else {
        b = std::make_unique<BodyState>();
    }
    b->id = nextId++;
    b->rigidbody = &r;
    b->ref = &r;
    b->transform = &r.GetTransform();
    b->tracked = &Track(r.GetGameObject());
    b->tracked->body = b.get();
    InsertInRoom(bodyIndex, kept && !kept->bodyNodes.empty() ? kept->bodyNodes : spareBodyNodes, &r,
                 b.get());
    MarkDirty(*b);
    bodies.push_back(std::move(b));
    attachDirty = true;
    DropIfUsed(KeptFor(r.GetGameObject()));
}

void WorldImpl::ForgetPairs(const ColliderState& s) {
    auto involves = [&s](const PairRecord& p) { return p.a == &s || p.b == &s; };
    std::erase_if(triggerPairs, involves);
    std::erase_if(collisionPairs, involves);
}

void WorldImpl::RemoveCollider(ColliderState& s) {
    // No exit callbacks for a collider that leaves: its pairs are simply forgotten.
    ForgetPairs(s);
    RemoveOwnObject(s);
    if (BodyState* b = s.body) {
        std::erase(b->solids, &s);
        std::erase(b->triggers, &s);
        if (s.solidOfBody) {
            b->structureDirty = true;
            MarkDirty(*b);
        }
    }
    s.dead = true;
    if (s.queued) std::erase(dirty, &s);
    s.queued = false;
    if (Tracked* t = s.tracked) {
        std::erase(t->colliders, &s);
        s.tracked = nullptr;
        Untrack(*t);
    }
    if (s.collider->m_Registration.state == &s) s.collider->m_Registration.state = nullptr;
    if (auto node = colliderIndex.extract(s.collider); node && spareIndexNodes.size() < kSpareRegistrations)
        spareIndexNodes.push_back(std::move(node));
    auto it = std::find_if(colliders.begin(), colliders.end(), [&](const auto& p) { return p.get() == &s; });
    if (it != colliders.end()) {
        deadColliders.push_back(std::move(*it));
        colliders.erase(it);
    }
    FreeDead();
}

void WorldImpl::RemoveBody(BodyState& b) {
    RemoveBodyFromWorld(b);
    // Its colliders stay and become static (or find another body) at the next sync.
    for (auto& c : colliders)
        if (c->body == &b) {
            c->body = nullptr;
            c->built = false;
            MarkDirty(*c);
        }
    b.solids.clear();
    b.triggers.clear();
    b.dead = true;
    if (b.queued) std::erase(dirtyBodies, &b);
    b.queued = false;
    if (Tracked* t = b.tracked) {
        t->body = nullptr;
        b.tracked = nullptr;
        Untrack(*t);
    }
    if (auto node = bodyIndex.extract(b.rigidbody); node && spareBodyNodes.size() < kSpareRegistrations)
        spareBodyNodes.push_back(std::move(node));
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& p) { return p.get() == &b; });
    if (it != bodies.end()) {
        deadBodies.push_back(std::move(*it));
        bodies.erase(it);
    }
    attachDirty = true;
    FreeDead();
}

// Bullet's broadphase inserts each new object next to the nearest one and, after objects settle
// into its tree of still objects, keeps re-inserting a few per step. A track is a long line of
// pieces and triggers, and both make that tree a chain: 320 still objects ended up 180 to 290
// levels deep, so every ray and every step's pair search walked most of it. When a tree's
// leaves changed it is rebuilt top down if it is much deeper than a balanced one, and the
// re-inserting of still objects is stopped. The rebuild splits down to groups of 8 leaves: Bullet
// joins the leaves of a smaller group by searching every pair for the closest, again and again,
// so its default groups of 128 made the first rebuild of a laid track cost more than the rest of
// the first step, for a tree no shallower.
void WorldImpl::BalanceTrees() {
    constexpr int kBottomUpGroup = 8;
    for (int i = 0; i < 2; ++i) {
        btDbvt& tree = broadphase.m_sets[i];
        const bool settled = i == 1 && broadphase.m_fixedleft > 0;
        if (tree.m_leaves == balancedLeaves[i] && !settled) continue;
        balancedLeaves[i] = tree.m_leaves;
        if (i == 1) broadphase.m_fixedleft = 0;
        if (tree.m_leaves < 16) continue;
        int balanced = 0;
        while ((1 << balanced) < tree.m_leaves) ++balanced;
        if (btDbvt::maxdepth(tree.m_root) > 2 * balanced + 2) tree.optimizeTopDown(kBottomUpGroup);
    }
}

void WorldImpl::FreeDead() {
    if (busy || removingDoomed) return;
    // The doomed list may point at dead states: empty it before they go.
    RemoveDoomed();
    if (deadColliders.empty() && deadBodies.empty()) return;
    // A compound may still list a dead collider's shape: rebuild (or drop) it before the free.
    for (auto& b : bodies) {
        if (!b->structureDirty) continue;
        if (b->ref)
            RebuildBody(*b);
        else
            RemoveBodyFromWorld(*b);
    }
    for (auto& dead : deadColliders) {
        if (spareColliders.size() >= kSpareRegistrations) break;
        // A fresh state, keeping only a primitive shape nobody else holds for the next build to
        // remake in place (see BuildShape); mesh shapes are shared per mesh and go.
        std::shared_ptr<btCollisionShape> shape = std::move(dead->shape);
        const bool primitive = shape && shape.use_count() == 1 &&
                               shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE &&
                               shape->getShapeType() != SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
        *dead = ColliderState();
        if (primitive) dead->shape = std::move(shape);
        spareColliders.push_back(std::move(dead));
    }
    deadColliders.clear();
    for (auto& dead : deadBodies) {
        if (spareBodies.size() >= kSpareRegistrations) break;
        // A fresh state that keeps the room of its lists of parts.
        std::vector<ColliderState*> solids = std::move(dead->solids), triggers = std::move(dead->triggers);
        solids.clear();
        triggers.clear();
        *dead = BodyState();
        dead->solids = std::move(solids);
        dead->triggers = std::move(triggers);
        spareBodies.push_back(std::move(dead));
    }
    deadBodies.clear();
}

namespace {

int ShapeTypeOf(const Collider& c) {
    switch (c.ShapeKind()) {
        case Collider::Shape::Sphere:
            return SPHERE_SHAPE_PROXYTYPE;
        case Collider::Shape::Box:
            return BOX_SHAPE_PROXYTYPE;
        case Collider::Shape::Capsule:
            return CAPSULE_SHAPE_PROXYTYPE;
        default:
            return -1;
    }
}

// A key no registered part has, for nodes made ahead and taken out at once.
const void* const kNoKey = reinterpret_cast<const void*>(std::uintptr_t{1});

}  // namespace

std::unique_ptr<ColliderState> WorldImpl::TakeCollider(std::vector<std::unique_ptr<ColliderState>>& from,
                                                        const Collider& c) {
    if (from.empty()) return nullptr;
    // The latest state whose shape the collider can remake in place, else the latest.
    const int type = ShapeTypeOf(c);
    auto it = from.end();
    for (auto at = from.rbegin(); at != from.rend(); ++at)
        if (type >= 0 && (*at)->shape && (*at)->shape->getShapeType() == type) {
            it = std::next(at).base();
            break;
        }
    if (it == from.end()) it = std::prev(from.end());
    std::unique_ptr<ColliderState> s = std::move(*it);
    from.erase(it);
    return s;
}

WorldImpl::KeptRoom* WorldImpl::KeptFor(const GameObject& go) {
    if (keptRoom.empty()) return nullptr;
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent())
        for (KeptRoom& k : keptRoom)
            if (k.root.Get() == &t->GetGameObject()) return &k;
    return nullptr;
}

void WorldImpl::DropIfUsed(KeptRoom* kept) {
    if (!kept || !kept->Empty()) return;
    // All of it taken: the list keeps no empty entries.
    if (kept != &keptRoom.back()) *kept = std::move(keptRoom.back());
    keptRoom.pop_back();
}

void WorldImpl::KeepRoomFor(const GameObject& root) {
    // The parts gone since the last call no longer need their room.
    std::erase_if(keptRoom, [](const KeptRoom& k) { return !k.root; });
    KeptRoom kept;
    kept.root = Ref<GameObject>(const_cast<GameObject*>(&root));
    // Walks the part, switched off or not, making what each unregistered piece will take: a
    // collider's state comes with a shape of its kind, to be remade at its size.
    auto visit = [&](auto& self, const GameObject& go) -> void {
        bool hasPart = false;
        for (const auto& comp : go.Components()) {
            if (!comp->IsAlive()) continue;
            if (auto* c = dynamic_cast<Collider*>(comp.get())) {
                if (Find(*c)) continue;
                hasPart = true;
                auto s = std::make_unique<ColliderState>();
                switch (ShapeTypeOf(*c)) {
                    case SPHERE_SHAPE_PROXYTYPE:
                        s->shape = std::make_shared<btSphereShape>(1.0f);
                        break;
                    case BOX_SHAPE_PROXYTYPE:
                        s->shape = std::make_shared<btBoxShape>(btVector3(1, 1, 1));
                        break;
                    case CAPSULE_SHAPE_PROXYTYPE:
                        s->shape = std::make_shared<btCapsuleShape>(1.0f, 1.0f);
                        break;
                    default:
                        break;
                }
                kept.colliders.push_back(std::move(s));
                colliderIndex.emplace(static_cast<const Component*>(kNoKey), nullptr);
                kept.indexNodes.push_back(colliderIndex.extract(static_cast<const Component*>(kNoKey)));
            } else if (auto* r = dynamic_cast<Rigidbody*>(comp.get())) {
                if (Find(*r)) continue;
                hasPart = true;
                auto b = std::make_unique<BodyState>();
                b->solids.reserve(4);
                b->triggers.reserve(4);
                kept.bodies.push_back(std::move(b));
                bodyIndex.emplace(static_cast<const Component*>(kNoKey), nullptr);
                kept.bodyNodes.push_back(bodyIndex.extract(static_cast<const Component*>(kNoKey)));
            }
        }
        if (hasPart && !tracked.contains(&go)) {
            auto t = std::make_unique<Tracked>();
            t->colliders.reserve(4);
            tracked.emplace(static_cast<const GameObject*>(kNoKey), std::move(t));
            kept.trackedNodes.push_back(tracked.extract(static_cast<const GameObject*>(kNoKey)));
        }
        for (const Transform* child : go.GetTransform().Children()) self(self, child->GetGameObject());
    };
    visit(visit, root);
    if (kept.Empty()) return;
    // The world's lists have room for every kept part at once, and for as many again as are
    // kept spare for what joins without kept room.
    std::size_t moreColliders = 0, moreBodies = 0;
    for (const KeptRoom& k : keptRoom) {
        moreColliders += k.colliders.size();
        moreBodies += k.bodies.size();
    }
    moreColliders += kept.colliders.size();
    moreBodies += kept.bodies.size();
    colliders.reserve(colliders.size() + moreColliders + kSpareRegistrations);
    bodies.reserve(bodies.size() + moreBodies + kSpareRegistrations);
    keptRoom.push_back(std::move(kept));
}

}  // namespace physics_detail

// ---- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : m_Impl(std::make_unique<WorldImpl>(engine)) {
    // The spares' lists have their whole room from the start: the first removals mid-race
    // must not grow them.
    WorldImpl& w = *m_Impl;
    w.spareColliders.reserve(WorldImpl::kSpareRegistrations);
    w.spareIndexNodes.reserve(WorldImpl::kSpareRegistrations);
    w.spareTracked.reserve(WorldImpl::kSpareRegistrations);
    w.spareBodies.reserve(WorldImpl::kSpareRegistrations);
    w.spareBodyNodes.reserve(WorldImpl::kSpareRegistrations);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    WorldImpl& w = *m_Impl;
    if (!(dt > 0)) return;
    w.Sync(true, dt);
    // Without a body nothing moves and nothing can touch (static colliders never report), and
    // Bullet's step would still walk every static object: a track with no racers costs the sync.
    if (w.bodies.empty() && w.triggerPairs.empty() && w.collisionPairs.empty()) return;
    ++w.busy;
    w.world.stepSimulation(dt, 0);
    w.BalanceTrees();
    w.pullingBack = true;
    for (auto& b : w.bodies) w.PullDynamics(*b);
    w.pullingBack = false;
    w.CollectPairs(*this);
    w.Dispatch();
    --w.busy;
    w.FreeDead();
}

void PhysicsWorld::OnComponentDestroyed(Component& c) {
    // Normally OnDisable has already unregistered it; this covers a component whose hooks
    // never ran to the end.
    if (auto it = m_Impl->colliderIndex.find(&c); it != m_Impl->colliderIndex.end())
        m_Impl->RemoveCollider(*it->second);
    else if (auto jt = m_Impl->bodyIndex.find(&c); jt != m_Impl->bodyIndex.end())
        m_Impl->RemoveBody(*jt->second);
}

void PhysicsWorld::OnDestroyRequested(Component& c) {
    // It reads as gone at once; its OnDisable comes at the end of the frame.
    if (auto it = m_Impl->colliderIndex.find(&c); it != m_Impl->colliderIndex.end())
        m_Impl->Doom(*it->second);
    else if (auto jt = m_Impl->bodyIndex.find(&c); jt != m_Impl->bodyIndex.end())
        m_Impl->Doom(*jt->second);
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
    if (ColliderState* s = m_Impl->Find(collider)) m_Impl->MarkDirty(*s);
}

Vec3 PhysicsWorld::Gravity() const {
    return m_Impl->gravity;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        Log::Warning("Physics gravity is not finite; kept the old one.");
        return;
    }
    m_Impl->gravity = gravity;
    m_Impl->world.setGravity(ToBt(gravity));
}

namespace {

bool LayerInRange(int layer) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error("Physics layer {} is outside 0..31.", layer);
    return false;
}

}  // namespace

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!LayerInRange(layerA) || !LayerInRange(layerB)) return;
    auto& m = m_Impl->layerMatrix;
    const auto a = static_cast<std::size_t>(layerA), b = static_cast<std::size_t>(layerB);
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    m_Impl->proxiesDirty = true;
}

void PhysicsWorld::KeepRoomFor(const GameObject& root) {
    m_Impl->KeepRoomFor(root);
}

void PhysicsWorld::KeepLayerOutOfBroadphase(int layer, bool keep) {
    if (!LayerInRange(layer)) return;
    const std::uint32_t before = m_Impl->keptOutLayers;
    const std::uint32_t bit = 1u << static_cast<unsigned>(layer);
    m_Impl->keptOutLayers = keep ? before | bit : before & ~bit;
    if (m_Impl->keptOutLayers != before) m_Impl->parkingDirty = true;
}

bool PhysicsWorld::LayerKeptOutOfBroadphase(int layer) const {
    return LayerInRange(layer) && ((m_Impl->keptOutLayers >> static_cast<unsigned>(layer)) & 1u);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (!LayerInRange(layerA) || !LayerInRange(layerB)) return false;
    return !m_Impl->LayersCollide(layerA, layerB);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) {
    auto& hits = m_Impl->rayHits;
    m_Impl->Ray(origin, direction, maxDistance, layerMask, hitTriggers, false, hits);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    m_Impl->Ray(origin, direction, maxDistance, layerMask, hitTriggers, true, hits);
    return hits;
}

void PhysicsWorld::AddTouchSource(TouchSource& source) {
    auto& list = m_Impl->touchSources;
    if (std::find(list.begin(), list.end(), &source) == list.end()) list.push_back(&source);
}

void PhysicsWorld::RemoveTouchSource(TouchSource& source) {
    std::erase(m_Impl->touchSources, &source);
}

void PhysicsWorld::ReportTouch(const Collider& a, const Collider& b) {
    if (!m_Impl->findingTouches) return;
    m_Impl->ReportTouch(m_Impl->Find(a), m_Impl->Find(b));
}

bool PhysicsWorld::Touching(const Collider& a, const Collider& b) const {
    const ColliderState* sa = m_Impl->Find(a);
    const ColliderState* sb = m_Impl->Find(b);
    return sa && sb && m_Impl->Touching(*sa, *sb);
}

bool PhysicsWorld::TestedBall(const Collider& c, Vec3& centre, float& radius) const {
    const ColliderState* s = m_Impl->Find(c);
    if (!s || !s->object || s->dead || s->bound < 0) return false;
    centre = ToVec(s->object->getWorldTransform().getOrigin());
    radius = s->bound;
    return true;
}

void PhysicsWorld::SyncTransforms() {
    m_Impl->Sync(false, 0);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    m_Impl->AddCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (ColliderState* s = m_Impl->Find(collider)) m_Impl->RemoveCollider(*s);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    m_Impl->AddBody(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (BodyState* b = m_Impl->Find(body)) m_Impl->RemoveBody(*b);
}

std::size_t PhysicsWorld::ColliderCount() const {
    return m_Impl->colliders.size();
}

std::size_t PhysicsWorld::BodyCount() const {
    return m_Impl->bodies.size();
}

}  // namespace engine
