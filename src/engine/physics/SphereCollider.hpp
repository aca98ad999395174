#pragma once
// A sphere of the given radius round the collider's centre; under a non-uniform scale it takes
// the largest axis, so the sphere always covers the scaled body.
#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider : public Collider {
public:
    Shape ShapeKind() const override { return Shape::Sphere; }
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);

private:
    float m_Radius = 0.5f;
};

}  // namespace engine
