/*
 * Supplies the mesh's bounds, or default Bounds when none is set.
 */
#include "engine/render/MeshRenderer.hpp"

namespace engine {

Bounds MeshRenderer::ContentBounds() const {
    return m_Mesh ? m_Mesh->GetBounds() : Bounds{};
}

}  // namespace engine
