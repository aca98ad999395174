#pragma once
// Small value types the canvas components share: where content sits in a box, and padding.
#include "engine/render/TextAnchor.hpp"

namespace engine {

// Horizontal fraction (0 left, 0.5 centre, 1 right) and vertical fraction measured downwards
// (0 top, 0.5 middle, 1 bottom), the way layout groups place content.
inline float AlignmentOnAxis(TextAnchor a, int axis) {
    const int i = static_cast<int>(a);
    return axis == 0 ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace engine
