/*
 * Turns edits of collider settings into work for the physics world. A setter drops a value equal
 * to the stored one, and those taking numbers refuse bad input first; the rest store it and call
 * Changed, which queues the collider's record for a later sync instead of rebuilding the shape at
 * once. Enabling registers the collider with the world and disabling takes it out.
 */
#include "engine/physics/Collider.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine {

void Collider::SetIsTrigger(bool trigger) {
    if (m_IsTrigger == trigger) return;
    m_IsTrigger = trigger;
    Changed();
}

void Collider::SetCenter(Vec3 center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Warning("Collider on \"{}\": centre is not finite; kept the old one.", Name());
        return;
    }
    if (center == m_Center) return;
    m_Center = center;
    Changed();
}

// The walk starts at the collider's own object. A disabled body is passed over, so a child whose
// own body is off attaches to an enabled one further up.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>())
            if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

// The version rises even while the collider is unregistered; there is no record to queue then, and
// AddCollider queues a new one itself.
void Collider::Changed() {
    ++m_ShapeVersion;
    if (IsAlive())
        if (auto* world = GetEngine().FindSystem<PhysicsWorld>()) world->ShapeChanged(*this);
}

// Zero passes; NaN, infinities and negatives do not.
bool Collider::CheckSize(float value, const char* what) const {
    if (std::isfinite(value) && value >= 0) return true;
    Log::Warning("Collider on \"{}\": {} {} is not a size; kept the old one.", Name(), what, value);
    return false;
}

void Collider::OnEnable() {
    GetEngine().GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* world = GetEngine().FindSystem<PhysicsWorld>()) world->RemoveCollider(*this);
}

// ---- shapes ----------------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
    if (!CheckSize(radius, "radius") || radius == m_Radius) return;
    m_Radius = radius;
    Changed();
}

void BoxCollider::SetSize(Vec3 size) {
    // All or nothing: (1, -2, 3) stops at y with one warning, and x and z keep their old values
    // too.
    if (!CheckSize(size.x, "size x") || !CheckSize(size.y, "size y") || !CheckSize(size.z, "size z")) return;
    if (size == m_Size) return;
    m_Size = size;
    Changed();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!CheckSize(radius, "radius") || radius == m_Radius) return;
    m_Radius = radius;
    Changed();
}

void CapsuleCollider::SetHeight(float height) {
    if (!CheckSize(height, "height") || height == m_Height) return;
    m_Height = height;
    Changed();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("Capsule collider on \"{}\": direction {} is not an axis (0, 1 or 2); kept {}.", Name(),
                     axis, m_Direction);
        return;
    }
    if (axis == m_Direction) return;
    m_Direction = axis;
    Changed();
}

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
    // Compares pointers, not contents: handing back the same mesh after editing its arrays
    // triggers no rebuild.
    if (mesh == m_Mesh) return;
    m_Mesh = std::move(mesh);
    Changed();
}

}  // namespace engine
