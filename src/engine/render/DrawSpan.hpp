#pragma once
// A stretch of the line the game lays its world out along (for a racing game, metres along the
// track), for drawing only what a camera can reach. A renderer says where on the line it lies
// (Renderer::Span) and a camera how far along it sees (Camera::Reach); the window skips a
// renderer whose span misses the camera's reach, before it looks at the renderer's bounds.
//
// The default span is the whole line, so a renderer nobody placed and a camera nobody limited
// draw as they always did. The test is a pair of comparisons: the game may move a camera's reach
// every frame and place thousands of renderers without the window paying for it. Placing a
// renderer or moving a reach changes neither the scene's shape nor anything the game reads.
#include <limits>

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

}  // namespace engine
