// A mesh collider's box is handed to Bullet instead of Bullet walking the triangles for it: the box
// must be the very one Bullet finds, or the triangle tree it quantises inside that box (and every
// contact on a tube) would come out different.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/mesh/Mesh.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace {

using engine::Vec3;

// The box Bullet finds itself for a new shape over the same arrays.
void BulletsBox(const engine::Mesh& mesh, btVector3& lo, btVector3& hi) {
    btTriangleIndexVertexArray arrays;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh.TriangleCount());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(mesh.VertexCount());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.positions.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    arrays.addIndexedMesh(part, PHY_INTEGER);
    btBvhTriangleMeshShape shape(&arrays, true, false);
    lo = shape.getLocalAabbMin();
    hi = shape.getLocalAabbMax();
}

bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i) {
        const float x = a[i], y = b[i];
        if (std::memcmp(&x, &y, sizeof x) != 0) return false;
    }
    return true;
}

// A bent, sloping open channel like a track piece's wall.
engine::Mesh Channel() {
    std::vector<engine::TubeFrame> frames;
    for (int k = 0; k <= 40; ++k) {
        const float a = 0.02f * static_cast<float>(k);
        frames.push_back({{30 * std::sin(a), -0.1f * static_cast<float>(k), 30 * (1 - std::cos(a))},
                          {std::cos(a), -0.1f, std::sin(a)},
                          {0, 1, 0}});
    }
    engine::TubeSettings settings;
    settings.radius = 2.5f;
    settings.arcDegrees = 240;
    return engine::MeshBuilder::Tube(frames, settings);
}

// Corners on both zeros and ties at the extremes: which corner Bullet keeps shows in a zero's sign.
engine::Mesh Zeros() {
    engine::Mesh m;
    m.positions = {{-0.0f, 0.0f, 1}, {0.0f, -0.0f, -0.0f}, {0.0f, 2, -0.0f}, {-0.0f, -0.0f, 0.0f}, {1, 2, 0.0f}};
    m.normals.assign(m.positions.size(), Vec3{0, 0, 1});
    m.uvs.assign(m.positions.size(), engine::Vec2{0, 0});
    m.indices = {0, 1, 2, 3, 4, 2, 1, 3, 4};
    return m;
}

// Every corner at or below zero, so the greatest coordinates are zeros of both signs.
engine::Mesh ZerosBelow() {
    engine::Mesh m;
    m.positions = {{-1, -0.0f, -0.0f}, {-0.0f, -2, 0.0f}, {0.0f, -0.0f, -1}};
    m.normals.assign(m.positions.size(), Vec3{0, 0, 1});
    m.uvs.assign(m.positions.size(), engine::Vec2{0, 0});
    m.indices = {0, 1, 2};
    return m;
}

TEST(TriangleBox, IsTheBoxBulletFindsToTheBit) {
    const engine::Mesh meshes[] = {Channel(), engine::MeshBuilder::Box({3, 1, 2}), Zeros(), ZerosBelow()};
    for (const engine::Mesh& mesh : meshes) {
        SCOPED_TRACE(mesh.VertexCount());
        btVector3 lo, hi, bulletLo, bulletHi;
        ASSERT_TRUE(engine::physics_detail::TriangleBox(mesh, lo, hi));
        BulletsBox(mesh, bulletLo, bulletHi);
        EXPECT_TRUE(SameBits(lo, bulletLo)) << lo.x() << " " << lo.y() << " " << lo.z();
        EXPECT_TRUE(SameBits(hi, bulletHi)) << hi.x() << " " << hi.y() << " " << hi.z();
    }
    btVector3 lo, hi;
    EXPECT_FALSE(engine::physics_detail::TriangleBox(engine::Mesh{}, lo, hi)) << "Bullet finds an empty mesh's box";
}

}  // namespace
