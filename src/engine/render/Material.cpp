/*
 * Builds, copies and reads materials whose values sit in a MaterialProperties store. Each getter
 * looks for the kind asked for, then, except for textures, for a related kind it can convert, and
 * only when both are absent logs through Missing and returns a neutral value. Bad input is logged
 * or ignored and leaves the material as it was.
 */
#include "engine/render/Material.hpp"

#include "engine/core/Log.hpp"

namespace engine {

Material::Material(std::string name, std::string shaderName)
    : m_Name(std::move(name)), m_ShaderName(std::move(shaderName)) {}

std::shared_ptr<Material> Material::Create(std::string name, std::string shaderName) {
    return std::make_shared<Material>(std::move(name), std::move(shaderName));
}

std::shared_ptr<Material> Material::MakeInstance() const {
    // The copy has its own property tables and keywords, but its texture pointers still refer to
    // the same textures.
    auto copy = std::make_shared<Material>(*this);
    copy->m_Name = m_Name + " (Instance)";
    return copy;
}

void Material::SetRenderQueue(int queue) {
    // -1 ("from the shader") up to 5000 are the queues a material can sit in; anything else is a
    // content mistake.
    if (queue < -1 || queue > 5000) {
        Log::Warning("Material '{}': render queue {} is out of range [-1, 5000]; kept {}", m_Name, queue,
                     m_RenderQueue);
        return;
    }
    // -1 is resolved here and not stored, so GetRenderQueue then reads 2000.
    m_RenderQueue = queue == -1 ? RenderQueue::Geometry : queue;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = m_Keywords.find(keyword);
    if (it != m_Keywords.end()) m_Keywords.erase(it);
}

void Material::Missing(const char* kind, std::string_view name) const {
    Log::Warning("Material '{}' with shader '{}' has no {} property '{}'", m_Name, m_ShaderName, kind, name);
}

float Material::GetFloat(std::string_view name) const {
    if (auto v = m_Properties.FindFloat(name)) return *v;
    // An int property reads as a float: materials set integer ranges that shaders read as floats.
    if (auto i = m_Properties.FindInt(name)) return static_cast<float>(*i);
    Missing("float", name);
    return 0;
}

int Material::GetInt(std::string_view name) const {
    if (auto v = m_Properties.FindInt(name)) return *v;
    // The cast drops the fraction, so a float of 2.9 reads as 2.
    if (auto f = m_Properties.FindFloat(name)) return static_cast<int>(*f);
    Missing("int", name);
    return 0;
}

Color Material::GetColor(std::string_view name) const {
    if (auto v = m_Properties.FindColor(name)) return *v;
    if (auto v = m_Properties.FindVector(name)) return Color{v->x, v->y, v->z, v->w};
    Missing("colour", name);
    return Color{0, 0, 0, 0};
}

Vec4 Material::GetVector(std::string_view name) const {
    if (auto v = m_Properties.FindVector(name)) return *v;
    if (auto c = m_Properties.FindColor(name)) return Vec4{c->r, c->g, c->b, c->a};
    Missing("vector", name);
    return Vec4{0, 0, 0, 0};
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    // A texture set to null is found, so it returns null without the warning.
    if (auto t = m_Properties.FindTexture(name)) return *t;
    Missing("texture", name);
    return nullptr;
}

void Material::CopyPropertiesFrom(const Material& other) {
    // Copying from itself changes nothing, so it stops early.
    if (&other == this) return;
    m_Properties = other.m_Properties;
    m_Keywords = other.m_Keywords;
}

}  // namespace engine
