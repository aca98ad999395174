#pragma once
// The game's one random source, seedable. Integer ranges exclude the maximum, float ranges
// include it, as the game was written for. Tests and `--seed` fix the seed.
#include <cstdint>
#include <random>

#include "engine/math/Math.hpp"

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t GetSeed() const { return m_Seed; }

    int Range(int minInclusive, int maxExclusive);     // returns min when max <= min
    float Range(float minInclusive, float maxInclusive);
    float Value();                                     // [0, 1]
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Quat Rotation();
    bool Chance(float probability) { return Value() < probability; }

private:
    std::uint32_t m_Seed = 0;
    std::mt19937 m_Gen;
};

}  // namespace engine
