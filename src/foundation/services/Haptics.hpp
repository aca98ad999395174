#pragma once
// Haptic feedback by game event. HapticManager looks the event up in its settings (which kind of
// vibration, pulsing or not, how long the event then stays silent) and plays it through the
// vibration patterns of Vibrations on the device vibrator. Silence counts down in game time.
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace Haptic {

enum class HapticEvent {
    PlayerImpact = 0,
    PlayerStartJump = 1,
    PlayerFinishJump = 2,
    PlayerLanded = 3,
    PlayerKilledSomeone = 4,
    GameOver = 5,
    ButtonUI = 6,
    BoosterPickUp = 7,
    SkinCollected = 8,
    CharacterAbilities = 9
};

}  // namespace Haptic

namespace NimbariPackages::Tool::Vibrations {

enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7
};

// The device patterns; every call does nothing without a vibrator service or while canVibrate is off.
struct Vibrations {
    static inline bool canVibrate = true;
    static constexpr long long LightDuration = 20, MediumDuration = 40, HeavyDuration = 80;
    static constexpr int LightAmplitude = 40, MediumAmplitude = 120, HeavyAmplitude = 255;
    static void Haptic(HapticTypes type, bool defaultToRegularVibrate);
    static void Vibrate();
    static void ClearAllVibration();
};

}  // namespace NimbariPackages::Tool::Vibrations

namespace Haptic {

struct HapticData {
    HapticEvent _event = HapticEvent::PlayerImpact;
    bool _isContinuous = false;
    float _timeBetweenHaptics = 0;
    NimbariPackages::Tool::Vibrations::HapticTypes _type =
        NimbariPackages::Tool::Vibrations::HapticTypes::None;
    void Setup(HapticEvent e, bool continuous, float timeBetween,
               NimbariPackages::Tool::Vibrations::HapticTypes t) {
        _event = e, _isContinuous = continuous, _timeBetweenHaptics = timeBetween, _type = t;
    }
};

struct HapticsSettings {
    std::vector<HapticData> _haptics;
    const HapticData* GetHaptic(HapticEvent e) const;
    // The game's table: a kind and a silence for every event the game raises, none continuous.
    static HapticsSettings Defaults();
};

class HapticManager : public engine::Component {
public:
    HapticsSettings _hapticsSettings;
    bool _useGlobalHaptic = false;

    void ApplyHaptic(HapticEvent e);
    void ApplyHaptic(const HapticData& data);
    void AddHaptic(const HapticData& data);
    void StartContinuousHaptic(HapticEvent e);
    void StopContinuousHaptic();
    bool IsSilenced(HapticEvent e) const { return _hapticDictionary.count(e) > 0; }

protected:
    void Update() override;

private:
    engine::Routine Pulse(HapticData data);
    engine::RoutineHandle m_Pulse;
    std::map<HapticEvent, float> _hapticDictionary;
};

}  // namespace Haptic
