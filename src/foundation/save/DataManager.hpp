#pragma once
// DataManager: the player's settings (nickname, sound, music, haptics, notifications) and the
// persisted race progress record, reached statically. The state belongs to the running engine
// (DataManagerState), so each engine starts from the class's initial values.
//
// The record loads lazily, once per run, by whichever comes first: the manager's Awake or
// GetRaceSettings. A stored record that is not a JSON object is logged and replaced by a fresh
// record; a record with a member of the wrong type is read member by member, the bad one taking
// its default with a warning; a number outside the range the game uses
// (SaveKeys::RaceSettingsRange: a race number of -1000, say) is clamped into it with a warning.
// Whenever the stored text was not used as it stands, it is kept aside as
// "RaceSettings.corrupt-<unix seconds>" before the repaired record is written in its place.
#include <string>

#include "foundation/save/RaceSettings.hpp"
#include "foundation/base/SingletonMB.hpp"

struct DataManagerState {
    DataManagerState() = default;
    explicit DataManagerState(engine::Engine&) {}
    std::string NickName;
    bool _hapticActive = true;
    bool _sfxActive = true;
    bool _musicActive = true;
    bool _notificationActive = true;
    RaceSettings raceSettings;
    bool _isRaceSettingsInitialized = false;
};

class DataManager : public SingletonMB<DataManager> {
public:
    static std::string GetNickName();
    static void SetNickName(const std::string& name);

    static bool IsHapticActive();
    static bool IsSFXActive();
    static bool IsMusicActive();
    static bool IsNotificationActive();
    static void SetHaptic(bool on);
    // Also mutes the audio manager's music, or unmutes it while the sound switch is on.
    static void SetMusic(bool on);
    static void SetNotification(bool on);
    // Also mutes or unmutes the effects and the music of the audio manager (the music only while
    // the music switch is on).
    static void SetSFX(bool on);

    // The current record, shared: callers change it in place and store it with SetRaceSettings.
    static RaceSettings& GetRaceSettings();
    static void SetRaceSettings(const RaceSettings& settings);

    // Deletes every key of the store (no flush).
    void ClearData();

    // The legacy coin balance of the older upgrade and shop systems: -1, taking no change, unless
    // a served switch turns one of them on (LegacySwitches); then a whole number of coins saved
    // under "LegacyCoins", never below 0 and saturating at the int range. A change is flushed at
    // once, as the wallet's are.
    static constexpr double Coins = -1;
    static double GetCoins();
    static void AddCoins(double coins);

protected:
    void Awake() override;

private:
    static DataManagerState& State();
    static std::string LoadNickName(const std::string& key, const std::string& current);
    static void LoadRaceSettings();
};
