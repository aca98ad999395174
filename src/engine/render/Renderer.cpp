/*
 * Keeps a renderer's material slots beside a parallel list of flags telling which slots hold its
 * own copy. The shared setters clear flags, while GetMaterial() and GetMaterials() replace an
 * unowned slot with an instance and set its flag, so later calls return the same copy. Both lists
 * must keep the same length, as they are indexed together. Enabling and disabling enter the
 * renderer in the presentation system's registry and take it out.
 */
#include "engine/render/Renderer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/PresentationSystem.hpp"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other),
      m_Materials(other.m_Materials),
      m_Owned(other.m_Materials.size(), false),  // the copy shares; it copies again when asked
      m_Block(other.m_Block),
      m_LocalBounds(other.m_LocalBounds),
      m_HasLocalBounds(other.m_HasLocalBounds),
      m_ShadowCasting(other.m_ShadowCasting),
      m_ReceiveShadows(other.m_ReceiveShadows),
      m_SortingOrder(other.m_SortingOrder),
      m_Span(other.m_Span) {}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return m_Materials.empty() ? nullptr : m_Materials.front();
}

// Replaces slot 0 alone and leaves later slots with their flags; an empty list gains its first
// slot in both vectors.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_Materials.empty()) {
        m_Materials.push_back(std::move(material));
        m_Owned.push_back(false);
        return;
    }
    m_Materials.front() = std::move(material);
    m_Owned.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_Materials = std::move(materials);
    m_Owned.assign(m_Materials.size(), false);
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (m_Materials.empty() || !m_Materials.front()) {
        Log::Warning("Renderer on '{}' has no material to instance", IsAlive() ? Name() : std::string("?"));
        return nullptr;
    }
    if (!m_Owned.front()) {
        m_Materials.front() = m_Materials.front()->MakeInstance();
        m_Owned.front() = true;
    }
    return m_Materials.front();
}

// Null slots are passed over and stay null in the result. The returned vector is a copy, so
// replacing an element in it does not reassign a slot, but writing through a material does reach
// this renderer.
std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    for (std::size_t i = 0; i < m_Materials.size(); ++i) {
        if (!m_Owned[i] && m_Materials[i]) {
            m_Materials[i] = m_Materials[i]->MakeInstance();
            m_Owned[i] = true;
        }
    }
    return m_Materials;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    // Read before the move below, which leaves the pointer null.
    const bool own = material != nullptr;
    SetSharedMaterial(std::move(material));
    // Must follow SetSharedMaterial(), which clears this flag and makes sure slot 0 exists, so
    // front() is valid even on a renderer that had no materials.
    m_Owned.front() = own;
}

void Renderer::SetSpan(DrawSpan span) {
    if (!span.IsValid()) {
        Log::Warning("Renderer on '{}': span {}..{} refused; kept {}..{}", IsAlive() ? Name() : std::string("?"),
                     span.from, span.to, m_Span.from, m_Span.to);
        return;
    }
    m_Span = span;
}

bool Renderer::IsMaterialInstanced(std::size_t slot) const {
    return slot < m_Owned.size() && m_Owned[slot];
}

Bounds Renderer::GetBounds() const {
    const Bounds local = LocalBounds();
    // The transform is asked for only while the component is alive; otherwise the local box comes
    // back untransformed.
    if (!IsAlive()) return local;
    const Mat4 m = GetTransform().LocalToWorldMatrix();
    const Vec3 lo = local.min, hi = local.max;
    const Vec3 first(m * Vec4(lo, 1.0f));
    Bounds out{first, first};
    // Bits 0, 1 and 2 of i choose the high x, y and z, so i = 5 gives (hi.x, lo.y, hi.z). Under
    // rotation any corner can become an extreme, so all eight are taken; corner 0 already seeded
    // the box, which keeps the world origin out of it.
    for (int i = 1; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.Encapsulate(Vec3(m * Vec4(corner, 1.0f)));
    }
    return out;
}

void Renderer::OnEnable() {
    GetEngine().GetSystem<PresentationSystem>().Renderers().Add(*this);
}

void Renderer::OnDisable() {
    GetEngine().GetSystem<PresentationSystem>().Renderers().Remove(*this);
}

}  // namespace engine
