/*
 * Stores blend-shape weights in a list that grows on writing only, and supplies the bone
 * references and mesh bounds that the base renderer's machinery asks for.
 */
#include "engine/render/SkinnedMeshRenderer.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0) {
        Log::Warning("SkinnedMeshRenderer on '{}': blend shape index {} is negative", Name(), index);
        return 0;
    }
    const auto i = static_cast<std::size_t>(index);
    // Reading an index never set gives 0 and does not grow the list.
    return i < m_BlendShapeWeights.size() ? m_BlendShapeWeights[i] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0) {
        Log::Warning("SkinnedMeshRenderer on '{}': blend shape index {} is negative", Name(), index);
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    // Setting index 3 on an empty list makes four weights, the first three 0.
    if (i >= m_BlendShapeWeights.size()) m_BlendShapeWeights.resize(i + 1, 0.0f);
    m_BlendShapeWeights[i] = weight;
}

void SkinnedMeshRenderer::VisitRefs(RefVisitor& visit) {
    // The base class visits its own references first; leaving this out would drop them from the
    // visit.
    Renderer::VisitRefs(visit);
    visit("m_Bones", m_Bones);
    visit("m_RootBone", m_RootBone);
}

// The mesh's own box is used as it stands; bone poses and blend weights do not enter into it.
Bounds SkinnedMeshRenderer::ContentBounds() const {
    return m_Mesh ? m_Mesh->GetBounds() : Bounds{};
}

}  // namespace engine
