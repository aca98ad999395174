#include "foundation/services/Haptics.hpp"

#include "engine/core/Engine.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/services/PlatformServices.hpp"

namespace NimbariPackages::Tool::Vibrations {

namespace {
platform::IVibrator* Device() {
    if (!Vibrations::canVibrate) return nullptr;
    return foundation::CurrentVibrator();
}
}  // namespace

void Vibrations::Haptic(HapticTypes type, bool defaultToRegularVibrate) {
    platform::IVibrator* v = Device();
    if (!v) return;
    if (defaultToRegularVibrate) return v->VibrateDefault();
    // The vibrator drops the amplitudes itself on devices that cannot play them.
    switch (type) {
        case HapticTypes::Selection:
            return v->VibrateOneShot(LightDuration, LightAmplitude);
        case HapticTypes::Success:
            return v->VibrateWaveform({0, 20, 20, 80}, {0, 40, 0, 255}, -1);
        case HapticTypes::Warning:
            return v->VibrateWaveform({0, 80, 20, 40}, {0, 255, 0, 120}, -1);
        case HapticTypes::Failure:
            return v->VibrateWaveform({0, 40, 20, 40, 20, 80, 20, 20}, {0, 120, 0, 120, 0, 255, 0, 40}, -1);
        case HapticTypes::LightImpact:
            return v->VibrateWaveform({0, 20}, {0, 40}, -1);
        case HapticTypes::MediumImpact:
            return v->VibrateWaveform({0, 40}, {0, 120}, -1);
        case HapticTypes::HeavyImpact:
            return v->VibrateWaveform({0, 80}, {0, 255}, -1);
        case HapticTypes::None:
            return;
    }
}

void Vibrations::Vibrate() {
    if (platform::IVibrator* v = Device()) v->Vibrate(MediumDuration);
}

void Vibrations::ClearAllVibration() {
    if (platform::IVibrator* v = Device()) v->Cancel();
}

}  // namespace NimbariPackages::Tool::Vibrations

namespace Haptic {

using NimbariPackages::Tool::Vibrations::Vibrations;

HapticsSettings HapticsSettings::Defaults() {
    using NimbariPackages::Tool::Vibrations::HapticTypes;
    // Light cues for what happens often (buttons, pick-ups, jumps), heavier ones for hits and the
    // end of a run; the silences keep a burst of the same cue from buzzing without a break.
    const struct {
        HapticEvent event;
        HapticTypes type;
        float silence;
    } table[] = {
        {HapticEvent::PlayerImpact, HapticTypes::MediumImpact, 0.2f},
        {HapticEvent::PlayerStartJump, HapticTypes::LightImpact, 0.1f},
        {HapticEvent::PlayerFinishJump, HapticTypes::LightImpact, 0.1f},
        {HapticEvent::PlayerLanded, HapticTypes::MediumImpact, 0.2f},
        {HapticEvent::PlayerKilledSomeone, HapticTypes::HeavyImpact, 0.3f},
        {HapticEvent::GameOver, HapticTypes::Failure, 1.0f},
        {HapticEvent::ButtonUI, HapticTypes::Selection, 0.05f},
        {HapticEvent::BoosterPickUp, HapticTypes::LightImpact, 0.1f},
    };
    HapticsSettings settings;
    for (const auto& row : table)
        settings._haptics.emplace_back().Setup(row.event, false, row.silence, row.type);
    return settings;
}

const HapticData* HapticsSettings::GetHaptic(HapticEvent e) const {
    for (const auto& h : _haptics)
        if (h._event == e) return &h;
    return nullptr;
}

void HapticManager::ApplyHaptic(HapticEvent e) {
    if (!DataManager::IsHapticActive() || IsSilenced(e)) return;
    const HapticData* data = _hapticsSettings.GetHaptic(e);
    if (!data) return;
    _hapticDictionary[e] = data->_timeBetweenHaptics;
    if (data->_isContinuous)
        StartContinuousHaptic(e);
    else
        Vibrations::Haptic(data->_type, false);
}

void HapticManager::ApplyHaptic(const HapticData& data) {
    _hapticDictionary[data._event] = data._timeBetweenHaptics;
    AddHaptic(data);
}

void HapticManager::AddHaptic(const HapticData& data) {
    if (data._isContinuous) {
        StopContinuousHaptic();
        m_Pulse = StartRoutine(Pulse(data));
    } else {
        Vibrations::Haptic(data._type, false);
    }
}

void HapticManager::StartContinuousHaptic(HapticEvent e) {
    StopContinuousHaptic();
    if (const HapticData* data = _hapticsSettings.GetHaptic(e)) m_Pulse = StartRoutine(Pulse(*data));
}

void HapticManager::StopContinuousHaptic() {
    if (m_Pulse) StopRoutine(m_Pulse);
    m_Pulse = {};
}

engine::Routine HapticManager::Pulse(HapticData data) {
    while (true) {
        Vibrations::Haptic(data._type, false);
        co_await engine::WaitForSeconds{0.1f};
    }
}

void HapticManager::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    for (auto it = _hapticDictionary.begin(); it != _hapticDictionary.end();) {
        it->second -= dt;
        if (it->second <= 0)
            it = _hapticDictionary.erase(it);
        else
            ++it;
    }
}

}  // namespace Haptic
