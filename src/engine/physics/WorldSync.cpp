// Scene to Bullet: registration changes, shapes, layers and poses read from the components and
// Transforms before every step and query; body state pushed before and pulled after a step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace engine::physics_detail {

namespace {

constexpr float kMinSize = 1e-4f;  // Bullet shapes need some extent

// Per-step damping that Bullet applies as v *= (1 - d)^dt, chosen so that the body loses the
// factor 1 / (1 + drag * dt) per step.
btScalar DampingFor(float drag, float dt) {
    if (!(drag > 0)) return 0;
    const double keep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<btScalar>(1.0 - std::pow(keep, 1.0 / dt));
}

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

}  // namespace

int WorldImpl::LayerOf(Proxy& p, const GameObject& go) {
    const int layer = go.Layer();
    if (layer >= 0 && layer < 32) return layer;
    if (!p.layerWarned) {
        Log::Error("Object \"{}\" is on layer {}, outside 0..31; its colliders use layer 0.", go.Name(),
                   layer);
        p.layerWarned = true;
    }
    return 0;
}

BodyState* WorldImpl::FindAttachedBody(const Collider& c) const {
    // The components walked in place (a collider built mid-race, a pickup spawned, asks no list).
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        for (const auto& component : t->GetGameObject().Components())
            if (auto* rb = component->IsAlive() ? ComponentAs<Rigidbody>(component.get()) : nullptr)
                if (BodyState* b = Find(*rb)) {
                    if (c.ShapeKind() != Collider::Shape::Mesh) return b;
                    // Triangle meshes stay static; they follow their Transform whatever the body does.
                    if (!rb->IsKinematic())
                        Log::Warning("Mesh collider on \"{}\" is under a dynamic body; it stays static.",
                                     c.Name());
                    return nullptr;
                }
    return nullptr;
}

// ---- shapes and objects ----------------------------------------------------------------------

namespace {

// A primitive shape made again where it stands: the same memory, and every member as a new
// shape of these measures has it. Used only while nothing else holds the shape.
template <class Shape, class... Args>
Shape* Remake(const std::shared_ptr<btCollisionShape>& kept, Args&&... args) {
    auto* shape = static_cast<Shape*>(kept.get());
    shape->~Shape();
    return new (shape) Shape(std::forward<Args>(args)...);
}

}  // namespace

bool WorldImpl::BuildShape(ColliderState& s, Collider& c, Vec3 scale, std::shared_ptr<btCollisionShape>& kept) {
    // A primitive rebuilt for a new size (a collider scaled by a tween each step) or re-registered
    // keeps the shape it had when the kind matches: its Bullet shape is remade in place rather
    // than asked of the heap again.
    const int keptType = kept ? kept->getShapeType() : -1;
    switch (c.ShapeKind()) {
        case Collider::Shape::Sphere: {
            const float r = static_cast<SphereCollider&>(c).Radius() * std::max({scale.x, scale.y, scale.z});
            if (keptType == SPHERE_SHAPE_PROXYTYPE) {
                Remake<btSphereShape>(kept, std::max(r, kMinSize));
                s.shape = std::move(kept);
            } else {
                s.shape = std::make_unique<btSphereShape>(std::max(r, kMinSize));
            }
            return true;
        }
        case Collider::Shape::Box: {
            const Vec3 half = glm::max(static_cast<BoxCollider&>(c).Size() * scale * 0.5f, Vec3{kMinSize});
            btBoxShape* box = nullptr;
            if (keptType == BOX_SHAPE_PROXYTYPE) {
                box = Remake<btBoxShape>(kept, ToBt(half));
                s.shape = std::move(kept);
            } else {
                auto made = std::make_unique<btBoxShape>(ToBt(half));
                box = made.get();
                s.shape = std::move(made);
            }
            // Bullet keeps its margin inside the box; a thin box needs a thinner margin.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
            return true;
        }
        case Collider::Shape::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            const int axis = cap.Direction();
            const float along = scale[axis];
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(cap.Radius() * across, kMinSize);
            const float straight = std::max(0.0f, cap.Height() * along - 2 * r);
            const bool same = keptType == CAPSULE_SHAPE_PROXYTYPE &&
                              static_cast<const btCapsuleShape&>(*kept).getUpAxis() == axis;
            if (same) {
                if (axis == 0)
                    Remake<btCapsuleShapeX>(kept, r, straight);
                else if (axis == 2)
                    Remake<btCapsuleShapeZ>(kept, r, straight);
                else
                    Remake<btCapsuleShape>(kept, r, straight);
                s.shape = std::move(kept);
            } else if (axis == 0) {
                s.shape = std::make_unique<btCapsuleShapeX>(r, straight);
            } else if (axis == 2) {
                s.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
            } else {
                s.shape = std::make_unique<btCapsuleShape>(r, straight);
            }
            return true;
        }
        case Collider::Shape::Mesh: {
            const auto& mesh = static_cast<MeshCollider&>(c).GetMesh();
            std::string problem = !mesh ? "no mesh" : mesh->IsEmpty() ? "an empty mesh" : mesh->Validate();
            if (!problem.empty()) {
                if (!s.meshWarned)
                    Log::Error("Mesh collider on \"{}\" has {}; it collides with nothing.", c.Name(),
                               problem);
                s.meshWarned = true;
                return false;
            }
            s.meshWarned = false;
            s.shape = MeshShape(mesh, glm::max(scale, Vec3{kMinSize}));
            return true;
        }
    }
    return false;
}

