// Bullet to callbacks: the touching pairs of a step, compared with the previous step's, become
// trigger and collision enter / stay / exit calls on both sides.
#include <algorithm>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace engine::physics_detail {

namespace {

// Solid shapes closer than this count as touching (Bullet keeps points a little apart).
constexpr float kContactSlop = 0.01f;

Vec3 VelocityOf(const ColliderState& s) {
    const BodyState* b = s.body;
    if (!b || !b->body) return {0, 0, 0};
    // Dynamic: the velocity going into the step, before the solver separated the pair.
    return b->kinematic ? ToVec(b->body->getLinearVelocity()) : b->preStepVelocity;
}

}  // namespace

namespace {

// The mesh's neighbour table, built the first time the mesh is touched (about 2 us a triangle:
// building it with every tree made a 2 km track's first frame 29 ms longer).
bool PrepareEdges(const btCollisionShape& meshShape) {
    const btCollisionShape* shape = &meshShape;
    if (shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE)
        shape = static_cast<const btScaledBvhTriangleMeshShape*>(shape)->getChildShape();
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    auto* tree = const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(shape));
    if (tree->getTriangleInfoMap()) return true;
    auto* edges = static_cast<btTriangleInfoMap*>(tree->getUserPointer());
    if (!edges) return false;
    btGenerateInternalEdgeInfo(tree, edges);
    return true;
}

