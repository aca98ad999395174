#pragma once
// A box of the given full size round the collider's centre, aligned with its object.
#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
public:
    Shape ShapeKind() const override { return Shape::Box; }
    Vec3 Size() const { return m_Size; }
    void SetSize(Vec3 size);

private:
    Vec3 m_Size{1, 1, 1};
};

}  // namespace engine
