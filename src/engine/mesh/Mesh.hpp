#pragma once
// A triangle mesh held in plain arrays, shared by renderers and mesh colliders. Winding follows
// the engine's left-handed frame: a triangle (a, b, c) faces the side its normal
// cross(b - a, c - a) points to, which is clockwise as seen from that side. Normals, uvs and
// colours are either empty or hold one entry per position; an empty colour list reads as white.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

// Axis-aligned box; an empty mesh has zero-size bounds at the origin.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
    bool Contains(Vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    void Encapsulate(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

class Mesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool IsEmpty() const { return positions.empty() || indices.size() < 3; }

    // Bounds of the positions as of the last RecalculateBounds (the builders call it).
    const Bounds& GetBounds() const { return m_Bounds; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted sum of its triangles' face normals.
    void RecalculateNormals();
    // Adds another mesh's vertices and triangles; attribute lists stay one per position (missing
    // ones are filled with defaults) as long as either mesh has them.
    void Append(const Mesh& other);
    void Clear();

    // Empty when the arrays are consistent; otherwise a sentence saying what is wrong (index out
    // of range, attribute count mismatch, index count not a multiple of three).
    std::string Validate() const;

private:
    Bounds m_Bounds;
};

}  // namespace engine