bool IsMeshTriangle(const btCollisionObjectWrapper* w) {
    return w->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
           (w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

// Swaps the point's two sides (the normal is B's, so it turns round too).
void TurnRound(btManifoldPoint& cp) {
    std::swap(cp.m_localPointA, cp.m_localPointB);
    std::swap(cp.m_positionWorldOnA, cp.m_positionWorldOnB);
    cp.m_normalWorldOnB = -cp.m_normalWorldOnB;
}

}  // namespace

// After the utility gave the point the triangle's normal, its separation is still the one
// measured towards the edge; measure it again along the new normal, from the other shape's
// deepest point that way to the triangle's plane, so the solver sees the real gap.
void Remeasure(btManifoldPoint& cp, const btCollisionObjectWrapper* mesh,
               const btCollisionObjectWrapper* other, const btVector3& onPlane) {
    if (!other->getCollisionShape()->isConvex()) return;
    const auto* convex = static_cast<const btConvexShape*>(other->getCollisionShape());
    const btTransform& t = other->getWorldTransform();
    const btVector3 n = cp.m_normalWorldOnB;
    const btVector3 deepest = t * convex->localGetSupportingVertex(t.getBasis().transpose() * -n);
    const btScalar d = (deepest - onPlane).dot(n);
    cp.m_distance1 = d;
    cp.m_positionWorldOnA = deepest;
    cp.m_positionWorldOnB = deepest - n * d;
    cp.m_localPointA = t.invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = mesh->getWorldTransform().invXform(cp.m_positionWorldOnB);
}

// Bullet tests each triangle of a mesh on its own, so a ball rolling across the seam between two
// triangles that continue each other meets the seam's edge and gets the edge's normal: a kick
// off the wall at every ring of a tube. Bullet's edge utility knows each triangle's neighbours
// (built with the tree) and gives such contacts the triangle's normal; the gap is then measured
// again along it (without that the solver still saw the gap to the edge: a ball rolling 140 m down
// a tube lost the wall 20 times, with or without the new normal). It reads the mesh as
// side B of the point; the mesh is side A when it was registered before the other collider,
// so the point is turned round for it and back. Triangles face the way their vertex normals
// point (a tube's face its axis), which is the side the utility keeps.
bool AdjustMeshEdgeContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                           const btCollisionObjectWrapper* w1, int part1, int index1) {
    const bool meshIsB = IsMeshTriangle(w1);
    if (!meshIsB && !IsMeshTriangle(w0)) return false;
    const btCollisionObjectWrapper* mesh = meshIsB ? w1 : w0;
    // A trigger's overlap has no normal to get wrong.
    const btCollisionObject* other = (meshIsB ? w0 : w1)->getCollisionObject();
    if (other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    if (!PrepareEdges(*mesh->getCollisionObject()->getCollisionShape())) return false;
    if (!meshIsB) TurnRound(cp);
    const btCollisionObjectWrapper* otherWrap = meshIsB ? w0 : w1;
    const btVector3 normal = cp.m_normalWorldOnB;
    const btVector3 onPlane = cp.m_positionWorldOnB;
    btAdjustInternalEdgeContacts(cp, mesh, otherWrap, meshIsB ? part1 : part0, meshIsB ? index1 : index0);
    if (cp.m_normalWorldOnB != normal) Remeasure(cp, mesh, otherWrap, onPlane);
    if (!meshIsB) TurnRound(cp);
    return false;  // the point's friction and restitution are left as they are
}

ColliderState* WorldImpl::Resolve(const btCollisionObject* obj, int index) const {
    auto* p = static_cast<Proxy*>(obj->getUserPointer());
    if (!p) return nullptr;
    if (p->kind == Proxy::Kind::Collider) return static_cast<ColliderState*>(p);
    // For a compound Bullet reports the child's index.
    auto* b = static_cast<BodyState*>(p);
    if (index < 0 || static_cast<std::size_t>(index) >= b->solids.size()) return nullptr;
    return b->solids[static_cast<std::size_t>(index)];
}

void WorldImpl::ReportTouch(ColliderState* a, ColliderState* b) {
    if (!a || !b || a == b || a->dead || b->dead || !a->built || !b->built) return;
    if (!a->trigger && !b->trigger) return;
    if (!a->body && !b->body) return;  // two static colliders never report
    if (a->body && a->body == b->body) return;
    if (a->id > b->id) std::swap(a, b);
    raw.push_back({a, b, ContactRecord{}, 0, true, static_cast<std::uint32_t>(raw.size())});
}

namespace {

// Bullet's sphere-box test (btSphereBoxCollisionAlgorithm): the sphere's centre in the box's
// frame, clamped to the box inside its margin; touching when the gap to it is within the radius
// and the margin.
bool SphereTouchesBox(const btCollisionObject& sphereObj, const btCollisionObject& boxObj) {
    const auto& sphere = static_cast<const btSphereShape&>(*sphereObj.getCollisionShape());
    const auto& box = static_cast<const btBoxShape&>(*boxObj.getCollisionShape());
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    const btVector3 rel = boxObj.getWorldTransform().invXform(sphereObj.getWorldTransform().getOrigin());
    btVector3 closest = rel;
    for (int axis = 0; axis < 3; ++axis) {
        closest[axis] = std::min(closest[axis], half[axis]);
        closest[axis] = std::max(closest[axis], -half[axis]);
    }
    const btScalar dist2 = (rel - closest).length2();
    if (dist2 <= SIMD_EPSILON) return true;  // the centre is inside
    return btSqrt(dist2) - (sphere.getRadius() + box.getMargin()) <= 0;
}

bool SpheresTouch(const btCollisionObject& a, const btCollisionObject& b) {
    const auto& ra = static_cast<const btSphereShape&>(*a.getCollisionShape());
    const auto& rb = static_cast<const btSphereShape&>(*b.getCollisionShape());
    const btScalar len = (a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin()).length();
    return len - (ra.getRadius() + rb.getRadius()) <= 0;
}

// Bullet's box-box test (btBoxBoxDetector) separates two boxes, each grown by its margin, on one
// of the fifteen axes (three face normals of each, nine edge cross products); otherwise they
// touch.
bool BoxesTouch(const btCollisionObject& aObj, const btCollisionObject& bObj) {
    const btVector3 ha = static_cast<const btBoxShape&>(*aObj.getCollisionShape()).getHalfExtentsWithMargin();
    const btVector3 hb = static_cast<const btBoxShape&>(*bObj.getCollisionShape()).getHalfExtentsWithMargin();
    const btMatrix3x3& ra = aObj.getWorldTransform().getBasis();
    const btMatrix3x3& rb = bObj.getWorldTransform().getBasis();
    // b's axes in a's frame, and b's centre.
    const btMatrix3x3 r = ra.transposeTimes(rb);
    const btVector3 t = ra.transpose() * (bObj.getWorldTransform().getOrigin() - aObj.getWorldTransform().getOrigin());
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absR[i][j] = btFabs(r[i][j]) + btScalar(1e-5);
    for (int i = 0; i < 3; ++i)
        if (btFabs(t[i]) > ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        const btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (btFabs(tj) > ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar reachA = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const btScalar reachB = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reachA + reachB) return false;
        }
    }
    return true;
}

}  // namespace

bool WorldImpl::Touching(const ColliderState& a, const ColliderState& b) const {
    if (!a.object || !b.object || a.dead || b.dead) return false;
    // Balls round both first: most pairs asked about are a few metres apart. The tests below
    // reach at most a hair past the balls (a box's margin is folded back in), hence the slack.
    if (a.bound >= 0 && b.bound >= 0) {
        const btVector3 d = a.object->getWorldTransform().getOrigin() - b.object->getWorldTransform().getOrigin();
        const btScalar reach = a.bound + b.bound + btScalar(0.01);
        if (d.length2() > reach * reach) return false;
    }
    const int ta = a.object->getCollisionShape()->getShapeType();
    const int tb = b.object->getCollisionShape()->getShapeType();
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) return SphereTouchesBox(*a.object, *b.object);
    if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) return SphereTouchesBox(*b.object, *a.object);
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) return SpheresTouch(*a.object, *b.object);
    if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) return BoxesTouch(*a.object, *b.object);
    return false;
}

