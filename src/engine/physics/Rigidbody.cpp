/*
 * Checks and stores what callers ask of a body, without simulating anything here. Setters
 * overwrite a value at once, while forces and torques add up in per-mode sums that the physics
 * step consumes. Input that fails its check is logged and dropped, leaving the earlier state
 * intact. Pose has two sources, a pending move target and the Transform, and the teleporting
 * setters drop the former so that the two cannot disagree. Enabling and disabling add the body to
 * the physics world and take it out.
 */
#include "engine/physics/Rigidbody.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace {

// One NaN or infinite component rejects the whole vector; callers never store part of it.
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Rigidbody::SetVelocity(Vec3 v) {
    if (!Finite(v)) {
        Log::Warning("Rigidbody on \"{}\": velocity is not finite; kept the old one.", Name());
        return;
    }
    // Sums already queued by AddForce stay queued, so a pending impulse still adds to this
    // velocity.
    m_Velocity = v;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!Finite(w)) {
        Log::Warning("Rigidbody on \"{}\": angular velocity is not finite; kept the old one.", Name());
        return;
    }
    m_AngularVelocity = w;
}

void Rigidbody::SetMass(float mass) {
    // Negating the comparison also catches NaN, for which mass > 0 is false. Zero must stay out
    // because AddForce divides by the mass.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody on \"{}\": mass {} must be above zero; kept {}.", Name(), mass, m_Mass);
        return;
    }
    m_Mass = mass;
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::Warning("Rigidbody on \"{}\": drag {} must be zero or more; kept {}.", Name(), drag, m_Drag);
        return;
    }
    m_Drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::Warning("Rigidbody on \"{}\": angular drag {} must be zero or more; kept {}.", Name(), drag,
                     m_AngularDrag);
        return;
    }
    m_AngularDrag = drag;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Warning("Rigidbody on \"{}\": a force that is not finite was ignored.", Name());
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            // Divided by the mass at the time of the call, so a later SetMass does not rescale it:
            // force 10 on mass 2 adds 5, and a second such call makes 10.
            m_ForceAcceleration += force / m_Mass;
            break;
        case ForceMode::Acceleration:
            m_ForceAcceleration += force;
            break;
        case ForceMode::Impulse:
            m_VelocityChange += force / m_Mass;
            break;
        case ForceMode::VelocityChange:
            m_VelocityChange += force;
            break;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Warning("Rigidbody on \"{}\": a torque that is not finite was ignored.", Name());
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            // Unlike a force, torque is summed undivided, apart from the mass-free modes, since
            // this class holds no inertia to divide by.
            m_Torque += torque;
            break;
        case ForceMode::Acceleration:
            m_AngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            m_TorqueImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            m_AngularVelocityChange += torque;
            break;
    }
}

void Rigidbody::MovePosition(Vec3 position) {
    if (!Finite(position)) {
        Log::Warning("Rigidbody on \"{}\": a move to a position that is not finite was ignored.", Name());
        return;
    }
    // A later call replaces the target instead of adding to it.
    m_MovePosition = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
    const float len = glm::length(rotation);
    // A NaN component makes the length NaN and fails here too; a near-zero length would spoil the
    // division below.
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        Log::Warning("Rigidbody on \"{}\": a move to a degenerate rotation was ignored.", Name());
        return;
    }
    m_MoveRotation = rotation / len;
}

Vec3 Rigidbody::Position() const {
    return m_MovePosition ? *m_MovePosition : GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
    return m_MoveRotation ? *m_MoveRotation : GetTransform().Rotation();
}

void Rigidbody::SetPosition(Vec3 position) {
    if (!Finite(position)) {
        Log::Warning("Rigidbody on \"{}\": a position that is not finite was ignored.", Name());
        return;
    }
    // Without this, Position() would go on returning the old target. A pending rotation is kept.
    m_MovePosition.reset();
    GetTransform().SetPosition(position);
}

void Rigidbody::SetRotation(Quat rotation) {
    const float len = glm::length(rotation);
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        Log::Warning("Rigidbody on \"{}\": a degenerate rotation was ignored.", Name());
        return;
    }
    m_MoveRotation.reset();
    GetTransform().SetRotation(rotation / len);
}

void Rigidbody::OnEnable() {
    GetEngine().GetSystem<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // With no physics world to be found, there is nothing to leave.
    if (auto* world = GetEngine().FindSystem<PhysicsWorld>()) world->RemoveBody(*this);
}

}  // namespace engine
