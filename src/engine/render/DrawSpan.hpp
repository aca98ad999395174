#pragma once
// A stretch of the line the game lays its world out along (for a racing game, metres along the
// track), for drawing only what a camera can reach. A renderer says where on the line it lies
// (Renderer::Span) and a camera how far along it sees (Camera::Reach). A renderer whose span
// misses the camera's reach and that the walls the camera stands between hide (DrawWalls) is
// left out by the window, or, for an opaque mesh, drawn only if its box shows past the nearer
// work: the walls are a quick guess, the window's occlusion test the exact answer.
//
// The default span is the whole line, so a renderer nobody placed and a camera nobody limited
// draw as they always did. The tests are a few comparisons and dot products: the game may move a
// camera's reach every frame and place thousands of renderers without the window paying for it.
// Placing a renderer or moving a reach changes neither the scene's shape nor anything the game
// reads.
#include <limits>

#include "engine/math/Math.hpp"
#include "engine/mesh/Mesh.hpp"

namespace engine {

struct DrawSpan {
    float from = -std::numeric_limits<float>::infinity();
    float to = std::numeric_limits<float>::infinity();

    static constexpr DrawSpan Whole() { return {}; }
    // Inclusive at both ends.
    constexpr bool Overlaps(const DrawSpan& other) const { return from <= other.to && other.from <= to; }
    constexpr bool IsWhole() const {
        return from == -std::numeric_limits<float>::infinity() && to == std::numeric_limits<float>::infinity();
    }
    // Both ends numbers (infinite ends allowed) and from no greater than to.
    constexpr bool IsValid() const { return from <= to; }
    friend constexpr bool operator==(const DrawSpan&, const DrawSpan&) = default;
};

// What hides the world past a camera's reach: closed walls all of it; an open channel what lies
// below every one of its planes, each through the camera's eye and one rim of the channel at
// one place along it (normal pointing out of the channel). A sight line that leaves the channel
// passes over a rim somewhere, so whatever rises above that rim's plane may show and is drawn,
// however far along it lies.
struct DrawWalls {
    static constexpr int kMostPlanes = 48;

    bool closed = true;
    int planeCount = 0;
    Vec4 planes[kMostPlanes]{};  // (normal, offset): points p with dot(normal, p) + offset < 0 are below

    static DrawWalls Closed() { return {}; }
    static DrawWalls Open() {
        DrawWalls w;
        w.closed = false;
        return w;
    }
    // Adds a plane; false when the walls hold kMostPlanes already.
    bool Add(Vec4 plane) {
        if (planeCount >= kMostPlanes) return false;
        planes[planeCount++] = plane;
        return true;
    }
    // Whether the whole box is hidden (open walls of no plane hide nothing).
    bool Hide(const Bounds& b) const {
        if (closed) return true;
        if (planeCount == 0) return false;
        for (int i = 0; i < planeCount; ++i) {
            const Vec4& p = planes[i];
            // The box's corner farthest out along the plane's normal.
            const Vec3 out{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z};
            if (p.x * out.x + p.y * out.y + p.z * out.z + p.w >= 0) return false;
        }
        return true;
    }
};

}  // namespace engine
