// What the scene dump shows of bodies and colliders.
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneDump.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

std::string Rigidbody::DumpState() const {
    return std::string(IsKinematic() ? "kinematic" : "dynamic") + ", velocity " + DumpVector(Velocity());
}

std::string Collider::DumpState() const {
    return std::string(IsTrigger() ? "trigger" : "solid") + ", tag " + DumpText(GetGameObject().Tag());
}

}  // namespace engine