std::shared_ptr<btCollisionShape> WorldImpl::MeshShape(const std::shared_ptr<const Mesh>& mesh, Vec3 scale) {
    const auto key = std::make_tuple(mesh.get(), scale.x, scale.y, scale.z);
    if (auto it = meshShapes.find(key); it != meshShapes.end())
        if (auto shared = it->second.lock()) return shared;
    std::erase_if(meshShapes, [](const auto& entry) { return entry.second.expired(); });
    std::erase_if(meshTrees, [](const auto& entry) { return entry.second.expired(); });

    // One triangle tree per mesh, built once at scale 1; other scales wrap it. The tree reads
    // the mesh's own arrays, so the holder keeps the mesh alive with it.
    std::shared_ptr<MeshTree> tree;
    if (auto it = meshTrees.find(mesh.get()); it != meshTrees.end()) tree = it->second.lock();
    if (!tree) {
        tree = std::make_shared<MeshTree>();
        tree->mesh = mesh;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh->TriangleCount());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = static_cast<int>(mesh->VertexCount());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->positions.data());
        part.m_vertexStride = sizeof(Vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        tree->arrays.addIndexedMesh(part, PHY_INTEGER);
        // Given its box, the shape skips its own six walks over every triangle to find it: most
        // of what a track's tubes cost the first physics step.
        if (btVector3 lo, hi; TriangleBox(*mesh, lo, hi)) tree->arrays.setPremadeAabb(lo, hi);
        // The tree itself waits until something first comes near the mesh (EnsureMeshTree): a
        // track's tubes are laid before the menu is shown, and building every tube's tree then
        // was a third of the start-up; a tube far down the track is not needed until a racer
        // nears it. The tree is the same whenever it is built.
        tree->shape = std::make_unique<btBvhTriangleMeshShape>(&tree->arrays, true, false);
        // Filled at the first contact on the mesh (see AdjustMeshEdgeContact): most meshes of a
        // track are only ever touched by carried racers, which make no contacts.
        tree->edges = std::make_unique<btTriangleInfoMap>();
        tree->shape->setUserPointer(tree->edges.get());
        meshTrees[mesh.get()] = tree;
    }
    std::shared_ptr<btCollisionShape> shape;
    if (scale == Vec3{1, 1, 1}) {
        shape = std::shared_ptr<btCollisionShape>(tree, tree->shape.get());
    } else {
        struct Scaled {
            std::shared_ptr<MeshTree> tree;
            std::unique_ptr<btScaledBvhTriangleMeshShape> shape;
        };
        auto scaled = std::make_shared<Scaled>();
        scaled->tree = tree;
        scaled->shape = std::make_unique<btScaledBvhTriangleMeshShape>(tree->shape.get(), ToBt(scale));
        shape = std::shared_ptr<btCollisionShape>(scaled, scaled->shape.get());
    }
    meshShapes[key] = shape;
    return shape;
}

