#pragma once
// Base of the collider components (sphere, box, capsule, triangle mesh). A collider belongs to the
// nearest enabled Rigidbody on its object or a parent; without one it is static and follows its
// Transform, which the physics world reads before every step and every query. A trigger reports
// overlaps (OnTriggerEnter / OnTriggerExit) instead of colliding; a solid collider reports
// OnCollisionEnter / Stay / Exit. Only pairs where at least one side has a rigid body report:
// two static colliders never do. Callbacks go to every component of both colliders' objects
// (and of their bodies' objects), disabled ones included, so a callback can enable a behaviour.
//
// A collider that is disabled, deactivated with its object or destroyed leaves its contacts
// silently: the other side receives no exit. Enabled again while still overlapping, it enters
// again.
//
// Centre and sizes are in the object's local space and scale with it; they may be written at
// any time and take effect at the next step or query.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderState;
struct WorldImpl;
}  // namespace physics_detail

class Collider : public Component {
public:
    std::string DumpState() const override;  // for the scene dump
    enum class Shape { Sphere, Box, Capsule, Mesh };

    Collider() = default;
    Collider(const Collider&) = default;
    ~Collider() override = default;

    virtual Shape ShapeKind() const = 0;

    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    Vec3 Center() const { return m_Center; }
    void SetCenter(Vec3 center);
    // The body this collider moves with: the nearest enabled Rigidbody on its object or a parent.
    Rigidbody* AttachedRigidbody() const;

    // Bumped by every setter; the physics world rebuilds the shape when it changes.
    std::uint64_t ShapeVersion() const { return m_ShapeVersion; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Changed();
    // Sizes come from data: a negative or non-finite one is logged and the old value kept.
    bool CheckSize(float value, const char* what) const;

private:
    friend struct physics_detail::WorldImpl;
    // The physics world's record of this collider while it is registered, so the world finds it
    // without a lookup: a carried racer's sphere is asked about against every volume along its
    // stretch of track in every step. A copy is not registered, so it starts empty.
    struct Registration {
        physics_detail::ColliderState* state = nullptr;
        Registration() = default;
        Registration(const Registration&) {}
        Registration& operator=(const Registration&) { return *this; }
    };
    Registration m_Registration;
    bool m_IsTrigger = false;
    Vec3 m_Center{0, 0, 0};
    std::uint64_t m_ShapeVersion = 0;
};

}  // namespace engine
