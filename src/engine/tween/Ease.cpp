/*
 * Turns normalised time into eased progress, and converts eases to and from their names. The
 * public Evaluate fixes both ends, handles Linear and the flash curves itself, and splits the
 * remaining enum values by arithmetic into a family and one of three variants. In holds the base
 * shapes, Out mostly mirrors them, and InOut joins half of each. The order of the Ease values,
 * Family and kNames must therefore stay in step.
 */
#include "engine/tween/Ease.hpp"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Evaluate casts a computed number to this type, so the order must match the groups of three in
// kNames.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };

// Four parabolas that meet at the value 1. The first ends at t = 1 / 2.75, where 7.5625 * t * t is
// exactly 1 on paper; each later one is shifted to its own low point and raised so that it starts
// from 1 again, as in 0.25 + 0.75 for the second.
float BounceOut(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// Elastic amplitude and the phase shift that keeps the curve anchored at its ends.
void ElasticShape(const EaseParams& p, float period, float& amplitude, float& shift) {
    amplitude = p.amplitude;
    // The arcsine needs 1 / amplitude to be at most 1, so smaller amplitudes are raised to 1. Its
    // arcsine is a quarter turn, which is why the shift becomes period / 4 and agrees with the
    // other branch at amplitude 1.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        shift = period / 4.0f;
    } else {
        shift = period / kTwoPi * std::asin(1.0f / amplitude);
    }
}

float In(Family f, float t, const EaseParams& p, float period) {
    switch (f) {
        case Family::Sine:
            return 1.0f - std::cos(t * kHalfPi);
        case Family::Quad:
            return t * t;
        case Family::Cubic:
            return t * t * t;
        case Family::Quart:
            return t * t * t * t;
        case Family::Quint:
            return t * t * t * t * t;
        case Family::Expo:
            // The exponential is still about 0.001 at t = 0, so the start is set to 0 explicitly.
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Family::Circ:
            return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
        case Family::Back:
            // Goes below 0 while t is less than overshoot / (overshoot + 1), the pull back before
            // the move: with an overshoot of 1.7 that lasts until about 0.63.
            return t * t * ((p.overshoot + 1.0f) * t - p.overshoot);
        case Family::Elastic: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            float a, s;
            ElasticShape(p, period, a, s);
            const float u = t - 1.0f;
            return -(a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / period));
        }
        case Family::Bounce:
            // Bounce is defined by its Out form, so here In is the mirrored one.
            return 1.0f - BounceOut(1.0f - t);
    }
    return t;
}

float Out(Family f, float t, const EaseParams& p, float period) {
    switch (f) {
        case Family::Bounce:
            return BounceOut(t);
        case Family::Elastic: {
            // Written out rather than mirrored: with an amplitude above 1 Penner's Out is not the
            // mirror image of his In.
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            float a, s;
            ElasticShape(p, period, a, s);
            return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
        }
        default:
            // Runs the In shape backwards and upside down: Quad at 0.25 gives 1 - 0.75 * 0.75 =
            // 0.4375.
            return 1.0f - In(f, 1.0f - t, p, period);
    }
}

// Takes the parameters by value because the Back overshoot is scaled up for the half-size curves.
// The period is chosen here, as its default is 0.45 rather than the 0.3 of the single variants.
// The halves meet at 0.5: Quad gives 0.125 at t = 0.25 and 0.875 at t = 0.75.
float InOut(Family f, float t, EaseParams p) {
    float period = p.period > 0.0f ? p.period : 0.45f;
    if (f == Family::Back) p.overshoot *= 1.525f;
    if (t < 0.5f) return 0.5f * In(f, 2.0f * t, p, period);
    return 0.5f + 0.5f * Out(f, 2.0f * t - 1.0f, p, period);
}

float FlashWave(float u, int flashes) {
    int n = flashes < 1 ? 1 : flashes;
    if (n % 2 == 0) ++n;  // an odd count of half waves ends on the end value
    // With 3 flashes the wave reaches 1 at u = 1/3, falls back to 0 at 2/3 and ends on 1. A
    // request for 4 runs as 5.
    return 0.5f * (1.0f - std::cos(kPi * static_cast<float>(n) * u));
}

// clang-format off
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};
// clang-format on

}  // namespace

float Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, EaseParams{});
}

float Evaluate(Ease ease, float t, const EaseParams& params) {
    // Exact ends for every curve, and NaN reads as the start.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const int index = static_cast<int>(ease);
    // A value outside the enum falls back to linear, which also keeps the family arithmetic below
    // in range.
    if (ease == Ease::Linear || index < 0 || index >= kEaseCount) return t;
    switch (ease) {
        case Ease::Flash:
            return FlashWave(t, params.flashes);
        case Ease::InFlash:
            // Squaring the time makes it run slowly at first, so the flashes crowd towards the
            // end; OutFlash does the reverse.
            return FlashWave(t * t, params.flashes);
        case Ease::OutFlash:
            return FlashWave(1.0f - (1.0f - t) * (1.0f - t), params.flashes);
        case Ease::InOutFlash:
            return FlashWave(InOut(Family::Quad, t, params), params.flashes);
        default:
            break;
    }
    // Linear is 0 and each family takes three values from 1 on. OutQuad is 5, so (5 - 1) / 3 = 1
    // selects Quad and (5 - 1) % 3 = 1 selects Out. The flash curves follow the last family and
    // must have returned before this point.
    const auto family = static_cast<Family>((index - 1) / 3);
    const float period = params.period > 0.0f ? params.period : 0.3f;
    switch ((index - 1) % 3) {
        case 0:
            return In(family, t, params, period);
        case 1:
            return Out(family, t, params, period);
        default:
            return InOut(family, t, params);
    }
}

// An out-of-range value is named Linear, matching how Evaluate treats it.
std::string_view EaseName(Ease ease) {
    const int index = static_cast<int>(ease);
    return index >= 0 && index < kEaseCount ? kNames[static_cast<std::size_t>(index)]
                                            : std::string_view("Linear");
}

// The match is exact, including case, and the position in kNames is the enum value. On failure out
// is left untouched, so a caller can preset a default.
bool ParseEase(std::string_view name, Ease& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