bool TriangleBox(const Mesh& mesh, btVector3& lo, btVector3& hi) {
    // As Bullet walks them: triangle by triangle, corner by corner, keeping along each axis and
    // way the first corner that goes further than every corner before it (its margin, zero for a
    // new shape, is then added, which turns a -0 greatest coordinate into +0).
    const std::size_t triangles = mesh.TriangleCount();
    if (triangles == 0) return false;
    float most[3], least[3], mostDot[3], leastDot[3];
    for (int i = 0; i < 3; ++i) {
        most[i] = least[i] = 0;
        mostDot[i] = leastDot[i] = -BT_LARGE_FLOAT;
    }
    for (std::size_t t = 0; t < triangles; ++t)
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const Vec3& p = mesh.positions[mesh.indices[3 * t + corner]];
            for (int i = 0; i < 3; ++i) {
                const float v = p[i];
                if (v > mostDot[i]) mostDot[i] = v, most[i] = v;
                if (-v > leastDot[i]) leastDot[i] = -v, least[i] = v;
            }
        }
    constexpr btScalar kNewShapeMargin = 0;
    lo = btVector3(least[0] - kNewShapeMargin, least[1] - kNewShapeMargin, least[2] - kNewShapeMargin);
    hi = btVector3(most[0] + kNewShapeMargin, most[1] + kNewShapeMargin, most[2] + kNewShapeMargin);
    return true;
}

void EnsureMeshTree(const btCollisionShape& shape) {
    const btCollisionShape* mesh = &shape;
    if (mesh->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE)
        mesh = static_cast<const btScaledBvhTriangleMeshShape*>(mesh)->getChildShape();
    if (mesh->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return;
    auto* tree = const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(mesh));
    if (!tree->getOptimizedBvh()) tree->buildOptimizedBvh();
}

btTransform WorldImpl::RelativePose(const ColliderState& s, const Collider& c) const {
    const Transform& t = c.GetTransform();
    const btVector3 offset = ToBt(c.Center() * t.LossyScale());
    const Transform& bodyT = s.body->rigidbody->GetTransform();
    if (&t == &bodyT) return btTransform(btQuaternion::getIdentity(), offset);
    const btTransform colliderWorld = PoseOf(t) * btTransform(btQuaternion::getIdentity(), offset);
    return PoseOf(bodyT).inverse() * colliderWorld;
}

btTransform WorldImpl::OwnPose(const ColliderState& s, const Collider& c) const {
    if (s.body && s.body->body) return s.body->body->getWorldTransform() * s.relative;
    const Transform& t = c.GetTransform();
    const Quat q = t.Rotation();
    return btTransform(ToBt(q), ToBt(t.Position() + Quaternions::Rotate(q, c.Center() * t.LossyScale())));
}

void WorldImpl::BuildOwnObject(ColliderState& s, Collider& c) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setUserPointer(static_cast<Proxy*>(&s));
    int flags = s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Solid meshes have their contacts near inner edges corrected (AdjustMeshEdgeContact).
    if (!s.trigger && c.ShapeKind() == Collider::Shape::Mesh)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    obj->setCollisionFlags(flags);
    // Static objects sleep, so Bullet skips their bounds; Sync refreshes them when they move.
    obj->forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setWorldTransform(OwnPose(s, c));
    world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.object = std::move(obj);
    if (KeptOut(s)) Park(s, true);
}

