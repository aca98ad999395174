/*
 * Keeps a triangle mesh's derived data in step with its vertex arrays and reports where those
 * arrays disagree. Positions set the vertex count; normals, uvs and colours are either empty or
 * run parallel to them, and each three indices make one triangle. Append and Clear refresh the
 * cached bounds themselves, but code that edits positions directly must call RecalculateBounds,
 * and RecalculateNormals leaves the bounds alone.
 */
#include "engine/mesh/Mesh.hpp"

#include <cmath>

namespace engine {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        m_Bounds = Bounds{};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    m_Bounds.min = m_Bounds.max = positions.front();
    for (const Vec3& p : positions) m_Bounds.Encapsulate(p);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3{0, 0, 0});
    const std::size_t n = positions.size();
    // Leftover indices that do not fill a triangle are ignored.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        // The unnormalised cross product weighs each face by its area.
        const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& v : normals) {
        const float len = glm::length(v);
        // Vertices with no usable face, unreferenced or only in zero-area triangles, get straight
        // up instead of a division by zero.
        v = len > 1e-12f ? v / len : Vec3{0, 1, 0};
    }
}

void Mesh::Append(const Mesh& other) {
    const std::size_t base = positions.size();
    const std::size_t total = base + other.positions.size();
    // Pads whichever side lacks the attribute: 4 vertices without normals plus 3 with them give 4
    // fills, then the 3 copied. A source array of the wrong length is replaced by fills.
    auto merge = [&](auto& mine, const auto& theirs, auto fill) {
        if (mine.empty() && theirs.empty()) return;
        mine.resize(base, fill);
        if (theirs.size() == other.positions.size())
            mine.insert(mine.end(), theirs.begin(), theirs.end());
        mine.resize(total, fill);
    };
    merge(normals, other.normals, Vec3{0, 1, 0});
    merge(uvs, other.uvs, Vec2{0, 0});
    merge(colors, other.colors, Color{});
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    indices.reserve(indices.size() + other.indices.size());
    // Shifted past the vertices already here: with base 4, index 2 becomes 6.
    for (std::uint32_t i : other.indices) indices.push_back(static_cast<std::uint32_t>(base + i));
    RecalculateBounds();
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    m_Bounds = Bounds{};
}

// Returns the first problem found, or an empty string when every check passes.
std::string Mesh::Validate() const {
    const std::size_t n = positions.size();
    if (indices.size() % 3 != 0)
        return "index count " + std::to_string(indices.size()) + " is not a multiple of three";
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n)
            return "index " + std::to_string(indices[i]) + " at " + std::to_string(i) + " is past the " +
                   std::to_string(n) + " vertices";
    if (!normals.empty() && normals.size() != n)
        return std::to_string(normals.size()) + " normals for " + std::to_string(n) + " vertices";
    if (!uvs.empty() && uvs.size() != n) return std::to_string(uvs.size()) + " uvs for " + std::to_string(n) + " vertices";
    if (!colors.empty() && colors.size() != n)
        return std::to_string(colors.size()) + " colours for " + std::to_string(n) + " vertices";
    for (const Vec3& p : positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "a position is not finite";
    return {};
}

}  // namespace engine
