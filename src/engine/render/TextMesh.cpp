/*
 * Lists the label with the presentation system on enable and removes it on disable, so the
 * registry holds enabled labels.
 */
#include "engine/render/TextMesh.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/PresentationSystem.hpp"

namespace engine {

void TextMesh::OnEnable() {
    GetEngine().GetSystem<PresentationSystem>().TextMeshes().Add(*this);
}

void TextMesh::OnDisable() {
    GetEngine().GetSystem<PresentationSystem>().TextMeshes().Remove(*this);
}

}  // namespace engine