// A parked object keeps its place in Bullet's list of objects (the order the step visits them
// in), so taking it out and putting it back changes nothing else in the simulation: only its
// proxy goes, as a layer change has always replaced it. Without a proxy it must not be active,
// or Bullet would update bounds it does not have.
void WorldImpl::Park(ColliderState& s, bool out) {
    btCollisionObject& obj = *s.object;
    if (out == s.parked) return;
    if (out) {
        if (btBroadphaseProxy* proxy = obj.getBroadphaseHandle()) broadphase.destroyProxy(proxy, &dispatcher);
        obj.setBroadphaseHandle(nullptr);
        obj.forceActivationState(DISABLE_SIMULATION);
        s.parkedAt = parked.size();
        parked.push_back(&s);
    } else {
        btVector3 lo, hi;
        obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
        obj.setBroadphaseHandle(broadphase.createProxy(lo, hi, obj.getCollisionShape()->getShapeType(), &obj,
                                                       btBroadphaseProxy::DefaultFilter,
                                                       btBroadphaseProxy::AllFilter, &dispatcher));
        obj.forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        parked[s.parkedAt] = parked.back();
        parked[s.parkedAt]->parkedAt = s.parkedAt;
        parked.pop_back();
    }
    s.parked = out;
}

void WorldImpl::RemoveOwnObject(ColliderState& s) {
    if (!s.object) return;
    if (s.parked) {
        parked[s.parkedAt] = parked.back();
        parked[s.parkedAt]->parkedAt = s.parkedAt;
        parked.pop_back();
        s.parked = false;
        world.removeCollisionObject(s.object.get());
    } else if (s.object->getBroadphaseHandle()) {
        world.removeCollisionObject(s.object.get());
    }
    s.object.reset();
}

void WorldImpl::Unbuild(ColliderState& s) {
    RemoveOwnObject(s);
    if (BodyState* b = s.body) {
        if (s.solidOfBody) {
            std::erase(b->solids, &s);
            b->structureDirty = true;
            MarkDirty(*b);
        }
        std::erase(b->triggers, &s);
    }
    // The body's compound may still point at the old shape until it is rebuilt in this sync.
    if (s.shape) retired.push_back(std::move(s.shape));
    s.solidOfBody = false;
    s.childIndex = -1;
    s.built = false;
}

