#include "engine/mesh/MeshBuilder.hpp"

#include "engine/math/Perpendicular.hpp"

#include <algorithm>
#include <cmath>

namespace engine::MeshBuilder {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

float Size(float v) { return std::isfinite(v) ? std::fabs(v) : 0.0f; }

std::uint32_t AddVertex(Mesh& m, const Vertex& v) {
    m.positions.push_back(v.position);
    m.normals.push_back(v.normal);
    m.uvs.push_back(v.uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Adds the triangle wound so that it faces the way its vertex normals point; winding is decided
// here rather than by hand in every builder. Triangles collapsed onto a pole are dropped.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
    if (pa == pb || pb == pc || pa == pc) return;
    const Vec3 face = glm::cross(pb - pa, pc - pa);
    const Vec3 wanted = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, wanted) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A rows x cols vertex grid from vertexAt(row, col), joined by two triangles per cell.
template <class F>
void AddGrid(Mesh& m, int rows, int cols, F&& vertexAt) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    // Room for the whole grid up front: a track piece's wall is thousands of vertices, and growing
    // four lists by doubling copies each of them several times over. A mesh made of many small
    // grids still grows by doubling.
    const auto vertices = static_cast<std::size_t>(std::max(rows, 0)) * static_cast<std::size_t>(std::max(cols, 0));
    const auto cells = static_cast<std::size_t>(std::max(rows - 1, 0)) * static_cast<std::size_t>(std::max(cols - 1, 0));
    auto room = [](auto& list, std::size_t more) {
        const std::size_t needed = list.size() + more;
        if (needed > list.capacity()) list.reserve(std::max(needed, 2 * list.capacity()));
    };
    room(m.positions, vertices);
    room(m.normals, vertices);
    room(m.uvs, vertices);
    room(m.indices, 6 * cells);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) AddVertex(m, vertexAt(r, c));
    auto at = [&](int r, int c) { return base + static_cast<std::uint32_t>(r * cols + c); };
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            AddTriangle(m, at(r, c), at(r, c + 1), at(r + 1, c + 1));
            AddTriangle(m, at(r, c), at(r + 1, c + 1), at(r + 1, c));
        }
}

Mesh Finish(Mesh m) {
    m.RecalculateBounds();
    return m;
}

// Rings of a body of revolution about y: each row gives a height, a radius and the normal's
// (horizontal, vertical) parts; uv.v runs from 1 on the first row to 0 on the last.
struct Row {
    float y;
    float radius;
    float normalH;
    float normalV;
};

void AddRevolution(Mesh& m, const std::vector<Row>& rows, int sides) {
    const int rowCount = static_cast<int>(rows.size());
    AddGrid(m, rowCount, sides + 1, [&](int r, int c) {
        const float a = 2 * kPi * static_cast<float>(c) / static_cast<float>(sides);
        const float ca = std::cos(a), sa = std::sin(a);
        const Row& row = rows[static_cast<std::size_t>(r)];
        Vertex v;
        v.position = {row.radius * ca, row.y, row.radius * sa};
        v.normal = glm::normalize(Vec3{row.normalH * ca, row.normalV, row.normalH * sa});
        v.uv = {static_cast<float>(c) / static_cast<float>(sides),
                1.0f - static_cast<float>(r) / static_cast<float>(rowCount - 1)};
        return v;
    });
}

// A flat disc at height y facing `up` (+1 or -1), as a fan round a centre vertex.
void AddDisc(Mesh& m, float radius, float y, float up, int sides) {
    const std::uint32_t centre = AddVertex(m, {{0, y, 0}, {0, up, 0}, {0.5f, 0.5f}});
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int c = 0; c <= sides; ++c) {
        const float a = 2 * kPi * static_cast<float>(c) / static_cast<float>(sides);
        AddVertex(m, {{radius * std::cos(a), y, radius * std::sin(a)}, {0, up, 0},
                      {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int c = 0; c < sides; ++c)
        AddTriangle(m, centre, first + static_cast<std::uint32_t>(c), first + static_cast<std::uint32_t>(c + 1));
}

// Rows of a hemisphere cap from its pole (angle 0) to its equator, centred at height centreY.
void AddCapRows(std::vector<Row>& rows, float radius, float centreY, int rings, bool top) {
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(top ? i : rings - i) / static_cast<float>(rings);
        const float polar = t * kPi / 2;  // from the pole
        const float s = i == (top ? 0 : rings) ? 0.0f : std::sin(polar);
        const float c = std::cos(polar);
        const float sign = top ? 1.0f : -1.0f;
        rows.push_back({centreY + sign * radius * c, radius * s, s, sign * c});
    }
}

}  // namespace

Mesh Box(Vec3 size) {
    const Vec3 h = Vec3{Size(size.x), Size(size.y), Size(size.z)} * 0.5f;
    Mesh m;
    // Each face: its normal and two in-plane axes; vertices are normal*h + u*h + v*h.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces)
        AddGrid(m, 2, 2, [&](int r, int c) {
            const float u = c ? 1.0f : -1.0f, v = r ? 1.0f : -1.0f;
            return Vertex{(f[0] + f[1] * u + f[2] * v) * h, f[0], {static_cast<float>(c), static_cast<float>(r)}};
        });
    return Finish(std::move(m));
}

