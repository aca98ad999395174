#pragma once
// Builders for the primitive meshes the content needs: box, sphere, capsule, cylinder, plane and
// the slide tube swept along a list of frames. Every mesh is centred on its local origin (the
// tube excepted, which lies where its frames are), has normals and uvs, and faces outwards,
// except the tube, whose triangles face its axis because racers ride inside it. Counts below a
// builder's minimum are raised to it and negative sizes are taken as their magnitude, so a bad
// setting gives a coarse mesh rather than a broken one; callers that read sizes from data log.
#include <span>

#include "engine/mesh/Mesh.hpp"

namespace engine {

// One cross-section of a tube: the centre line point, the direction of travel and the up
// direction that fixes the ring's roll. Neither vector needs to be unit length or perpendicular:
// up is made perpendicular to the tangent, and a degenerate one is taken from the previous frame.
struct TubeFrame {
    Vec3 position{0, 0, 0};
    Vec3 tangent{0, 0, 1};
    Vec3 up{0, 1, 0};
};

struct TubeSettings {
    float radius = 1;
    int sides = 16;               // segments around the ring, at least 3
    Vec2 uvScale{1, 1};           // u: once around the ring; v: per metre along the centre line
    // Angle of wall around the centre line, centred on the bottom (the frame's -up). Below 360
    // the tube is an open channel; at 360 it is closed, with the uv seam on top.
    float arcDegrees = 360;
};

namespace MeshBuilder {

// A box of the given full size.
Mesh Box(Vec3 size = {1, 1, 1});
// A latitude / longitude sphere.
Mesh Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
// A capsule along y; height is the total height including both caps (at least 2 x radius).
Mesh Capsule(float radius = 0.5f, float height = 2, int sides = 24, int capRings = 8);
// A closed cylinder along y, centred on the origin.
Mesh Cylinder(float radius = 0.5f, float height = 2, int sides = 24);
// A flat grid in the xz plane facing +y.
Mesh Plane(float width = 10, float depth = 10, int subdivisionsX = 1, int subdivisionsZ = 1);
// A tube swept through the frames in order; fewer than two frames, or a zero radius, give an
// empty mesh. v grows with the distance travelled along the frames' positions.
Mesh Tube(std::span<const TubeFrame> frames, const TubeSettings& settings = {});

}  // namespace MeshBuilder

}  // namespace engine