void WorldImpl::Build(ColliderState& s, Collider& c, Vec3 scale) {
    // A primitive shape nothing else holds is kept for the new build (see BuildShape); triangle
    // meshes are shared per mesh and scale and are never remade.
    std::shared_ptr<btCollisionShape> kept;
    if (s.shape && s.shape.use_count() == 1 && s.shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE &&
        s.shape->getShapeType() != SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE)
        kept = std::move(s.shape);
    Unbuild(s);
    s.trigger = c.IsTrigger();
    s.builtVersion = c.ShapeVersion();
    s.builtScale = scale;
    s.layer = LayerOf(s, c.GetGameObject());
    s.built = true;
    const bool shaped = BuildShape(s, c, scale, kept);
    s.bound = -1;
    if (shaped && s.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        s.bound = static_cast<float>(static_cast<const btSphereShape&>(*s.shape).getRadius());
    else if (shaped && s.shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
        s.bound = static_cast<float>(static_cast<const btBoxShape&>(*s.shape).getHalfExtentsWithMargin().length());
    // A kept shape not taken (the kind changed) may still be a child of the body's compound
    // until the compound is rebuilt in this sync.
    if (kept) retired.push_back(std::move(kept));
    if (!shaped) return;
    if (s.body) s.relative = RelativePose(s, c);
    if (s.body && !s.trigger) {
        s.solidOfBody = true;
        s.body->solids.push_back(&s);
        s.body->structureDirty = true;
        MarkDirty(*s.body);
        return;
    }
    if (s.body) s.body->triggers.push_back(&s);
    BuildOwnObject(s, c);
}

// ---- bodies ----------------------------------------------------------------------------------

void WorldImpl::RemoveBodyFromWorld(BodyState& b) {
    if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void WorldImpl::ApplyMass(BodyState& b, const Rigidbody& r) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps marks a massless body static; a kinematic one must stay in the moving set.
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        const float m = r.Mass();
        btVector3 inertia(0, 0, 0);
        if (b.solids.size() == 1 && b.solids[0]->relative.getOrigin().length2() < 1e-12f)
            b.solids[0]->shape->calculateLocalInertia(m, inertia);
        else if (!b.solids.empty())
            b.compound->calculateLocalInertia(m, inertia);
        else
            inertia = btVector3(0.1f, 0.1f, 0.1f) * m;  // a half-metre ball
        body.setMassProps(m, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body.updateInertiaTensor();
    b.builtMass = r.Mass();
}

void WorldImpl::RebuildBody(BodyState& b) {
    Rigidbody* r = b.rigidbody;
    if (!r->IsAlive()) return;
    RemoveBodyFromWorld(b);
    auto compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        b.solids[i]->childIndex = static_cast<int>(i);
        compound->addChildShape(b.solids[i]->relative, b.solids[i]->shape.get());
    }
    btCollisionShape* shape = b.solids.empty() ? static_cast<btCollisionShape*>(&b.empty) : compound.get();
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(static_cast<Proxy*>(&b));
    } else {
        b.body->setCollisionShape(shape);
    }
    b.compound = std::move(compound);
    b.kinematic = r->IsKinematic();
    ApplyMass(b, *r);
    // Gravity is set per body each step (use-gravity switch); no gyroscopic terms, which would
    // turn a body about an axis its constraints freeze.
    b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    const Transform& t = *b.transform;
    const btTransform pose = PoseOf(t);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBt(r->m_Velocity));
    b.body->setAngularVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBt(r->m_AngularVelocity));
    b.layer = LayerOf(b, r->GetGameObject());
    // A kinematic body with no solid part can move nothing and touch nothing (its triggers are
    // objects of their own), so it stays out of Bullet's world: the broad phase neither moves
    // nor walks it. Racers' bodies and sensor roots are such bodies.
    if (!b.kinematic || !b.solids.empty()) {
        world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.inWorld = true;
    }
    b.structureDirty = false;
    b.posed = true;
}

void WorldImpl::SyncBodyPose(BodyState& b, bool forStep) {
    Rigidbody& r = *b.rigidbody;
    btRigidBody& body = *b.body;
    const Transform& t = *b.transform;
    bool moved = false;
    if (b.movedExternally) {
        // A Transform write teleports: no velocity is derived from it.
        const btTransform pose = PoseOf(t);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        moved = true;
    }
    if (forStep && (r.m_MovePosition || r.m_MoveRotation)) {
        btTransform target = body.getWorldTransform();
        if (r.m_MovePosition) target.setOrigin(ToBt(*r.m_MovePosition));
        if (r.m_MoveRotation) target.setRotation(ToBt(*r.m_MoveRotation));
        r.m_MovePosition.reset();
        r.m_MoveRotation.reset();
        // Kinematic: only the target pose is set, and Bullet derives the sweep's velocity from
        // the previous one, so the move pushes what it meets. Dynamic: a teleport.
        body.setWorldTransform(target);
        if (!b.kinematic) body.setInterpolationWorldTransform(target);
        b.hasMove = true;
        b.moveTarget = target;
        moved = true;
    }
    if (moved) {
        if (!b.kinematic) body.updateInertiaTensor();
        if (b.inWorld) world.updateSingleAabb(&body);
        b.posed = true;
    }
}

