#pragma once
// The part of an object that is drawn: materials, bounds, shadow flags and a per-renderer
// property block. Headless nothing is drawn; tests and, later, the window read this state.
//
// Materials are held as shared pointers. SharedMaterial() is the material as assigned, possibly
// used by many renderers. GetMaterial() gives this renderer its own copy the first time it is
// called for a slot (the copy then also reads back through SharedMaterial(), so both
// reads agree), so a write through it changes this renderer alone. SetMaterial() assigns a material that
// this renderer treats as its own from then on (no further copy). A renderer copied by
// Instantiate shares the copied renderer's current materials and copies again on its own first
// GetMaterial().
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/mesh/Mesh.hpp"
#include "engine/render/DrawSpan.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MaterialPropertyBlock.hpp"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// What a renderer draws, so the window can visit the registry without casting by type.
enum class RendererKind { Other, Mesh, SkinnedMesh, Line, Trail, Sprite };

class Renderer : public Component {
public:
    std::string DumpState() const override;  // for the scene dump
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override = default;

    // ---- materials ----
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_Materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material, made on first use; null (with a warning)
    // when there is no material to copy.
    std::shared_ptr<Material> GetMaterial();
    std::vector<std::shared_ptr<Material>> GetMaterials();
    void SetMaterial(std::shared_ptr<Material> material);
    // Whether a slot holds a copy owned by this renderer.
    bool IsMaterialInstanced(std::size_t slot = 0) const;
    std::size_t MaterialCount() const { return m_Materials.size(); }

    // ---- property overrides ----
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_Block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = m_Block; }
    bool HasPropertyBlock() const { return !m_Block.IsEmpty(); }
    void ClearPropertyBlock() { m_Block.Clear(); }
    const MaterialPropertyBlock& PropertyBlock() const { return m_Block; }

    // ---- bounds ----
    // World-space box around the local bounds as placed by the transform (kinds whose content
    // is in world space already override it).
    virtual Bounds GetBounds() const;
    // Local bounds: the explicit ones when set, else what the renderer's content gives.
    Bounds LocalBounds() const { return m_HasLocalBounds ? m_LocalBounds : ContentBounds(); }
    void SetLocalBounds(Bounds b) {
        m_LocalBounds = b;
        m_HasLocalBounds = true;
    }
    void ResetLocalBounds() { m_HasLocalBounds = false; }

    // ---- drawing flags ----
    ShadowCastingMode ShadowCasting() const { return m_ShadowCasting; }
    void SetShadowCasting(ShadowCastingMode mode) { m_ShadowCasting = mode; }
    bool ReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool on) { m_ReceiveShadows = on; }
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    virtual RendererKind Kind() const { return RendererKind::Other; }
    // Drawn when enabled and its object is active.
    bool IsVisible() const { return IsActiveAndEnabled(); }

    // ---- where it lies along the game's line (DrawSpan.hpp) ----
    // The whole line unless placed; cameras whose reach misses it do not draw it. A span with a
    // NaN end or its ends the wrong way round is refused with a warning.
    const DrawSpan& Span() const { return m_Span; }
    void SetSpan(DrawSpan span);

protected:
    // Enrol with the presentation system while drawn; kinds that override call these.
    void OnEnable() override;
    void OnDisable() override;
    // Bounds of what the renderer draws, in its object's space; overridden per kind.
    virtual Bounds ContentBounds() const { return Bounds{}; }

private:
    std::vector<std::shared_ptr<Material>> m_Materials;
    std::vector<bool> m_Owned;  // per slot: a copy this renderer made or was given as its own
    MaterialPropertyBlock m_Block;
    Bounds m_LocalBounds;
    bool m_HasLocalBounds = false;
    ShadowCastingMode m_ShadowCasting = ShadowCastingMode::On;
    bool m_ReceiveShadows = true;
    int m_SortingOrder = 0;
    DrawSpan m_Span;
};

}  // namespace engine
