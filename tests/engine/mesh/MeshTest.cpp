/*
 * Checks the mesh builders and the mesh operations on their output. The builder tests make
 * primitives and tubes, then walk their index lists three at a time, comparing the geometry of the
 * triangles with the stored normals and the expected size. The mesh tests start from built shapes,
 * damage or alter copies, and look at what validation reports or how two meshes merge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/mesh/MeshBuilder.hpp"
#include "support/Near.hpp"

using namespace engine;

namespace {

using testing_support::ExpectNear;

// t is the offset of the triangle's first index, not its number. The result is not unit length (it
// is twice the area long), so callers use only its sign or direction. It points to the side from
// which the corners run counter-clockwise.
Vec3 FaceNormal(const Mesh& m, std::size_t t) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    return glm::cross(b - a, c - a);
}

// For a closed shape around the origin this also serves as the outward direction at the triangle.
Vec3 Centroid(const Mesh& m, std::size_t t) {
    return (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
}

// The path runs along +z from the origin with y up. It is (count - 1) * spacing long, so 5 frames
// at 2.5 span 10.
std::vector<TubeFrame> StraightFrames(int count, float spacing) {
    std::vector<TubeFrame> frames;
    for (int i = 0; i < count; ++i) frames.push_back({{0, 0, spacing * static_cast<float>(i)}, {0, 0, 1}, {0, 1, 0}});
    return frames;
}

}  // namespace

// Every primitive: consistent arrays, unit normals, triangles wound the way their normals point,
// the surface facing away from the centre, and the bounds the sizes ask for.
TEST(MeshBuilderTest, PrimitivesAreConsistentAndFaceOutwards) {
    struct Case {
        const char* name;
        Mesh mesh;
        Vec3 size;
        bool closed;  // faces point away from the origin
    };
    // Odd input has set results: a capsule of height 0.5 and radius 1 grows to its diameter of 2,
    // negative box sides count by their absolute value, and plane counts of 0 and -3 still give a
    // full-size plane.
    const Case cases[] = {
        {"box", MeshBuilder::Box({2, 4, 6}), {2, 4, 6}, true},
        {"sphere", MeshBuilder::Sphere(1.5f, 12, 8), {3, 3, 3}, true},
        {"capsule", MeshBuilder::Capsule(0.5f, 3, 12, 4), {1, 3, 1}, true},
        {"short capsule becomes a sphere", MeshBuilder::Capsule(1, 0.5f, 12, 4), {2, 2, 2}, true},
        {"cylinder", MeshBuilder::Cylinder(1, 2, 16), {2, 2, 2}, true},
        {"plane", MeshBuilder::Plane(4, 2, 3, 2), {4, 0, 2}, false},
        {"negative sizes", MeshBuilder::Box({-2, 1, -3}), {2, 1, 3}, true},
        {"counts below the minimum", MeshBuilder::Plane(1, 1, 0, -3), {1, 0, 1}, false},
    };
    for (const Case& c : cases) {
        const Mesh& m = c.mesh;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.Validate(), "");
        // An empty mesh would otherwise pass the loops below without a single check.
        ASSERT_GT(m.TriangleCount(), 0u);
        // Stops the case here on a mismatch, because the triangle loop reads normals by vertex
        // index.
        ASSERT_EQ(m.normals.size(), m.VertexCount());
        ASSERT_EQ(m.uvs.size(), m.VertexCount());
        for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 face = FaceNormal(m, t);
            // The sum points the same way as the average normal, and only the sign of the dot
            // product matters, so it is not normalised.
            const Vec3 vertexSum = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            ASSERT_GT(glm::dot(face, vertexSum), 0.0f) << "triangle " << t / 3;
            // A flat plane passes through the origin, where this dot product would be zero, so
            // open shapes are checked for facing up instead.
            if (c.closed) ASSERT_GT(glm::dot(face, Centroid(m, t)), 0.0f) << "triangle " << t / 3;
            else ASSERT_GT(face.y, 0.0f);
        }
        ExpectNear(m.GetBounds().Size(), c.size, 1e-4f, "size");
        ExpectNear(m.GetBounds().Center(), Vec3{0, 0, 0}, 1e-4f, "centre");
    }
}

TEST(MeshBuilderTest, TubeWallFacesItsAxisAndUvsFollowDistance) {
    TubeSettings s;
    s.radius = 2;
    s.sides = 8;
    s.uvScale = {3, 0.5f};
    const auto frames = StraightFrames(5, 2.5f);  // 10 m long
    const Mesh m = MeshBuilder::Tube(frames, s);
    EXPECT_EQ(m.Validate(), "");
    EXPECT_EQ(m.VertexCount(), 5u * 9u);  // the seam vertex is doubled for the uvs
    // Four gaps between five rings, eight sides each, two triangles per side: 64.
    EXPECT_EQ(m.TriangleCount(), 4u * 8u * 2u);
    for (std::size_t i = 0; i < m.VertexCount(); ++i) {
        const Vec3 p = m.positions[i];
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0f, 1e-4f);
        // The axis is the z axis, so dropping z and dividing by the radius of 2 gives a unit
        // vector pointing inwards.
        const Vec3 towardAxis = Vec3{-p.x, -p.y, 0} / 2.0f;
        ExpectNear(m.normals[i], towardAxis, 1e-4f, "normal");
    }
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 c = Centroid(m, t);
        // The centroid without its z points from the axis out to the wall, so a negative product
        // means the triangle faces in.
        ASSERT_LT(glm::dot(FaceNormal(m, t), Vec3{c.x, c.y, 0}), 0.0f) << "triangle " << t / 3 << " faces out";
    }
    // v grows with metres along the centre line times the scale; u goes once round.
    float maxU = 0, maxV = 0;
    for (const Vec2& uv : m.uvs) {
        maxU = std::max(maxU, uv.x);
        maxV = std::max(maxV, uv.y);
    }
    // One full turn times the u scale of 3; below, 10 m times the v scale of 0.5 gives 5.
    EXPECT_FLOAT_EQ(maxU, 3.0f);
    EXPECT_FLOAT_EQ(maxV, 5.0f);
    // The first ring vertex sits on top (the closed ring's seam), the middle one at the bottom.
    ExpectNear(m.positions[0], {0, 2, 0}, 1e-4f, "seam");
    // Vertex 4 of 8 sides is half a turn from the seam.
    ExpectNear(m.positions[4], {0, -2, 0}, 1e-4f, "bottom");
}

TEST(MeshBuilderTest, OpenTubeIsAChannelAroundTheBottom) {
    TubeSettings s;
    s.radius = 1;
    s.sides = 6;
    s.arcDegrees = 180;
    const Mesh m = MeshBuilder::Tube(StraightFrames(3, 1), s);
    ASSERT_FALSE(m.IsEmpty());
    for (const Vec3& p : m.positions) EXPECT_LE(p.y, 1e-5f);
    // Six sides over 180 degrees are 30 degrees each, so the middle vertex lands exactly at the
    // bottom, one radius down.
    EXPECT_NEAR(m.GetBounds().min.y, -1.0f, 1e-5f);
    // A half circle is as wide as the full tube at its open edges: 2 for a radius of 1.
    EXPECT_NEAR(m.GetBounds().Size().x, 2.0f, 1e-5f);
}

TEST(MeshBuilderTest, TubeSurvivesDegenerateFramesAndRejectsTooFew) {
    // Zero tangent, up along the tangent, a repeated point: the rings borrow from neighbours.
    std::vector<TubeFrame> frames = {
        {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
        {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}},
        {{1, 0, 2}, {1, 0, 1}, {0, 1, 0}},
    };
    const Mesh m = MeshBuilder::Tube(frames, {});
    EXPECT_EQ(m.Validate(), "");
    // No frame is dropped, not even the repeated point: four rings of 17, which is 16 sides plus
    // the doubled seam vertex.
    EXPECT_EQ(m.VertexCount(), 4u * 17u);

    // A single ring has nothing to join to, so the result is an empty mesh; a zero radius gives
    // the same.
    EXPECT_TRUE(MeshBuilder::Tube(std::span<const TubeFrame>(frames.data(), 1), {}).IsEmpty());
    TubeSettings zero;
    zero.radius = 0;
    EXPECT_TRUE(MeshBuilder::Tube(frames, zero).IsEmpty());
}

TEST(MeshTest, ValidateNamesTheFault) {
    struct Case {
        const char* name;
        Mesh mesh;
        const char* fragment;
    };
    // Each case copies this mesh and breaks one thing, so the message can come only from that
    // fault.
    Mesh base = MeshBuilder::Plane(1, 1);
    Mesh badIndex = base;
    badIndex.indices[2] = 99;
    Mesh partial = base;
    partial.indices.pop_back();
    Mesh fewNormals = base;
    fewNormals.normals.pop_back();
    Mesh nan = base;
    nan.positions[1].y = std::nanf("");
    const Case cases[] = {
        {"index past the vertices", badIndex, "99"},
        {"partial triangle", partial, "multiple of three"},
        {"normal count", fewNormals, "normals"},
        {"not finite", nan, "finite"},
    };
    EXPECT_EQ(base.Validate(), "");
    // Only a telling fragment is matched, which leaves the rest of the wording free to change.
    for (const Case& c : cases) EXPECT_NE(c.mesh.Validate().find(c.fragment), std::string::npos) << c.name;
}

TEST(MeshTest, AppendOffsetsIndicesAndKeepsAttributesAligned) {
    Mesh a = MeshBuilder::Box();
    Mesh b = MeshBuilder::Plane(2, 2);
    b.normals.clear();  // the appended part gets default normals
    b.colors.assign(b.VertexCount(), Color{1, 0, 0, 1});
    // The plane lies at y = 0; lifting one vertex to 5 lets the last check show that the merged
    // bounds cover the appended part.
    b.positions[0] += Vec3{0, 5, 0};
    // Taken before the append, since afterwards a's counts include b's.
    const std::size_t aVerts = a.VertexCount(), aIdx = a.indices.size();
    a.Append(b);
    EXPECT_EQ(a.Validate(), "");
    // b's indices counted from its own first vertex, so they move up by the number of vertices a
    // already had.
    EXPECT_EQ(a.indices[aIdx], b.indices[0] + aVerts);
    EXPECT_EQ(a.normals.size(), a.VertexCount());
    EXPECT_EQ(a.colors.size(), a.VertexCount());
    // The front vertex is the box's and carries the default colour; the back one is the plane's
    // and keeps its red.
    EXPECT_EQ(a.colors.front(), Color{});
    EXPECT_EQ(a.colors.back(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(a.GetBounds().max.y, 5.0f);
}
