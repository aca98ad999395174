#pragma once
// Inside the tween library: a tween of a plain value through a getter and a setter.
#include <cmath>
#include <functional>

#include "engine/math/Math.hpp"
#include "engine/tween/detail/TweenCore.hpp"

namespace engine::detail {

// a + (b - a) * t, unclamped (overshooting eases and incremental loops leave [0, 1]).
inline float Blend(float a, float b, float t) {
    return a + (b - a) * t;
}
inline double Blend(double a, double b, float t) {
    return a + (b - a) * static_cast<double>(t);
}
inline int Blend(int a, int b, float t) {
    const double v = static_cast<double>(a) + (static_cast<double>(b) - a) * static_cast<double>(t);
    return static_cast<int>(std::nearbyint(v));  // halves to even, as everywhere in the game
}
inline Vec2 Blend(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Blend(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Vec4 Blend(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * t;
}
inline Color Blend(Color a, Color b, float t) {
    return Color{Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}

template <class T>
T Offset(T a, T b) {
    return a + b;
}
inline Color Offset(Color a, Color b) {
    return Color{a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

template <class T>
class ValueCore : public TweenerCore {
public:
    ValueCore(std::function<T()> getter, std::function<void(T)> setter, T end)
        : m_Get(std::move(getter)), m_Set(std::move(setter)), m_End(end) {}

protected:
    void Begin() override {
        m_From = m_Get();
        m_To = relative ? Offset(m_From, m_End) : m_End;
    }
    void Apply(float x, int increments) override {
        m_Set(Blend(m_From, m_To, x + static_cast<float>(increments)));
    }

private:
    std::function<T()> m_Get;
    std::function<void(T)> m_Set;
    T m_End;
    T m_From{};
    T m_To{};
};

}  // namespace engine::detail
