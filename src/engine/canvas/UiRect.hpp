#pragma once
// An axis-aligned rectangle by its lower-left corner and size, in the units of the space it was
// taken in (a rect transform's local units, or screen pixels). Widths may be negative when a
// layout squeezes an element below nothing; Contains then never answers true.
#include "engine/math/Math.hpp"

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    static UiRect MinMax(Vec2 min, Vec2 max) { return UiRect{min.x, min.y, max.x - min.x, max.y - min.y}; }
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Position() const { return {x, y}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, as a tap exactly on a border still lands.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
