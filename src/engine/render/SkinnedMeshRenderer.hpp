#pragma once
// A renderer for a mesh deformed by a skeleton: the mesh, the bone transforms in the mesh's bind
// order, a root bone and blend-shape weights. Headless nothing is skinned; the state is kept for
// the window and for tests of the character visuals.
#include <memory>
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {
class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::SkinnedMesh; }
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other) = default;

    const std::shared_ptr<const Mesh>& GetMesh() const { return m_Mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { m_Mesh = std::move(mesh); }

    const std::vector<Ref<Transform>>& Bones() const { return m_Bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { m_Bones = std::move(bones); }
    Ref<Transform> RootBone() const { return m_RootBone; }
    void SetRootBone(Ref<Transform> bone) { m_RootBone = bone; }
    bool UpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool on) { m_UpdateWhenOffscreen = on; }

    // Weights by blend-shape index, 0 to 100; an index past the end grows the list.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    // Bones and root bone inside a copied hierarchy point at their copies.
    void VisitRefs(RefVisitor& visit) override;
protected:
    Bounds ContentBounds() const override;

private:
    std::shared_ptr<const Mesh> m_Mesh;
    std::vector<Ref<Transform>> m_Bones;
    Ref<Transform> m_RootBone;
    std::vector<float> m_BlendShapeWeights;
    bool m_UpdateWhenOffscreen = false;
};

}  // namespace engine
