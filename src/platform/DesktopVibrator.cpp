/*
 * Checks each vibration request and records the accepted ones in a ring that Played reads back,
 * oldest first. The public calls validate their own arguments and hand over to Play, the one place
 * that writes the ring and tests for a vibrator. Where amplitudes are not supported, the requests
 * are reduced before they reach Play, so the record shows what the device would play and not what
 * was asked.
 */
#include "platform/DesktopVibrator.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace platform {

namespace {
std::string_view KindName(Vibration::Kind k) {
    switch (k) {
        case Vibration::Kind::OneShot:
            return "one_shot";
        case Vibration::Kind::Pattern:
            return "pattern";
        case Vibration::Kind::Waveform:
            return "waveform";
        case Vibration::Kind::Default:
            return "default";
        case Vibration::Kind::Cancel:
            break;
    }
    return "cancel";
}

// The device's "default strength" marker for a one-shot.
constexpr int kDefaultAmplitude = -1;
}  // namespace

void to_json(nlohmann::ordered_json& j, const Vibration& v) {
    j = nlohmann::ordered_json{{"kind", KindName(v.kind)},
                               {"timings", v.timings},
                               {"amplitudes", v.amplitudes},
                               {"repeat", v.repeat}};
}

DesktopVibrator::DesktopVibrator(std::shared_ptr<PlatformSettings> settings)
    : m_Settings(std::move(settings)), m_Ring(kKept) {
    // Play refills these vectors in place, so up to kRoom times cost no allocation. A longer
    // pattern is still kept whole, but its vector has to grow.
    for (Vibration& v : m_Ring) {
        v.timings.reserve(kRoom);
        v.amplitudes.reserve(kRoom);
    }
}

bool DesktopVibrator::HasVibrator() {
    return m_Settings->vibrator.hasVibrator;
}

void DesktopVibrator::Play(Vibration::Kind kind, std::span<const std::int64_t> timings,
                           std::span<const int> amplitudes, int repeat) {
    // A waveform's amplitudes are limited to 0-255; a one-shot's were checked by its caller (it
    // may carry the default-strength marker).
    const bool limit = kind == Vibration::Kind::Waveform;
    // This runs before the vibrator test, so bad amplitudes are logged even on a device that plays
    // nothing.
    if (limit)
        for (int a : amplitudes)
            if (a < 0 || a > 255)
                engine::Log::Warning("Vibration amplitude {} is outside 0-255; using {}", a, std::clamp(a, 0, 255));
    if (!m_Settings->vibrator.hasVibrator) return;
    Vibration& v = m_Ring[m_Next];
    // After slot 255 comes slot 0 again, while m_Count stops at 256.
    m_Next = (m_Next + 1) % kKept;
    m_Count = std::min(m_Count + 1, kKept);
    v.kind = kind;
    v.timings.assign(timings.begin(), timings.end());
    v.amplitudes.clear();
    // In a waveform 300 is kept as 255 and -5 as 0; a one-shot's -1 marker passes through
    // unchanged.
    for (int a : amplitudes) v.amplitudes.push_back(limit ? std::clamp(a, 0, 255) : a);
    v.repeat = repeat;
}

bool DesktopVibrator::CheckPattern(const Timings& timings, int repeat) const {
    if (timings.empty() ||
        std::any_of(timings.begin(), timings.end(), [](std::int64_t t) { return t < 0; })) {
        engine::Log::Error("Vibration pattern needs at least one time and no negative times; not played");
        return false;
    }
    // -1 is what the calls without a repeat pass. With 3 times, -1 to 2 are accepted. The cast
    // keeps the comparison signed; against an unsigned size, -1 would turn into a huge number.
    if (repeat < -1 || repeat >= static_cast<int>(timings.size())) {
        engine::Log::Error("Vibration repeat index {} is outside its {} times; not played", repeat,
                           timings.size());
        return false;
    }
    return true;
}

void DesktopVibrator::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) {
        engine::Log::Warning("Vibration of {} ms is not played", milliseconds);
        return;
    }
    // The span points at the parameter itself, which is enough because Play copies the times
    // before it returns.
    Play(Vibration::Kind::OneShot, {&milliseconds, 1}, {}, -1);
}

void DesktopVibrator::VibrateOneShot(std::int64_t milliseconds, int amplitude) {
    if (milliseconds <= 0) {
        engine::Log::Warning("Vibration of {} ms is not played", milliseconds);
        return;
    }
    // Below the API level the amplitude is neither checked nor recorded, so an odd value gives no
    // warning there.
    if (!AmplitudesSupported()) return Play(Vibration::Kind::OneShot, {&milliseconds, 1}, {}, -1);
    // The marker -1 is let through first; otherwise 0 becomes 1 and 300 becomes 255.
    if (amplitude != kDefaultAmplitude && (amplitude < 1 || amplitude > 255)) {
        int clamped = std::clamp(amplitude, 1, 255);
        engine::Log::Warning("Vibration amplitude {} is outside 1-255; using {}", amplitude, clamped);
        amplitude = clamped;
    }
    Play(Vibration::Kind::OneShot, {&milliseconds, 1}, {&amplitude, 1}, -1);
}

void DesktopVibrator::VibratePattern(const Timings& timings, int repeat) {
    if (!CheckPattern(timings, repeat)) return;
    Play(Vibration::Kind::Pattern, timings, {}, repeat);
}

void DesktopVibrator::VibrateWaveform(const Timings& timings, const Amplitudes& amplitudes, int repeat) {
    if (!CheckPattern(timings, repeat)) return;
    // Tested before the sizes are compared: the amplitudes are dropped here, so their count does
    // not matter.
    if (!AmplitudesSupported()) return Play(Vibration::Kind::Pattern, timings, {}, repeat);
    if (amplitudes.size() != timings.size()) {
        engine::Log::Error("Vibration waveform has {} times but {} amplitudes; not played", timings.size(),
                           amplitudes.size());
        return;
    }
    Play(Vibration::Kind::Waveform, timings, amplitudes, repeat);
}

void DesktopVibrator::VibrateDefault() {
    Play(Vibration::Kind::Default, {}, {}, -1);
}

void DesktopVibrator::Cancel() {
    // A cancel takes a slot of its own in the record and leaves the earlier entries in place.
    Play(Vibration::Kind::Cancel, {}, {}, -1);
}

std::vector<Vibration> DesktopVibrator::Played() {
    std::vector<Vibration> out;
    out.reserve(m_Count);
    // Until the ring is full, slot 0 is the oldest; after that it is the slot due to be
    // overwritten next. After 300 plays m_Next is 44, which holds the 45th play, and the list runs
    // from there to the 300th.
    const std::size_t oldest = m_Count < kKept ? 0 : m_Next;
    for (std::size_t i = 0; i < m_Count; ++i) out.push_back(m_Ring[(oldest + i) % kKept]);
    return out;
}

}  // namespace platform
