#pragma once
// A simulated body: the colliders on its object and children (triggers aside) move with it.
// Dynamic bodies are moved by the physics step, which writes their pose back to the Transform
// afterwards; kinematic ones follow their Transform (a Transform write teleports them) or
// MovePosition / MoveRotation (a swept move that pushes dynamic bodies it meets).
//
// Forces and impulses added from frame or fixed-step callbacks accumulate and are applied in the
// next physics step, then cleared; Velocity() reflects them only after that step. Drag slows a
// body by a factor 1 / (1 + drag x dt) per step. Freeze constraints hold position and rotation
// axes in world space. Bodies never fall asleep (racers must react at once), and the centre of
// mass is the object's origin.
#include <cstdint>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

namespace physics_detail {
struct WorldImpl;
}

enum class ForceMode {
    Force,           // mass x distance / time^2, applied over the step
    Acceleration,    // distance / time^2, mass ignored
    Impulse,         // mass x distance / time, at once
    VelocityChange,  // distance / time, at once, mass ignored
};

enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) ==
           static_cast<std::uint32_t>(flag);
}

class Rigidbody : public Component {
public:
    std::string DumpState() const override;  // for the scene dump
    Rigidbody() = default;
    Rigidbody(const Rigidbody&) = default;
    ~Rigidbody() override = default;

    Vec3 Velocity() const { return m_Velocity; }
    void SetVelocity(Vec3 v);
    // Radians per second about world axes.
    Vec3 AngularVelocity() const { return m_AngularVelocity; }
    void SetAngularVelocity(Vec3 w);

    float Mass() const { return m_Mass; }
    void SetMass(float mass);
    float Drag() const { return m_Drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use) { m_UseGravity = use; }
    bool IsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic) { m_IsKinematic = kinematic; }
    RigidbodyConstraints Constraints() const { return m_Constraints; }
    void SetConstraints(RigidbodyConstraints c) { m_Constraints = c; }

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Torque about world axes.
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // Move to a pose during the next step; the Transform shows it after that step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    // The body's pose: the pending move's target if there is one, else the Transform's.
    Vec3 Position() const;
    Quat Rotation() const;
    // Teleports, through the Transform: no sweep, velocity kept.
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::WorldImpl;

    Vec3 m_Velocity{0, 0, 0};
    Vec3 m_AngularVelocity{0, 0, 0};
    float m_Mass = 1;
    float m_Drag = 0;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    RigidbodyConstraints m_Constraints = RigidbodyConstraints::None;

    // Accumulated until the next step: force-like terms are per second, the rest at once.
    Vec3 m_ForceAcceleration{0, 0, 0};  // Force / mass + Acceleration
    Vec3 m_VelocityChange{0, 0, 0};     // Impulse / mass + VelocityChange
    Vec3 m_Torque{0, 0, 0};             // Force-mode torque
    Vec3 m_AngularAcceleration{0, 0, 0};
    Vec3 m_TorqueImpulse{0, 0, 0};
    Vec3 m_AngularVelocityChange{0, 0, 0};
    std::optional<Vec3> m_MovePosition;
    std::optional<Quat> m_MoveRotation;
};

}  // namespace engine
