#pragma once
// One ray cast hit: where, the surface normal (facing the ray's origin), how far along the ray,
// and what was hit. Handles rather than pointers, so a hit kept past a destroy reads as empty.
#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    int triangleIndex = -1;  // for mesh colliders, the triangle hit; -1 otherwise
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;    // the collider's body, if any
    Ref<GameObject> gameObject;  // the collider's object
};

}  // namespace engine
