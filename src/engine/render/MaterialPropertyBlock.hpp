#pragma once
// Values that override a renderer's material properties for that renderer alone, without
// copying the material: many racers can share one material and each show its own tint. A block
// is copied into the renderer (Renderer::SetPropertyBlock), so changing the block afterwards
// changes nothing until it is set again. Reads of unset values give the neutral value quietly:
// a block is usually sparse.
#include <memory>
#include <string_view>

#include "engine/render/MaterialProperties.hpp"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float v) { m_Properties.SetFloat(name, v); }
    void SetInt(std::string_view name, int v) { m_Properties.SetInt(name, v); }
    void SetColor(std::string_view name, Color c) { m_Properties.SetColor(name, c); }
    void SetVector(std::string_view name, Vec4 v) { m_Properties.SetVector(name, v); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        m_Properties.SetTexture(name, std::move(t));
    }
    void SetTextureOffset(std::string_view name, Vec2 o) { m_Properties.SetTextureOffset(name, o); }
    void SetTextureScale(std::string_view name, Vec2 s) { m_Properties.SetTextureScale(name, s); }

    float GetFloat(std::string_view name) const { return m_Properties.FindFloat(name).value_or(0.0f); }
    int GetInt(std::string_view name) const { return m_Properties.FindInt(name).value_or(0); }
    Color GetColor(std::string_view name) const {
        return m_Properties.FindColor(name).value_or(Color{0, 0, 0, 0});
    }
    Vec4 GetVector(std::string_view name) const {
        return m_Properties.FindVector(name).value_or(Vec4{0, 0, 0, 0});
    }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return m_Properties.FindTexture(name).value_or(nullptr);
    }
    bool HasProperty(std::string_view name) const { return m_Properties.HasProperty(name); }

    bool IsEmpty() const { return m_Properties.IsEmpty(); }
    void Clear() { m_Properties.Clear(); }
    const MaterialProperties& Properties() const { return m_Properties; }

private:
    MaterialProperties m_Properties;
};

}  // namespace engine
