#pragma once
// A designer-drawn curve: keyframes (time, value) joined by cubic Hermite segments, each key
// carrying the slope the curve leaves it with (out) and arrives with (in). Linear() builds a
// polyline, Smooth() rounds the corners with Catmull-Rom slopes, and explicit tangents give full
// control; an infinite tangent holds the segment's start value (a step). Outside its keys the
// curve holds the first and last values. Used as a custom ease, it is read at the tween's
// normalised time, so ease curves are drawn over 0..1.
// Copies share their keys until one of them changes its own (AddKey), so a curve handed by
// value to every boost or landing of a race costs no allocation.
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight segments through the points.
    static AnimationCurve Linear(std::span<const Vec2> points);
    // Smooth through the points (Catmull-Rom slopes; flat at the two ends).
    static AnimationCurve Smooth(std::span<const Vec2> points);
    // From (t0, v0) to (t1, v1) with flat ends: the classic ease-in-out S.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Keeps the keys ordered by time; a key at the time of an existing key replaces it.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const;
    bool Empty() const { return Keys().empty(); }

    // 0 for a curve without keys.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe>& OwnKeys();  // this curve's own keys, copied first if shared

    std::shared_ptr<std::vector<Keyframe>> m_Keys;  // null: no keys
};

}  // namespace engine
