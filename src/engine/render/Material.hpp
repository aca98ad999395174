#pragma once
// A material: a shader name, a render queue, a keyword set and shader properties by name.
// Materials are shared objects (std::shared_ptr<Material>): every renderer that holds the same
// pointer draws with the same values, and a write shows on all of them. A renderer makes its own
// copy on demand (Renderer::GetMaterial), named "<name> (Instance)", so a
// dump tells the copy from the shared material.
//
// Reading a property that was never set logs a warning and gives the kind's neutral value
// (0, clear black, a zero vector, no texture): materials are built by content code, so a miss
// is a content mistake worth seeing, not a reason to stop.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/MaterialProperties.hpp"

namespace engine {

// Render queues of the usual passes; lower draws first.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material {
public:
    // Property names of the main texture and tint, as the game's materials and settings name them.
    static constexpr std::string_view MainTexture = "_MainTex";
    static constexpr std::string_view MainColor = "_Color";

    Material() = default;
    explicit Material(std::string name, std::string shaderName = "Standard");
    static std::shared_ptr<Material> Create(std::string name, std::string shaderName = "Standard");
    // A copy of every value under the name "<name> (Instance)".
    std::shared_ptr<Material> MakeInstance() const;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& ShaderName() const { return m_ShaderName; }
    void SetShaderName(std::string shader) { m_ShaderName = std::move(shader); }
    int GetRenderQueue() const { return m_RenderQueue; }
    void SetRenderQueue(int queue);

    // Keywords switch shader variants on and off.
    void EnableKeyword(std::string_view keyword) { m_Keywords.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return m_Keywords.contains(keyword); }
    const std::set<std::string, std::less<>>& Keywords() const { return m_Keywords; }

    void SetFloat(std::string_view name, float v) { m_Properties.SetFloat(name, v); }
    void SetInt(std::string_view name, int v) { m_Properties.SetInt(name, v); }
    void SetColor(std::string_view name, Color c) { m_Properties.SetColor(name, c); }
    void SetVector(std::string_view name, Vec4 v) { m_Properties.SetVector(name, v); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        m_Properties.SetTexture(name, std::move(t));
    }
    void SetTextureOffset(std::string_view name, Vec2 offset) { m_Properties.SetTextureOffset(name, offset); }
    void SetTextureScale(std::string_view name, Vec2 scale) { m_Properties.SetTextureScale(name, scale); }

    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    Vec2 GetTextureOffset(std::string_view name) const {
        return m_Properties.GetTextureTransform(name).offset;
    }
    Vec2 GetTextureScale(std::string_view name) const { return m_Properties.GetTextureTransform(name).scale; }
    bool HasProperty(std::string_view name) const { return m_Properties.HasProperty(name); }

    // The main texture and tint, by the standard names.
    Color GetMainColor() const { return GetColor(MainColor); }
    void SetMainColor(Color c) { SetColor(MainColor, c); }
    std::shared_ptr<Texture> GetMainTexture() const { return GetTexture(MainTexture); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(MainTexture, std::move(t)); }
    Vec2 GetMainTextureOffset() const { return GetTextureOffset(MainTexture); }
    void SetMainTextureOffset(Vec2 o) { SetTextureOffset(MainTexture, o); }
    Vec2 GetMainTextureScale() const { return GetTextureScale(MainTexture); }
    void SetMainTextureScale(Vec2 s) { SetTextureScale(MainTexture, s); }

    // Take another material's properties and keywords; name, shader and queue stay.
    void CopyPropertiesFrom(const Material& other);

    const MaterialProperties& Properties() const { return m_Properties; }
    MaterialProperties& Properties() { return m_Properties; }

private:
    void Missing(const char* kind, std::string_view name) const;

    std::string m_Name;
    std::string m_ShaderName = "Standard";
    int m_RenderQueue = RenderQueue::Geometry;
    std::set<std::string, std::less<>> m_Keywords;
    MaterialProperties m_Properties;
};

}  // namespace engine
