/*
 * Keeps one sorted table per kind of value, each keyed by property name. Setters go through Put,
 * or through TransformSlot for texture offset and scale, and lookups go through Find, which
 * reports absence as an empty optional so that the caller picks the fallback. The tables are
 * independent: one name can hold a float and an int at once, and setting one leaves the other in
 * place.
 */
#pragma once
// A set of shader properties by name: floats, ints, colours, vectors and textures with their
// offset and scale. Materials and per-renderer property blocks both store their values in one,
// so the two always accept the same kinds of property. There are no shader definitions here:
// a property exists once it has been set.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

// Where a texture is sampled: uv * scale + offset.
struct TextureTransform {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    friend bool operator==(const TextureTransform&, const TextureTransform&) = default;
};

class MaterialProperties {
public:
    void SetFloat(std::string_view name, float value) { Put(m_Floats, name, value); }
    void SetInt(std::string_view name, int value) { Put(m_Ints, name, value); }
    void SetColor(std::string_view name, Color value) { Put(m_Colors, name, value); }
    void SetVector(std::string_view name, Vec4 value) { Put(m_Vectors, name, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        Put(m_Textures, name, std::move(texture));
    }
    // Creates the transform entry if needed, so setting only an offset leaves the scale at (1, 1).
    // No texture has to be set under the name.
    void SetTextureOffset(std::string_view name, Vec2 offset) { TransformSlot(name).offset = offset; }
    void SetTextureScale(std::string_view name, Vec2 scale) { TransformSlot(name).scale = scale; }

    std::optional<float> FindFloat(std::string_view name) const { return Find(m_Floats, name); }
    std::optional<int> FindInt(std::string_view name) const { return Find(m_Ints, name); }
    std::optional<Color> FindColor(std::string_view name) const { return Find(m_Colors, name); }
    std::optional<Vec4> FindVector(std::string_view name) const { return Find(m_Vectors, name); }
    // A texture property set to null counts as present (it was assigned "none").
    std::optional<std::shared_ptr<Texture>> FindTexture(std::string_view name) const {
        return Find(m_Textures, name);
    }
    // Offset (0, 0) and scale (1, 1) unless set.
    TextureTransform GetTextureTransform(std::string_view name) const {
        // A missing name gives the default without adding an entry, so reading never makes
        // HasProperty true.
        return Find(m_TextureTransforms, name).value_or(TextureTransform{});
    }

    bool HasFloat(std::string_view name) const { return m_Floats.contains(name); }
    bool HasInt(std::string_view name) const { return m_Ints.contains(name); }
    bool HasColor(std::string_view name) const { return m_Colors.contains(name); }
    bool HasVector(std::string_view name) const { return m_Vectors.contains(name); }
    bool HasTexture(std::string_view name) const { return m_Textures.contains(name); }
    // A name with only an offset or scale counts here, although HasTexture is false for it.
    bool HasProperty(std::string_view name) const {
        return HasFloat(name) || HasInt(name) || HasColor(name) || HasVector(name) || HasTexture(name) ||
               m_TextureTransforms.contains(name);
    }

    // Counts entries, not values: a null texture or a transform set back to its defaults still
    // makes the set non-empty.
    bool IsEmpty() const {
        return m_Floats.empty() && m_Ints.empty() && m_Colors.empty() && m_Vectors.empty() &&
               m_Textures.empty() && m_TextureTransforms.empty();
    }
    void Clear() { *this = MaterialProperties{}; }

    // std::less<> lets the tables be searched with a string_view directly, without building a
    // std::string for each lookup.
    template <class T>
    using Table = std::map<std::string, T, std::less<>>;
    const Table<float>& Floats() const { return m_Floats; }
    const Table<int>& Ints() const { return m_Ints; }
    const Table<Color>& Colors() const { return m_Colors; }
    const Table<Vec4>& Vectors() const { return m_Vectors; }
    const Table<std::shared_ptr<Texture>>& Textures() const { return m_Textures; }
    const Table<TextureTransform>& TextureTransforms() const { return m_TextureTransforms; }

private:
    // Looks the name up first so that the key string is built only for a new property; overwriting
    // an existing one reuses its key.
    template <class T>
    static void Put(Table<T>& table, std::string_view name, T value) {
        auto it = table.find(name);
        if (it == table.end())
            table.emplace(std::string(name), std::move(value));
        else
            it->second = std::move(value);
    }
    // Returns a copy, so the result stays valid after the table changes. For a texture the copy
    // shares ownership.
    template <class T>
    static std::optional<T> Find(const Table<T>& table, std::string_view name) {
        auto it = table.find(name);
        if (it == table.end()) return std::nullopt;
        return it->second;
    }
    // The reference points into a map node, so it survives later insertions but not Clear or
    // assignment of the whole set.
    TextureTransform& TransformSlot(std::string_view name) {
        auto it = m_TextureTransforms.find(name);
        if (it == m_TextureTransforms.end())
            it = m_TextureTransforms.emplace(std::string(name), TextureTransform{}).first;
        return it->second;
    }

    Table<float> m_Floats;
    Table<int> m_Ints;
    Table<Color> m_Colors;
    Table<Vec4> m_Vectors;
    Table<std::shared_ptr<Texture>> m_Textures;
    Table<TextureTransform> m_TextureTransforms;
};

}  // namespace engine
