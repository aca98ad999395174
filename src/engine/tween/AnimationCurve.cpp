/*
 * Stores keyframes in time order and evaluates the curve between them. The constructor sorts and
 * AddKey inserts in place, and Evaluate depends on that order for its binary search. The factories
 * build through the constructor first and fill in slopes afterwards, so their points may come
 * unsorted. Every later write goes through OwnKeys, which keeps an edit from showing up in other
 * curves that share the list.
 */
#include "engine/tween/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// A run of zero gives slope 0 instead of a division by zero, which covers two points at the same
// time.
float Slope(Vec2 a, Vec2 b) {
    const float dt = b.x - a.x;
    return dt > 0.0f ? (b.y - a.y) / dt : 0.0f;
}

std::vector<Keyframe> KeysAt(std::span<const Vec2> points) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (Vec2 p : points) keys.push_back(Keyframe{p.x, p.y, 0, 0});
    return keys;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    if (keys.empty()) return;
    // The sort is stable, so keys with equal times keep the order given. Two keys at 0.5 with
    // values 0 and 1 therefore form a jump from 0 up to 1; AddKey would replace the first instead.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    m_Keys = std::make_shared<std::vector<Keyframe>>(std::move(keys));
}

const std::vector<Keyframe>& AnimationCurve::Keys() const {
    static const std::vector<Keyframe> none;
    return m_Keys ? *m_Keys : none;
}

std::vector<Keyframe>& AnimationCurve::OwnKeys() {
    if (!m_Keys)
        m_Keys = std::make_shared<std::vector<Keyframe>>();
    else if (m_Keys.use_count() > 1)
        m_Keys = std::make_shared<std::vector<Keyframe>>(*m_Keys);
    return *m_Keys;
}

AnimationCurve AnimationCurve::Linear(std::span<const Vec2> points) {
    AnimationCurve curve(KeysAt(points));
    auto& k = curve.OwnKeys();
    for (std::size_t i = 0; i < k.size(); ++i) {
        // A Hermite segment whose end slopes both equal its chord slope is the straight chord.
        if (i > 0) k[i].inTangent = Slope({k[i - 1].time, k[i - 1].value}, {k[i].time, k[i].value});
        if (i + 1 < k.size())
            k[i].outTangent = Slope({k[i].time, k[i].value}, {k[i + 1].time, k[i + 1].value});
    }
    return curve;
}

AnimationCurve AnimationCurve::Smooth(std::span<const Vec2> points) {
    AnimationCurve curve(KeysAt(points));
    auto& k = curve.OwnKeys();
    // The slope at an inner key is that of the line between its neighbours: for (0,0), (1,1),
    // (2,4) the middle key gets 4 / 2 = 2. The end keys keep the 0 from KeysAt.
    for (std::size_t i = 1; i + 1 < k.size(); ++i) {
        const float m = Slope({k[i - 1].time, k[i - 1].value}, {k[i + 1].time, k[i + 1].value});
        k[i].inTangent = m;
        k[i].outTangent = m;
    }
    return curve;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
    std::vector<Keyframe>& keys = OwnKeys();
    // Finds the first key not earlier than the new one, which is either the key to replace or the
    // place to insert before.
    auto it = std::lower_bound(keys.begin(), keys.end(), key, ByTime);
    if (it != keys.end() && it->time == key.time)
        *it = key;
    else
        keys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (!m_Keys || m_Keys->empty()) return 0.0f;
    const std::vector<Keyframe>& keys = *m_Keys;
    if (!(time > keys.front().time)) return keys.front().value;  // NaN reads as the start
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above guarantee a key on each side, so next is neither the first key nor the
    // end. At a time shared by two keys the later one becomes the left key, so the value after the
    // jump is read.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // An infinite slope times a zero weight would be NaN, so a step is handled before the blend.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time while s runs from 0 to 1, hence the factor dt. EaseInOut(0, 0,
    // 2, 10) at time 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
