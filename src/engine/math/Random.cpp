#include "engine/math/Random.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Only the raw mt19937 output is used, mapped onto ranges by hand: the standard distributions
// are free to differ between library versions, and a seeded run must replay the same everywhere.
// The shapes are drawn by rejection rather than with sin/cos for the same reason.

void Random::Seed(std::uint32_t seed) {
    m_Seed = seed;
    m_Gen.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    // Reject the top sliver of the 32-bit range that would favour low values.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
        draw = m_Gen();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // Dividing by 2^32 - 1 reaches 1 exactly on the top draw: both ends are included.
    return static_cast<float>(static_cast<double>(m_Gen()) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float v = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding in the sum may step just past an end.
    return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (Vector3f::SqrMagnitude(p) <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        const Vec3 p = InsideUnitSphere();
        const float sqr = Vector3f::SqrMagnitude(p);
        if (sqr > 1e-4f) return p / std::sqrt(sqr);  // near the centre the direction is noise
    }
}

Quat Random::Rotation() {
    // A point drawn evenly in the 4D unit ball, pushed onto its surface, is an even rotation.
    for (;;) {
        const Quat q(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const float sqr = Quaternions::Dot(q, q);
        if (sqr <= 1.0f && sqr > 1e-4f) return Quaternions::Normalize(q);
    }
}

}  // namespace engine
