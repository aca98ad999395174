#pragma once
// A capsule round the collider's centre along one local axis (0 = x, 1 = y, 2 = z). Height is the
// total height including both caps; a height below twice the radius gives a sphere.
#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Shape ShapeKind() const override { return Shape::Capsule; }
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);
    int Direction() const { return m_Direction; }
    void SetDirection(int axis);

private:
    float m_Radius = 0.5f;
    float m_Height = 2;
    int m_Direction = 1;
};

}  // namespace engine
