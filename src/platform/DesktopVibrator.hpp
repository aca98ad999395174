#pragma once
// The vibrator on the desktop: nothing shakes, but what is played is kept (the last kKept
// vibrations, so a long run of races does not grow; the record is a ring of entries made with
// room for kRoom times each, so a buzz in a race asks nothing of the heap), after the device's
// rules: amplitudes only from API level 26 (below that a one-shot plays at the one strength and a
// waveform as its timing pattern), amplitudes limited to 1-255 (0 allowed inside a waveform), and a
// malformed pattern (negative times, a repeat index outside it, amplitudes not matching the
// timings) logged and not played. A device without a vibrator plays nothing.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/PlatformSettings.hpp"
#include "platform/Vibrator.hpp"

namespace platform {

class DesktopVibrator final : public IVibrator {
public:
    // From this API level the vibrator takes amplitudes.
    static constexpr int kAmplitudeApiLevel = 26;
    // How many of the latest vibrations Played() keeps.
    static constexpr std::size_t kKept = 256;
    // The times (and amplitudes) each kept entry has room for; the game's longest pattern has 8.
    static constexpr std::size_t kRoom = 8;

    explicit DesktopVibrator(std::shared_ptr<PlatformSettings> settings);

#define PLATFORM_CALL(R, N, P, A) R N P override;
#include "platform/Vibrator.inc"
#undef PLATFORM_CALL

private:
    bool AmplitudesSupported() const {
        return m_Settings->application.apiLevel >= kAmplitudeApiLevel;
    }
    bool CheckPattern(const Timings& timings, int repeat) const;
    // Keeps one vibration in the ring, over its oldest once the ring is full.
    void Play(Vibration::Kind kind, std::span<const std::int64_t> timings, std::span<const int> amplitudes,
              int repeat);
    std::shared_ptr<PlatformSettings> m_Settings;
    std::vector<Vibration> m_Ring;  // kKept entries, the oldest at m_Next once the ring is full
    std::size_t m_Next = 0;
    std::size_t m_Count = 0;
};

}  // namespace platform
