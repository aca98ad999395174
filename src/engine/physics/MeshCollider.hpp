#pragma once
// A static triangle mesh, such as a slide tube's wall. The mesh is shared, not copied: the same
// engine::Mesh can feed a renderer and this collider. Triangles collide on both faces, and a ray
// cast reports the normal facing its origin. A mesh collider never moves with a rigid body's
// simulation: under a dynamic body it stays static (and says so in the log); under a kinematic
// one, or none, it follows its Transform. An invalid mesh is logged and collides with nothing.
#include <memory>

#include "engine/mesh/Mesh.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {

class MeshCollider : public Collider {
public:
    Shape ShapeKind() const override { return Shape::Mesh; }
    const std::shared_ptr<const Mesh>& GetMesh() const { return m_Mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    void SetMesh(Mesh mesh) { SetMesh(std::make_shared<const Mesh>(std::move(mesh))); }

private:
    std::shared_ptr<const Mesh> m_Mesh;
};

}  // namespace engine