void WorldImpl::ReserveStepLists(std::size_t manifolds) {
    // Every body may touch kTouchesPerBody colliders at once (a racer: the tube under it, the
    // volumes and pickups it passes, its neighbours in the pool), and no step has more pairs
    // than Bullet has manifolds. The room is taken when bodies join (a race's racers at its
    // build), with as much again to spare, so a late peak (the racers bunched in the pool) does
    // not grow a list mid-race.
    const std::size_t pairs = std::max(kTouchesPerBody * bodies.size(), manifolds);
    if (pairs <= stepRoom) return;
    stepRoom = 2 * pairs;
    const std::size_t points = stepRoom * kPointsPerPair;
    for (auto* list : {&triggerPairs, &collisionPairs, &newTriggers, &newCollisions}) list->reserve(stepRoom);
    contacts.reserve(points);
    newContacts.reserve(points);
    raw.reserve(points);
    events.reserve(2 * stepRoom);  // the enters of this step and the exits of the last one
    eventScratch.reserve(2 * stepRoom);
}

void WorldImpl::CollectPairs(PhysicsWorld& owner) {
    raw.clear();
    const int manifolds = dispatcher.getNumManifolds();
    ReserveStepLists(static_cast<std::size_t>(manifolds));
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const auto* p0 = static_cast<const Proxy*>(m->getBody0()->getUserPointer());
        const auto* p1 = static_cast<const Proxy*>(m->getBody1()->getUserPointer());
        // A pair the near callback now skips may still hold last touch's points.
        if (!p0 || !p1 || !NeedsContacts(*p0, *p1)) continue;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderState* a = Resolve(m->getBody0(), pt.m_index0);
            ColliderState* b = Resolve(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b || a->dead || b->dead || !LayersCollide(a->layer, b->layer)) continue;
            const bool trigger = a->trigger || b->trigger;
            const float distance = static_cast<float>(pt.getDistance());
            if (trigger ? distance > 0 : distance > kContactSlop) continue;
            ContactRecord c{ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5)),
                            ToVec(pt.m_normalWorldOnB), distance};
            // The manifold normal points from body 1 towards body 0; records keep it towards a.
            if (a->id > b->id) {
                std::swap(a, b);
                c.normal = -c.normal;
            }
            raw.push_back({a, b, c, static_cast<float>(pt.getAppliedImpulse()), trigger,
                           static_cast<std::uint32_t>(raw.size())});
        }
    }
    // The touches the game finds itself join Bullet's before the pairs are formed, so a pair
    // found both ways is one record and the order of the events does not depend on the finder.
    if (!touchSources.empty()) {
        findingTouches = true;
        for (std::size_t i = 0; i < touchSources.size(); ++i) touchSources[i]->FindTouches(owner);
        findingTouches = false;
    }
    // Sorted in place (a stable sort would ask the heap for scratch every step).
    std::sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) {
        if (x.a->id != y.a->id) return x.a->id < y.a->id;
        if (x.b->id != y.b->id) return x.b->id < y.b->id;
        return x.order < y.order;
    });

    // One record per collider pair, however many manifolds or points reported it.
    newTriggers.clear();
    newCollisions.clear();
    newContacts.clear();
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t j = i;
        PairRecord rec;
        rec.a = raw[i].a;
        rec.b = raw[i].b;
        rec.velocityA = VelocityOf(*rec.a);
        rec.velocityB = VelocityOf(*rec.b);
        rec.first = static_cast<std::uint32_t>(newContacts.size());
        for (; j < raw.size() && raw[j].a == rec.a && raw[j].b == rec.b; ++j) {
            if (raw[i].trigger) continue;
            newContacts.push_back(raw[j].contact);
            rec.impulse += raw[j].contact.normal * raw[j].impulse;
        }
        rec.count = static_cast<std::uint32_t>(newContacts.size()) - rec.first;
        (raw[i].trigger ? newTriggers : newCollisions).push_back(rec);
        i = j;
    }

    // Compare with the previous step, both lists sorted by pair.
    events.clear();
    using Type = Event::Type;
    auto diff = [this](const std::vector<PairRecord>& before, const std::vector<PairRecord>& now, Type enter,
                       Type exit, bool stays) {
        std::size_t i = 0, j = 0;
        while (i < before.size() || j < now.size()) {
            if (j == now.size() || (i < before.size() && before[i] < now[j])) {
                events.push_back({exit, before[i++]});
            } else if (i == before.size() || now[j] < before[i]) {
                events.push_back({enter, now[j++]});
            } else {
                if (stays) events.push_back({Type::CollisionStay, now[j]});
                ++i;
                ++j;
            }
        }
    };
    // Stable partition of events[from..] through a kept buffer (std::stable_partition would
    // ask the heap for one every step).
    auto partition = [this](std::size_t from, auto first) {
        eventScratch.clear();
        std::size_t w = from;
        for (std::size_t i = from; i < events.size(); ++i)
            if (first(events[i]))
                events[w++] = events[i];
            else
                eventScratch.push_back(events[i]);
        std::copy(eventScratch.begin(), eventScratch.end(), events.begin() + static_cast<std::ptrdiff_t>(w));
    };
    diff(triggerPairs, newTriggers, Type::TriggerEnter, Type::TriggerExit, false);
    // Enters before exits within each kind, as the header promises.
    partition(0, [](const Event& e) { return e.type == Type::TriggerEnter; });
    const std::size_t triggerCount = events.size();
    diff(collisionPairs, newCollisions, Type::CollisionEnter, Type::CollisionExit, true);
    partition(triggerCount, [](const Event& e) { return e.type == Type::CollisionEnter; });
    partition(triggerCount, [](const Event& e) { return e.type != Type::CollisionExit; });

    triggerPairs.swap(newTriggers);
    collisionPairs.swap(newCollisions);
    contacts.swap(newContacts);
}

