/*
 * Turns game events into vibrations on the device. HapticManager::ApplyHaptic checks the player's
 * setting and the event's silence, looks up the event's data, starts a new silence, then plays one
 * pattern through Vibrations or starts the repeating Pulse routine. Update counts the silences
 * down, so without it a silenced event would stay silent. HapticManager::Find keeps its result in
 * the engine's slot for this type, and MadeMark clears a remembered miss there when a manager is
 * made.
 */
#include "foundation/services/Haptics.hpp"

#include "engine/core/Engine.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/services/PlatformServices.hpp"

namespace NimbariPackages::Tool::Vibrations {

namespace {
// Null stands both for vibration switched off and for no vibrator, so callers need one check.
platform::IVibrator* Device() {
    if (!Vibrations::canVibrate) return nullptr;
    return foundation::CurrentVibrator();
}

// The patterns, made once: a buzz in a race builds no lists.
struct Pattern {
    platform::Timings timings;
    platform::Amplitudes amplitudes;
};
// The two lists pair up by index and must stay equally long. This one plays 20 at amplitude 40,
// pauses 20 at 0, then plays 80 at 255: a light beat followed by a heavy one.
const Pattern kSuccess{{0, 20, 20, 80}, {0, 40, 0, 255}};
const Pattern kWarning{{0, 80, 20, 40}, {0, 255, 0, 120}};
const Pattern kFailure{{0, 40, 20, 40, 20, 80, 20, 20}, {0, 120, 0, 120, 0, 255, 0, 40}};
const Pattern kLight{{0, 20}, {0, 40}};
const Pattern kMedium{{0, 40}, {0, 120}};
const Pattern kHeavy{{0, 80}, {0, 255}};

void Play(platform::IVibrator& v, const Pattern& p) {
    v.VibrateWaveform(p.timings, p.amplitudes, -1);
}
}  // namespace

// defaultToRegularVibrate is tested first and overrides the type, so with it set even None
// vibrates.
void Vibrations::Haptic(HapticTypes type, bool defaultToRegularVibrate) {
    platform::IVibrator* v = Device();
    if (!v) return;
    if (defaultToRegularVibrate) return v->VibrateDefault();
    // The vibrator drops the amplitudes itself on devices that cannot play them.
    switch (type) {
        case HapticTypes::Selection:
            return v->VibrateOneShot(LightDuration, LightAmplitude);
        case HapticTypes::Success:
            return Play(*v, kSuccess);
        case HapticTypes::Warning:
            return Play(*v, kWarning);
        case HapticTypes::Failure:
            return Play(*v, kFailure);
        case HapticTypes::LightImpact:
            return Play(*v, kLight);
        case HapticTypes::MediumImpact:
            return Play(*v, kMedium);
        case HapticTypes::HeavyImpact:
            return Play(*v, kHeavy);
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

// SkinCollected and CharacterAbilities have no row, so ApplyHaptic stays quiet for them.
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

// The first entry for an event wins; a later duplicate is not reached. The pointer goes into
// _haptics and must not be kept across a change to that vector.
const HapticData* HapticsSettings::GetHaptic(HapticEvent e) const {
    for (const auto& h : _haptics)
        if (h._event == e) return &h;
    return nullptr;
}

// Only lifts the note of a failed search, under the same lock Find uses; the next Find does the
// searching and fills the slot.
HapticManager::MadeMark::MadeMark() {
    engine::Engine* current = engine::Engine::Current();
    if (!current) return;
    SingletonSlots::Slot& slot = current->GetSystem<SingletonSlots>().For(typeid(HapticManager));
    std::lock_guard guard(slot.lock);
    slot.knownAbsent = false;
}

HapticManager* HapticManager::Find(engine::Engine& engine) {
    SingletonSlots::Slot& slot = engine.GetSystem<SingletonSlots>().For(typeid(HapticManager));
    std::lock_guard guard(slot.lock);
    auto* held = static_cast<HapticManager*>(slot.instance.Get());
    if (held && held->GetGameObject().ActiveInHierarchy()) return held;
    if (held) {
        // The kept one is switched off: an active one elsewhere stands in; else the kept one waits
        // to be switched back on.
        HapticManager* other = engine.FindObjectOfType<HapticManager>();
        // The slot changes only when a replacement exists, so the switched-off manager is not
        // forgotten.
        if (other) slot.instance = engine::Ref<engine::Component>(other);
        return other;
    }
    if (slot.knownAbsent) return nullptr;
    // Inactive ones are kept too, so one switched on later is found without a new search.
    held = engine.FindObjectOfType<HapticManager>(true);
    slot.instance = engine::Ref<engine::Component>(held);
    slot.knownAbsent = held == nullptr;
    return held && held->GetGameObject().ActiveInHierarchy() ? held : engine.FindObjectOfType<HapticManager>();
}

// Sets the time afresh rather than adding to what is left.
void HapticManager::Silence(HapticEvent e, float seconds) {
    const auto i = static_cast<std::size_t>(e);
    if (i >= m_Silence.size()) return;
    m_Silence[i] = {true, seconds};
}

bool HapticManager::IsSilenced(HapticEvent e) const {
    const auto i = static_cast<std::size_t>(e);
    return i < m_Silence.size() && m_Silence[i].on;
}

// An event without data returns before any silence starts. With a silence of 0.2, a second impact
// 0.1 seconds after the first is dropped and does not lengthen the wait.
void HapticManager::ApplyHaptic(HapticEvent e) {
    if (!DataManager::IsHapticActive() || IsSilenced(e)) return;
    const HapticData* data = _hapticsSettings.GetHaptic(e);
    if (!data) return;
    Silence(e, data->_timeBetweenHaptics);
    if (data->_isContinuous)
        StartContinuousHaptic(e);
    else
        Vibrations::Haptic(data->_type, false);
}

// Asks neither the player's haptic setting nor IsSilenced, but the silence it starts does hold
// back the overload that takes an event.
void HapticManager::ApplyHaptic(const HapticData& data) {
    Silence(data._event, data._timeBetweenHaptics);
    AddHaptic(data);
}

// Plays without starting a silence. One pulse runs at a time: a continuous haptic replaces the
// running one, while a single one plays alongside it.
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

// Takes the data by value because the routine outlives the call, and a reference into the settings
// could dangle. The loop has no end of its own; StopContinuousHaptic ends it.
engine::Routine HapticManager::Pulse(HapticData data) {
    while (true) {
        Vibrations::Haptic(data._type, false);
        co_await engine::WaitForSeconds{0.1f};
    }
}

void HapticManager::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    for (SilenceLeft& s : m_Silence) {
        if (!s.on) continue;
        s.seconds -= dt;
        // Resetting the whole slot also switches its flag off. With 0.1 left and steps of 0.04 the
        // time goes 0.06, 0.02, -0.02, so the event is free again after the third update.
        if (s.seconds <= 0) s = {};
    }
}

}  // namespace Haptic