Mesh Sphere(float radius, int longitudeSegments, int latitudeSegments) {
    radius = Size(radius);
    const int sides = std::max(3, longitudeSegments);
    const int rings = std::max(2, latitudeSegments);
    std::vector<Row> rows;
    for (int i = 0; i <= rings; ++i) {
        const float polar = kPi * static_cast<float>(i) / static_cast<float>(rings);
        const float s = (i == 0 || i == rings) ? 0.0f : std::sin(polar);
        const float c = std::cos(polar);
        rows.push_back({radius * c, radius * s, s, c});
    }
    Mesh m;
    AddRevolution(m, rows, sides);
    return Finish(std::move(m));
}

Mesh Capsule(float radius, float height, int sides, int capRings) {
    radius = Size(radius);
    const float half = std::max(0.0f, Size(height) / 2 - radius);  // half the straight section
    const int s = std::max(3, sides);
    const int rings = std::max(1, capRings);
    std::vector<Row> rows;
    AddCapRows(rows, radius, half, rings, true);
    AddCapRows(rows, radius, -half, rings, false);
    Mesh m;
    AddRevolution(m, rows, s);
    return Finish(std::move(m));
}

Mesh Cylinder(float radius, float height, int sides) {
    radius = Size(radius);
    const float half = Size(height) / 2;
    const int s = std::max(3, sides);
    Mesh m;
    AddRevolution(m, {{half, radius, 1, 0}, {-half, radius, 1, 0}}, s);
    AddDisc(m, radius, half, 1, s);
    AddDisc(m, radius, -half, -1, s);
    return Finish(std::move(m));
}

Mesh Plane(float width, float depth, int subdivisionsX, int subdivisionsZ) {
    const float w = Size(width), d = Size(depth);
    const int nx = std::max(1, subdivisionsX), nz = std::max(1, subdivisionsZ);
    Mesh m;
    AddGrid(m, nz + 1, nx + 1, [&](int r, int c) {
        const float u = static_cast<float>(c) / static_cast<float>(nx);
        const float v = static_cast<float>(r) / static_cast<float>(nz);
        return Vertex{{(u - 0.5f) * w, 0, (v - 0.5f) * d}, {0, 1, 0}, {u, v}};
    });
    return Finish(std::move(m));
}

Mesh Tube(std::span<const TubeFrame> frames, const TubeSettings& settings) {
    Mesh m;
    const float radius = Size(settings.radius);
    if (frames.size() < 2 || radius <= 0) return m;
    const int sides = std::max(3, settings.sides);
    const float arc = std::clamp(std::isfinite(settings.arcDegrees) ? settings.arcDegrees : 360.0f, 1.0f, 360.0f) *
                      kPi / 180.0f;

    // Orthonormal ring axes per frame, repairing degenerate tangents and ups from neighbours.
    const std::size_t n = frames.size();
    std::vector<Vec3> forward(n), up(n);
    std::vector<float> along(n, 0.0f);
    for (std::size_t k = 0; k < n; ++k) {
        Vec3 t = frames[k].tangent;
        if (!(glm::dot(t, t) > 1e-12f)) {
            const Vec3 chord = k + 1 < n ? frames[k + 1].position - frames[k].position
                                         : frames[k].position - frames[k - 1].position;
            t = glm::dot(chord, chord) > 1e-12f ? chord : (k > 0 ? forward[k - 1] : Vec3{0, 0, 1});
        }
        t = glm::normalize(t);
        Vec3 u = frames[k].up - t * glm::dot(frames[k].up, t);
        if (!(glm::dot(u, u) > 1e-12f)) {
            const Vec3 prev = k > 0 ? up[k - 1] : Vec3{0, 1, 0};
            u = prev - t * glm::dot(prev, t);
            if (!(glm::dot(u, u) > 1e-12f)) u = Vector3f::AnyPerpendicular(t);
        }
        forward[k] = t;
        up[k] = glm::normalize(u);
        if (k > 0) along[k] = along[k - 1] + glm::length(frames[k].position - frames[k - 1].position);
    }

    AddGrid(m, static_cast<int>(n), sides + 1, [&](int r, int c) {
        const auto k = static_cast<std::size_t>(r);
        const Vec3 right = glm::cross(up[k], forward[k]);  // left-handed: right = up x forward
        // Angle round the ring measured from the bottom; a closed ring starts and ends on top.
        const float a = -arc / 2 + arc * static_cast<float>(c) / static_cast<float>(sides);
        const Vec3 outward = -up[k] * std::cos(a) + right * std::sin(a);
        const float u = static_cast<float>(c) / static_cast<float>(sides);
        return Vertex{frames[k].position + outward * radius, -outward,
                      {u * settings.uvScale.x, along[k] * settings.uvScale.y}};
    });
    return Finish(std::move(m));
}

}  // namespace engine::MeshBuilder
