// Ray casts against the Bullet world, after a sync so that Transform writes made in the same
// callback are seen.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace engine::physics_detail {

namespace {

using RayHitRecord = WorldImpl::RayHitRecord;

class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const WorldImpl& w, std::vector<RayHitRecord>& out, std::uint32_t mask, bool triggers,
                 bool all)
        : hits(out), m_World(w), m_Mask(mask), m_Triggers(triggers), m_All(all) {
        hits.clear();
    }

    std::vector<RayHitRecord>& hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* p = static_cast<const Proxy*>(obj->getUserPointer());
        if (!p || p->dead) return false;
        if (p->kind == Proxy::Kind::Body) return !static_cast<const BodyState*>(p)->solids.empty();
        return Accepts(*static_cast<const ColliderState*>(p));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* p = static_cast<const Proxy*>(r.m_collisionObject->getUserPointer());
        // Compounds report the child's index in the triangle slot; meshes report the triangle.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = m_World.Resolve(r.m_collisionObject, index);
        if (!p || !s || !Accepts(*s)) return m_closestHitFraction;
        const bool mesh = s->collider->ShapeKind() == Collider::Shape::Mesh;
        // A ray that starts inside a solid convex shape does not hit it.
        if (!mesh && r.m_hitFraction <= 0) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 0) normal.normalize();
        const RayHitRecord hit{s, r.m_hitFraction, normal, mesh ? index : -1};
        m_collisionObject = r.m_collisionObject;
        if (!m_All) {
            m_closestHitFraction = r.m_hitFraction;
            hits.assign(1, hit);
            return m_closestHitFraction;
        }
        // Every collider once, at its nearest crossing.
        auto it =
            std::find_if(hits.begin(), hits.end(), [s](const RayHitRecord& h) { return h.collider == s; });
        if (it == hits.end())
            hits.push_back(hit);
        else if (hit.fraction < it->fraction)
            *it = hit;
        return m_closestHitFraction;
    }

private:
    bool Accepts(const ColliderState& s) const {
        if (s.dead || !s.shape) return false;
        if (s.trigger && !m_Triggers) return false;
        return (m_Mask >> s.layer) & 1u;
    }

    const WorldImpl& m_World;
    std::uint32_t m_Mask;
    bool m_Triggers;
    bool m_All;
};

// The broadphase walk of a ray, as Bullet's own, except that spheres (alone or as the parts of
// a body) are hit in closed form: Bullet casts a general convex shape for them, which was a
// sixth of a racer's downward ray. A ray that starts inside a sphere does not hit it.
class RayWalk : public btBroadphaseRayCallback {
public:
    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : m_From(from), m_Segment(to - from), m_Result(result) {
        m_FromPose.setIdentity();
        m_FromPose.setOrigin(from);
        m_ToPose.setIdentity();
        m_ToPose.setOrigin(to);
        btVector3 dir = m_Segment.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(m_Segment);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (m_Result.m_closestHitFraction == btScalar(0)) return false;  // nothing nearer
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!m_Result.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        const btCollisionShape* shape = obj->getCollisionShape();
        if (HitSpheres(*obj, *shape)) return true;
        EnsureMeshTree(*shape);  // a wall mesh a ray reaches before anything came near it
        btCollisionWorld::rayTestSingle(m_FromPose, m_ToPose, obj, shape, obj->getWorldTransform(), m_Result);
        return true;
    }

private:
    // False when the shape is not made of spheres only (Bullet casts it then).
    bool HitSpheres(const btCollisionObject& obj, const btCollisionShape& shape) {
        if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            HitSphere(obj, static_cast<const btSphereShape&>(shape), obj.getWorldTransform().getOrigin(),
                      nullptr);
            return true;
        }
        if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        const int n = compound.getNumChildShapes();
        for (int i = 0; i < n; ++i)
            if (compound.getChildShape(i)->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
        for (int i = 0; i < n; ++i) {
            btCollisionWorld::LocalShapeInfo part{-1, i};  // as Bullet reports a compound's part
            const btVector3 centre = obj.getWorldTransform() * compound.getChildTransform(i).getOrigin();
            HitSphere(obj, *static_cast<const btSphereShape*>(compound.getChildShape(i)), centre, &part);
        }
        return true;
    }

    void HitSphere(const btCollisionObject& obj, const btSphereShape& sphere, const btVector3& centre,
                   btCollisionWorld::LocalShapeInfo* part) {
        const btScalar r = sphere.getRadius();
        const btVector3 rel = m_From - centre;
        const btScalar c = rel.length2() - r * r;
        if (c <= 0) return;  // starts inside
        const btScalar a = m_Segment.length2();
        const btScalar b = m_Segment.dot(rel);
        const btScalar disc = b * b - a * c;
        if (b >= 0 || disc < 0) return;  // heading away, or passing by
        const btScalar t = (-b - std::sqrt(disc)) / a;
        if (t > m_Result.m_closestHitFraction) return;
        const btVector3 normal = (rel + m_Segment * t) / r;
        btCollisionWorld::LocalRayResult hit(&obj, part, normal, t);
        m_Result.addSingleResult(hit, true);
    }

    btVector3 m_From, m_Segment;
    btTransform m_FromPose, m_ToPose;
    btCollisionWorld::RayResultCallback& m_Result;
};

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void WorldImpl::Ray(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask, bool triggers,
                    bool all, std::vector<RaycastHit>& out) {
    out.clear();
    const float length = glm::length(direction);
    if (!Finite(origin) || !Finite(direction) || !(length > 1e-8f)) {
        Log::Warning(
            "Ray cast from ({}, {}, {}) along ({}, {}, {}) ignored: it needs a finite origin and a "
            "direction.",
            origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
        return;
    }
    if (std::isnan(maxDistance) || maxDistance < 0) {
        Log::Warning("Ray cast ignored: max distance {} is not a distance.", maxDistance);
        return;
    }
    Sync(false, 0);
    BalanceTrees();
    const float distance = std::min(maxDistance, PhysicsWorld::MaxRayDistance);
    const Vec3 dir = direction / length;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    RayCollector collector(*this, rayRecords, mask, triggers, all);
    RayWalk walk(from, to, collector);
    broadphase.rayTest(from, to, walk);
    // Triggers kept out of the broad phase are few (the racers and what rides with them): each
    // is tested on its own, as the walk tests what its bounds lead to.
    if (triggers)
        for (ColliderState* s : parked) {
            btBroadphaseProxy stand;
            stand.m_clientObject = s->object.get();
            if (!walk.process(&stand)) break;
        }

    for (const RayHitRecord& h : collector.hits) {
        Collider* c = h.collider->ref.Get();
        if (!c) continue;
        RaycastHit hit;
        hit.distance = static_cast<float>(h.fraction) * distance;
        hit.point = origin + dir * hit.distance;
        hit.normal = ToVec(h.normal);
        hit.triangleIndex = h.triangle;
        hit.collider = c;
        if (h.collider->body) hit.rigidbody = h.collider->body->ref;
        hit.gameObject = &c->GetGameObject();
        out.push_back(hit);
    }
    // Nearest first, equal distances in the order found (an insertion sort: stable, and the
    // lists are short and need no scratch memory).
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j].distance < out[j - 1].distance; --j)
            std::swap(out[j], out[j - 1]);
}

}  // namespace engine::physics_detail