void WorldImpl::PushDynamics(BodyState& b, float dt) {
    Rigidbody* r = b.rigidbody;
    if (!b.body) return;
    btRigidBody& body = *b.body;
    if (!b.kinematic) {
        if (r->Mass() != b.builtMass) ApplyMass(b, *r);
        const RigidbodyConstraints c = r->Constraints();
        auto keep = [c](RigidbodyConstraints flag) { return HasConstraint(c, flag) ? 0.0f : 1.0f; };
        const Vec3 linear{keep(RigidbodyConstraints::FreezePositionX),
                          keep(RigidbodyConstraints::FreezePositionY),
                          keep(RigidbodyConstraints::FreezePositionZ)};
        const Vec3 angular{keep(RigidbodyConstraints::FreezeRotationX),
                           keep(RigidbodyConstraints::FreezeRotationY),
                           keep(RigidbodyConstraints::FreezeRotationZ)};
        body.setLinearFactor(ToBt(linear));
        body.setAngularFactor(ToBt(angular));
        body.setLinearVelocity(ToBt(r->m_Velocity * linear));
        body.setAngularVelocity(ToBt(
            (r->m_AngularVelocity + r->m_AngularVelocityChange + r->m_AngularAcceleration * dt) * angular));
        // Forces, impulses and torques go to Bullet, which integrates them in the step (and
        // clears them after it); the queues hold them per unit mass.
        const float mass = r->Mass();
        body.applyCentralForce(ToBt(r->m_ForceAcceleration * mass));
        body.applyCentralImpulse(ToBt(r->m_VelocityChange * mass));
        body.applyTorque(ToBt(r->m_Torque));
        body.applyTorqueImpulse(ToBt(r->m_TorqueImpulse));
        // The velocity going into the solver, for contact reports.
        const Vec3 v = (r->m_Velocity + r->m_VelocityChange + r->m_ForceAcceleration * dt) * linear;
        body.setGravity(r->UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
        body.setDamping(DampingFor(r->Drag(), dt), DampingFor(r->AngularDrag(), dt));
        b.preStepVelocity = v;
    }
    // Kinematic bodies ignore forces; either way the queue is spent.
    r->m_ForceAcceleration = r->m_VelocityChange = Vec3{0, 0, 0};
    r->m_Torque = r->m_AngularAcceleration = r->m_TorqueImpulse = r->m_AngularVelocityChange = Vec3{0, 0, 0};
}

void WorldImpl::PullDynamics(BodyState& b) {
    Rigidbody* r = b.rigidbody;
    if (!b.body || (!b.inWorld && !b.kinematic)) return;
    Transform& t = *b.transform;
    if (!b.kinematic) {
        const btTransform& pose = b.body->getWorldTransform();
        t.SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
        r->m_Velocity = ToVec(b.body->getLinearVelocity());
        r->m_AngularVelocity = ToVec(b.body->getAngularVelocity());
    } else if (b.hasMove) {
        t.SetPositionAndRotation(ToVec(b.moveTarget.getOrigin()), ToQuat(b.moveTarget.getRotation()));
    }
    if (!b.kinematic || b.hasMove) {
        b.posed = true;
        MarkDirty(b);
    }
    b.hasMove = false;
}

// ---- colliders -------------------------------------------------------------------------------

void WorldImpl::SyncCollider(ColliderState& s) {
    Collider& c = *s.collider;
    const Transform& t = *s.transform;
    s.poseChanged = s.posePending || !s.built;
    s.posePending = false;
    bool rebuild = !s.built || c.ShapeVersion() != s.builtVersion || c.IsTrigger() != s.trigger;
    Vec3 scale = s.builtScale;
    Vec3 lossy{1.0f};
    if (s.poseChanged || rebuild) {
        lossy = t.LossyScale();
        scale = Abs(lossy);
        if (scale != s.builtScale) rebuild = true;
    }
    if (rebuild) {
        Build(s, c, scale);
        s.layerDirty = false;
    } else if (s.layerDirty) {
        s.layerDirty = false;
        const int layer = LayerOf(s, c.GetGameObject());
        if (layer != s.layer) {
            s.layer = layer;
            if (s.object) {
                if (KeptOut(s) != s.parked)
                    Park(s, !s.parked);
                else if (!s.parked)
                    world.refreshBroadphaseProxy(s.object.get());
            }
        }
    }
    if (!rebuild && s.poseChanged && s.body && s.shape) {
        if (&t == &s.body->rigidbody->GetTransform()) {
            // On the body's own object the collider sits at its centre whatever the body's pose:
            // a carried racer's sphere, placed every step, keeps its place on the body (and the
            // body's compound is left alone) until a scale moves the centre.
            const btVector3 offset = ToBt(c.Center() * lossy);
            const btVector3& kept = s.relative.getOrigin();
            if (std::memcmp(&offset, &kept, sizeof offset) == 0) return;
            s.relative = btTransform(btQuaternion::getIdentity(), offset);
        } else {
            s.relative = RelativePose(s, c);
        }
        if (s.solidOfBody && !s.body->structureDirty && s.childIndex >= 0)
            s.body->compound->updateChildTransform(s.childIndex, s.relative);
    }
}

// ---- the whole sync --------------------------------------------------------------------------

void WorldImpl::Sync(bool forStep, float dt) {
    // Components destroyed this frame read as gone at once (see Doom); their hooks come at the
    // frame's end.
    FreeDead();

    if (attachDirty) {
        for (auto& s : colliders) {
            BodyState* body = FindAttachedBody(*s->collider);
            if (body == s->body) continue;
            Unbuild(*s);
            s->body = body;
            MarkDirty(*s);
        }
        attachDirty = false;
    }

    // Before a step every body is visited (its switches and moves are read, its forces pushed);
    // before a query only those whose pose, layer or parts changed, or whose riding triggers
    // wait to be placed, so a query with nothing moved costs the query alone. A kinematic switch
    // changes nothing a query sees: it is read at the step.
    auto eachBody = [this, forStep](auto&& visit) {
        if (forStep) {
            for (auto& b : bodies) visit(*b);
        } else {
            // Index walk: syncing a collider may queue its body.
            for (std::size_t i = 0; i < dirtyBodies.size(); ++i) visit(*dirtyBodies[i]);
        }
    };
    eachBody([this](BodyState& b) {
        Rigidbody& r = *b.rigidbody;
        b.movedExternally = b.posePending;
        b.posePending = false;
        if (r.IsKinematic() != b.kinematic || !b.body) b.structureDirty = true;
        if (!b.layerDirty) return;
        b.layerDirty = false;
        const int layer = LayerOf(b, r.GetGameObject());
        if (layer != b.layer) {
            b.layer = layer;
            if (b.inWorld) world.refreshBroadphaseProxy(b.body.get());
        }
    });

    // Colliders: only those whose pose, shape or layer changed.
    for (ColliderState* s : dirty) SyncCollider(*s);

    eachBody([this, forStep](BodyState& b) {
        if (b.structureDirty) RebuildBody(b);
        SyncBodyPose(b, forStep);
    });

    // Own objects last: triggers riding a body take the body's pose of this sync.
    auto place = [this](ColliderState& s) {
        s.object->setWorldTransform(OwnPose(s, *s.collider));
        if (!s.parked) world.updateSingleAabb(s.object.get());
    };
    for (ColliderState* s : dirty)
        if (s->object && s->poseChanged && !(s->body && s->body->posed)) place(*s);
    eachBody([&place](BodyState& b) {
        if (b.posed)
            for (ColliderState* s : b.triggers)
                if (s->object) place(*s);
        b.posed = false;
    });
    for (BodyState* b : dirtyBodies) {
        b->queued = false;
        b->movedExternally = false;
    }
    dirtyBodies.clear();
    for (ColliderState* s : dirty) {
        s->queued = false;
        s->poseChanged = false;
    }
    dirty.clear();

    if (proxiesDirty) {
        for (auto& b : bodies)
            if (b->inWorld) world.refreshBroadphaseProxy(b->body.get());
        for (auto& s : colliders)
            if (s->object && !s->parked) world.refreshBroadphaseProxy(s->object.get());
        proxiesDirty = false;
    }
    if (parkingDirty) {
        for (auto& s : colliders)
            if (s->object && KeptOut(*s) != s->parked) Park(*s, !s->parked);
        parkingDirty = false;
    }
    if (!retired.empty()) retired.clear();

    if (forStep)
        for (auto& b : bodies) PushDynamics(*b, dt);
}

}  // namespace engine::physics_detail
