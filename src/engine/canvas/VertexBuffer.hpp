#pragma once
// The mesh a canvas graphic hands to the window: vertices (position, normal, tangent, an 8-bit
// colour and four texture coordinate sets) and triangle indices, three per triangle. Graphics
// fill one in OnPopulateMesh; nothing here draws.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    // Each channel clamped to 0..1, times 255, rounded half to even.
    static Color32 FromColor(Color c) {
        auto ch = [](float v) {
            v = v < 0 ? 0 : (v > 1 ? 1 : v);
            return static_cast<std::uint8_t>(std::nearbyint(v * 255.0f));
        };
        return Color32{ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
    }
    Color ToColor() const { return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend bool operator==(const Color32&, const Color32&) = default;
};

struct UiVertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 0, -1};
    Vec4 tangent{1, 0, 0, -1};
    Color32 color{};
    Vec4 uv0{0, 0, 0, 0};
    Vec4 uv1{0, 0, 0, 0};
    Vec4 uv2{0, 0, 0, 0};
    Vec4 uv3{0, 0, 0, 0};
    static UiVertex Simple(Vec3 position, Color32 color, Vec2 uv) {
        UiVertex v;
        v.position = position;
        v.color = color;
        v.uv0 = Vec4(uv, 0, 0);
        return v;
    }
};

class VertexBuffer {
public:
    void Clear() {
        m_Vertices.clear();
        m_Indices.clear();
    }
    int CurrentVertCount() const { return static_cast<int>(m_Vertices.size()); }
    int CurrentIndexCount() const { return static_cast<int>(m_Indices.size()); }

    void AddVert(const UiVertex& v) { m_Vertices.push_back(v); }
    void AddVert(Vec3 position, Color32 color, Vec2 uv) {
        m_Vertices.push_back(UiVertex::Simple(position, color, uv));
    }
    void AddTriangle(int a, int b, int c) { m_Indices.insert(m_Indices.end(), {a, b, c}); }
    // Replaces the contents with a ready list of vertices and indices.
    void AddUIVertexStream(std::span<const UiVertex> vertices, std::span<const int> indices) {
        m_Vertices.assign(vertices.begin(), vertices.end());
        m_Indices.assign(indices.begin(), indices.end());
    }
    // Out-of-range indices leave the vertex as it was: a bad index from a subclass is its bug,
    // not a reason to stop the frame.
    void PopulateUIVertex(UiVertex& v, int i) const {
        if (i >= 0 && i < CurrentVertCount()) v = m_Vertices[static_cast<std::size_t>(i)];
    }
    void SetUIVertex(const UiVertex& v, int i) {
        if (i >= 0 && i < CurrentVertCount()) m_Vertices[static_cast<std::size_t>(i)] = v;
    }

    const std::vector<UiVertex>& Vertices() const { return m_Vertices; }
    const std::vector<int>& Indices() const { return m_Indices; }

private:
    std::vector<UiVertex> m_Vertices;
    std::vector<int> m_Indices;
};

}  // namespace engine
