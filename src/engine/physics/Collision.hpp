#pragma once
// What a collision callback receives: the other collider, its body and object, the contact
// points of this step and the velocity the two met with. Everything is seen from the receiver:
// normals point from the other collider towards the receiver's, and relativeVelocity is the
// other's velocity minus the receiver's, both taken before the step's solver separated them
// (a ball falling at 5 m/s onto the ground receives (0, 5, 0)).
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // from the other collider towards this one
    float separation = 0;  // negative while the shapes overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<Rigidbody> rigidbody;    // the other collider's body; empty when it is static
    Ref<GameObject> gameObject;  // the other collider's object
    Vec3 relativeVelocity{0, 0, 0};
    Vec3 impulse{0, 0, 0};               // total impulse the solver applied to this pair in the step
    std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace engine