namespace {

bool Gone(const ColliderState& s) {
    return s.dead || !s.ref;
}

}  // namespace

void WorldImpl::Dispatch() {
    using Type = Event::Type;
    // The events hold contact ranges into `contacts`, which nothing changes until the next step.
    for (const Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            ColliderState* self = side == 0 ? e.pair.a : e.pair.b;
            ColliderState* other = side == 0 ? e.pair.b : e.pair.a;
            if (Gone(*self) || Gone(*other)) break;
            Collider* mine = self->ref.Get();
            Collider* theirs = other->ref.Get();

            // One record reused for every call: its contact list keeps its storage.
            collision.collider = nullptr;
            collision.rigidbody = nullptr;
            collision.gameObject = nullptr;
            collision.relativeVelocity = collision.impulse = Vec3{0, 0, 0};
            collision.contacts.clear();
            const bool isCollision = e.type != Type::TriggerEnter && e.type != Type::TriggerExit;
            if (isCollision) {
                collision.collider = theirs;
                if (other->body) collision.rigidbody = other->body->ref;
                collision.gameObject = &theirs->GetGameObject();
                const float sign = side == 0 ? 1.0f : -1.0f;
                collision.relativeVelocity =
                    (side == 0 ? 1.0f : -1.0f) * (e.pair.velocityB - e.pair.velocityA);
                if (e.type != Type::CollisionExit) {
                    collision.impulse = e.pair.impulse * sign;
                    for (std::uint32_t k = 0; k < e.pair.count; ++k) {
                        const ContactRecord& c = contacts[e.pair.first + k];
                        collision.contacts.push_back({c.point, c.normal * sign, c.separation, mine, theirs});
                    }
                }
            }

            // The collider's object, then its body's object when that is another one.
            GameObject* objects[2] = {&mine->GetGameObject(), nullptr};
            if (self->body)
                if (Rigidbody* rb = self->body->ref.Get(); rb && &rb->GetGameObject() != objects[0])
                    objects[1] = &rb->GetGameObject();
            for (GameObject* go : objects) {
                if (!go) continue;
                receivers.clear();
                for (const auto& comp : go->Components()) receivers.emplace_back(comp.get());
                for (const Ref<Component>& ref : receivers) {
                    // A callback may have destroyed or disabled either side, or this receiver.
                    if (Gone(*self) || Gone(*other)) break;
                    Component* receiver = ref.Get();
                    if (!receiver) continue;
                    switch (e.type) {
                        case Type::TriggerEnter:
                            receiver->OnTriggerEnter(*theirs);
                            break;
                        case Type::TriggerExit:
                            receiver->OnTriggerExit(*theirs);
                            break;
                        case Type::CollisionEnter:
                            receiver->OnCollisionEnter(collision);
                            break;
                        case Type::CollisionStay:
                            receiver->OnCollisionStay(collision);
                            break;
                        case Type::CollisionExit:
                            receiver->OnCollisionExit(collision);
                            break;
                    }
                }
            }
        }
    }
}

}  // namespace engine::physics_detail
