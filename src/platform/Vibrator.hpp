#pragma once
// The device vibrator: one-shots, timing patterns, waveforms with amplitudes, cancel.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Service.hpp"

namespace platform {

using Timings = std::vector<std::int64_t>;
using Amplitudes = std::vector<int>;

// One thing the vibrator did. Amplitudes are empty when the device played without them.
struct Vibration {
    enum class Kind { OneShot, Pattern, Waveform, Default, Cancel };
    Kind kind = Kind::OneShot;
    Timings timings;  // a one-shot: its duration alone
    Amplitudes amplitudes;
    int repeat = -1;
    friend bool operator==(const Vibration&, const Vibration&) = default;
};

void to_json(nlohmann::ordered_json& j, const Vibration& v);

class IVibrator : public Service {
public:
#define PLATFORM_CALL(R, N, P, A) virtual R N P = 0;
#include "platform/Vibrator.inc"
#undef PLATFORM_CALL
};

}  // namespace platform
