#pragma once
// Haptic feedback by game event. HapticManager looks the event up in its settings (which kind of
// vibration, pulsing or not, how long the event then stays silent) and plays it through the
// vibration patterns of Vibrations on the device vibrator. Silence counts down in game time, one
// slot per event, so a buzz in a race asks nothing of the heap.
#include <array>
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

    // The running scenes' manager, or null. The one found is kept until it is gone, and a search
    // that finds none is remembered until a manager is made, so the racers' frequent cues do not
    // scan every object.
    static HapticManager* Find(engine::Engine& engine);

    void ApplyHaptic(HapticEvent e);
    void ApplyHaptic(const HapticData& data);
    void AddHaptic(const HapticData& data);
    void StartContinuousHaptic(HapticEvent e);
    void StopContinuousHaptic();
    bool IsSilenced(HapticEvent e) const;

protected:
    void Update() override;

private:
    // Made first with every manager (a copy too): a search that found none searches again.
    struct MadeMark {
        MadeMark();
        MadeMark(const MadeMark&) : MadeMark() {}
        MadeMark& operator=(const MadeMark&) { return *this; }
    };
    MadeMark m_Made;
    void Silence(HapticEvent e, float seconds);
    engine::Routine Pulse(HapticData data);
    engine::RoutineHandle m_Pulse;
    // Per event: silenced (until the next update once its time has run out) and the time left.
    struct SilenceLeft {
        bool on = false;
        float seconds = 0;
    };
    static constexpr std::size_t kEvents = static_cast<std::size_t>(HapticEvent::CharacterAbilities) + 1;
    std::array<SilenceLeft, kEvents> m_Silence{};
};

}  // namespace Haptic
