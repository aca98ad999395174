#pragma once
// A renderer that draws one mesh with its materials (one material per sub-mesh). The mesh is
// shared data; its bounds are the renderer's local bounds unless set explicitly.
#include <memory>

#include "engine/render/Renderer.hpp"

namespace engine {

class MeshRenderer : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::Mesh; }
    std::string DumpState() const override;  // for the scene dump
    const std::shared_ptr<const Mesh>& GetMesh() const { return m_Mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { m_Mesh = std::move(mesh); }

protected:
    Bounds ContentBounds() const override;

private:
    std::shared_ptr<const Mesh> m_Mesh;
};

}  // namespace engine
