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
    if (a && b && NeedsContacts(*a, *b)) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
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
    return m_World.LayersCollide(a->layer, b->layer);
}

// ---- PoseWatch -------------------------------------------------------------------------------

PoseWatch::Change PoseWatch::Compare(const Transform& from, const Transform* stop) const {
    if (!m_Captured) return Change::Reparented;
    if (m_TooDeep) return Change::Moved;
    std::size_t i = 0;
    Change change = Change::None;
    for (const Transform* t = &from; t && t != stop; t = t->Parent(), ++i) {
        if (i >= m_Count) return Change::Reparented;
        const Entry& e = m_Chain[i];
        if (e.transform != t || e.parent != t->Parent()) return Change::Reparented;
        if (e.position != t->LocalPosition() || e.rotation != t->LocalRotation() || e.scale != t->LocalScale())
            change = Change::Moved;
    }
    return i != m_Count ? Change::Reparented : change;
}

void PoseWatch::Capture(const Transform& from, const Transform* stop) {
    m_Count = 0;
    m_TooDeep = false;
    for (const Transform* t = &from; t && t != stop; t = t->Parent()) {
        if (m_Count == kDepth) {
            m_TooDeep = true;
            break;
        }
        m_Chain[m_Count++] = {t, t->Parent(), t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    }
    m_Captured = true;
}

// ---- WorldImpl: lifetime and registration ----------------------------------------------------

WorldImpl::WorldImpl(Engine& e) : engine(e) {
    layerMatrix.fill(0xFFFFFFFFu);
    world.setGravity(ToBt(gravity));
    // Static objects are asleep and moved only by Sync, which refreshes their bounds itself.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
}

WorldImpl::~WorldImpl() {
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
    auto it = colliderIndex.find(&c);
    return it != colliderIndex.end() ? it->second : nullptr;
}

BodyState* WorldImpl::Find(const Rigidbody& r) const {
    auto it = bodyIndex.find(&r);
    return it != bodyIndex.end() ? it->second : nullptr;
}

void WorldImpl::AddCollider(Collider& c) {
    if (Find(c) || !c.IsAlive()) return;
    auto s = std::make_unique<ColliderState>();
    s->id = nextId++;
    s->collider = &c;
    s->ref = &c;
    s->transform = &c.GetTransform();
    s->body = FindAttachedBody(c);
    colliderIndex[&c] = s.get();
    colliders.push_back(std::move(s));
}

void WorldImpl::AddBody(Rigidbody& r) {
    if (Find(r) || !r.IsAlive()) return;
    auto b = std::make_unique<BodyState>();
    b->id = nextId++;
    b->rigidbody = &r;
    b->ref = &r;
    b->transform = &r.GetTransform();
    bodyIndex[&r] = b.get();
    bodies.push_back(std::move(b));
    attachDirty = true;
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
        if (s.solidOfBody) b->structureDirty = true;
    }
    s.dead = true;
    colliderIndex.erase(s.collider);
    auto it = std::find_if(colliders.begin(), colliders.end(), [&](const auto& p) { return p.get() == &s; });
    if (it != colliders.end()) {
        deadColliders.push_back(std::move(*it));
        colliders.erase(it);
    }
    if (!busy) FreeDead();
}

void WorldImpl::RemoveBody(BodyState& b) {
    RemoveBodyFromWorld(b);
    // Its colliders stay and become static (or find another body) at the next sync.
    for (auto& c : colliders)
        if (c->body == &b) {
            c->body = nullptr;
            c->built = false;
        }
    b.solids.clear();
    b.triggers.clear();
    b.dead = true;
    bodyIndex.erase(b.rigidbody);
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& p) { return p.get() == &b; });
    if (it != bodies.end()) {
        deadBodies.push_back(std::move(*it));
        bodies.erase(it);
    }
    attachDirty = true;
    if (!busy) FreeDead();
}

void WorldImpl::FreeDead() {
    if (busy || (deadColliders.empty() && deadBodies.empty())) return;
    // A compound may still list a dead collider's shape: rebuild (or drop) it before the free.
    for (auto& b : bodies) {
        if (!b->structureDirty) continue;
        if (b->ref)
            RebuildBody(*b);
        else
            RemoveBodyFromWorld(*b);
    }
    deadColliders.clear();
    deadBodies.clear();
}

}  // namespace physics_detail

// ---- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : m_Impl(std::make_unique<WorldImpl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    WorldImpl& w = *m_Impl;
    if (!(dt > 0)) return;
    w.Sync(true, dt);
    ++w.busy;
    w.world.stepSimulation(dt, 0);
    for (auto& b : w.bodies) w.PullDynamics(*b);
    w.CollectPairs();
    w.Dispatch();
    --w.busy;
    w.FreeDead();
}

void PhysicsWorld::OnComponentDestroyed(Component& c) {
    // Normally OnDisable has already unregistered it; this covers a component whose hooks
    // never ran to the end.
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        if (ColliderState* s = m_Impl->Find(*col)) m_Impl->RemoveCollider(*s);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
        if (BodyState* b = m_Impl->Find(*rb)) m_Impl->RemoveBody(*b);
    }
}

Vec3 PhysicsWorld::Gravity() const { return m_Impl->gravity; }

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

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (!LayerInRange(layerA) || !LayerInRange(layerB)) return false;
    return !m_Impl->LayersCollide(layerA, layerB);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) {
    auto hits = m_Impl->Ray(origin, direction, maxDistance, layerMask, hitTriggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) {
    return m_Impl->Ray(origin, direction, maxDistance, layerMask, hitTriggers, true);
}

void PhysicsWorld::SyncTransforms() { m_Impl->Sync(false, 0); }

void PhysicsWorld::AddCollider(Collider& collider) { m_Impl->AddCollider(collider); }

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (ColliderState* s = m_Impl->Find(collider)) m_Impl->RemoveCollider(*s);
}

void PhysicsWorld::AddBody(Rigidbody& body) { m_Impl->AddBody(body); }

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (BodyState* b = m_Impl->Find(body)) m_Impl->RemoveBody(*b);
}

std::size_t PhysicsWorld::ColliderCount() const { return m_Impl->colliders.size(); }

std::size_t PhysicsWorld::BodyCount() const { return m_Impl->bodies.size(); }

}  // namespace engine
