#pragma once
// Easing: the curve that maps a tween's normalised time (0..1) onto its progress. Every ease
// reads exactly 0 at t = 0 and 1 at t = 1; Back, Elastic and the Flash family leave [0, 1] in
// between. The Penner families are written once, as their "In" form: Out is the In curve
// mirrored (1 - In(1 - t)) and InOut joins the two halves, with Penner's wider InOut overshoot
// for Back and longer period for Elastic.
#include <string_view>

namespace engine {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    // Blinks between start and end `flashes` times before settling on the end; the In / Out /
    // InOut forms bunch the blinks towards the end, the start or both ends.
    Flash, InFlash, OutFlash, InOutFlash,
};
// clang-format on

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// Shape parameters of the eases that have them; the defaults are the classic values.
struct EaseParams {
    float overshoot = 1.70158f;  // Back: how far it swings past the ends
    float amplitude = 1.0f;      // Elastic: peak of the wobble (values below 1 read as 1)
    float period = 0.0f;         // Elastic: wobble period in normalised time; 0 picks 0.3 (0.45 for InOut)
    int flashes = 3;             // Flash: blinks, rounded up to an odd count so it ends on the end value
};

float Evaluate(Ease ease, float t);
float Evaluate(Ease ease, float t, const EaseParams& params);

// "OutQuad" and so on, for logs and data files; Parse returns false for an unknown name.
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
