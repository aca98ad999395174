/*
 * Keeps the player's nickname, switches and race record in one DataManagerState held by the
 * running engine; the setters update that state and the preferences store together. Awake fills
 * the state from the store and applies the sound switch to the AudioManager, after which the
 * getters answer from memory. The nickname and the race record also load on first request, so a
 * caller that comes before Awake still gets the stored values, while the switches are read from
 * the store only in Awake.
 */
#include "foundation/DataManager.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/data/OutsideJson.hpp"
#include "foundation/AudioManager.hpp"
#include "foundation/PrefsStore.hpp"
#include "foundation/SaveKeys.hpp"

using foundation::PrefsStore;

// With no engine running, every caller shares one static state, so the returned reference is
// always valid; each such call logs an error.
DataManagerState& DataManager::State() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) {
        static DataManagerState detached;
        engine::Log::Error("DataManager used with no running engine");
        return detached;
    }
    return e->GetSystem<DataManagerState>();
}

// A name already in memory wins over the stored one. An empty stored name counts as missing, so
// "Player" is written and returned.
std::string DataManager::LoadNickName(const std::string& key, const std::string& current) {
    if (!current.empty()) return current;
    std::string stored = PrefsStore().GetString(key);
    if (stored.empty()) {
        PrefsStore().SetString(key, "Player");
        return "Player";
    }
    return stored;
}

std::string DataManager::GetNickName() {
    DataManagerState& s = State();
    if (s.NickName.empty()) s.NickName = LoadNickName(std::string(SaveKeys::NickName.name), s.NickName);
    return s.NickName;
}

// An empty name is stored as given, but the next GetNickName finds it empty and falls back to
// "Player".
void DataManager::SetNickName(const std::string& name) {
    State().NickName = name;
    PrefsStore().SetString(SaveKeys::NickName.name, name);
    PrefsStore().Flush();
}

bool DataManager::IsHapticActive() {
    return State()._hapticActive;
}
bool DataManager::IsSFXActive() {
    return State()._sfxActive;
}
bool DataManager::IsMusicActive() {
    return State()._musicActive;
}
bool DataManager::IsNotificationActive() {
    return State()._notificationActive;
}

void DataManager::SetHaptic(bool on) {
    State()._hapticActive = on;
    PrefsStore().SetInt(SaveKeys::HapticActive.name, on ? 1 : 0);
}
void DataManager::SetMusic(bool on) {
    State()._musicActive = on;
    PrefsStore().SetInt(SaveKeys::MusicActive.name, on ? 1 : 0);
    // The music switch silences the music at once; turned back on, the music is heard again
    // unless the sound switch keeps everything quiet.
    if (AudioManager* audio = AudioManager::Instance()) {
        if (!on)
            audio->MuteMusic();
        else if (State()._sfxActive)
            audio->UnMuteMusic();
    }
}
void DataManager::SetNotification(bool on) {
    State()._notificationActive = on;
    PrefsStore().SetInt(SaveKeys::NotificationActive.name, on ? 1 : 0);
}

// Switching sound off silences the music too but leaves _musicActive alone, so switching it on
// again can restore the player's own music choice.
void DataManager::SetSFX(bool on) {
    State()._sfxActive = on;
    PrefsStore().SetInt(SaveKeys::SFXActive.name, on ? 1 : 0);
    AudioManager* audio = AudioManager::Instance();
    if (!audio) {
        engine::Log::Warning("No AudioManager in the loaded scenes; the sound setting is stored only");
        return;
    }
    if (on) {
        audio->UnMuteSFX();
        if (State()._musicActive)
            audio->UnMuteMusic();
        else
            audio->MuteMusic();  // the music switch is off: sound comes back without the music
    } else {
        audio->MuteSFX();
        audio->MuteMusic();
    }
}

// Returns the shared record itself: edits through the reference stay in memory until
// SetRaceSettings writes them to the store.
RaceSettings& DataManager::GetRaceSettings() {
    DataManagerState& s = State();
    if (!s._isRaceSettingsInitialized) {
        LoadRaceSettings();
        s._isRaceSettingsInitialized = true;
    }
    return s.raceSettings;
}

void DataManager::SetRaceSettings(const RaceSettings& settings) {
    PrefsStore().SetString(SaveKeys::RaceSettings.name, engine::ToJson(settings));
    State().raceSettings = settings;
}

// Handles three cases: no text stores the record in memory, text that is not a JSON object gives a
// fresh record, and an object is read member by member. The older-save step then runs on whichever
// record resulted.
void DataManager::LoadRaceSettings() {
    DataManagerState& s = State();
    const std::string key(SaveKeys::RaceSettings.name);
    std::string text = PrefsStore().GetString(key);
    bool storedTextIsSound = true;
    bool hasLast10Plays = true;
    if (text.empty()) {
        PrefsStore().SetString(key, engine::ToJson(s.raceSettings));
    } else {
        engine::OutsideJson document = engine::ParseOutsideJson(text);
        if (!document || !document.value.is_object()) {
            engine::Log::Error("Saved RaceSettings is {}; starting from a fresh one (the saved text is kept)",
                               document ? "not a record" : document.Describe());
            storedTextIsSound = false;
            s.raceSettings = RaceSettings{};
            hasLast10Plays = false;
        } else {
            // Members an older save lacks keep the fresh values; a damaged member takes its default
            // (logged by name) while the rest of the player's record is read, and the stored text is
            // then left for the game's next write of its own.
            RaceSettings loaded;
            engine::JsonReadReport report;
            engine::OverwriteFromJsonValue(document.value, loaded, "RaceSettings", report);
            // A single misread member is enough to block the write at the end, which would
            // otherwise replace the damaged text with defaults.
            storedTextIsSound = report.problems == 0;
            hasLast10Plays =
                document.value.contains("last10Plays") && document.value["last10Plays"].is_array();
            s.raceSettings = std::move(loaded);
        }
    }
    RaceSettings& r = s.raceSettings;
    if (!hasLast10Plays) r.last10Plays = {false};
    // Saves from before environment progress existed.
    if (r.RaceNum >= 5 && r.CompletedEnvironment == 0) {
        r.CompletedEnvironment = std::min(r.RaceNum / 5, 3);
        r.EnvironmentProgress = r.RaceNum % 5;
        r.CurrentEnvironment = std::min(r.RaceNum / 5, 2);
    }
    if (storedTextIsSound) PrefsStore().SetString(key, engine::ToJson(r));
}

void DataManager::ClearData() {
    PrefsStore().DeleteAll();
}

void DataManager::Awake() {
    SingletonMB::Awake();
    DataManagerState& s = State();
    s.NickName = LoadNickName(std::string(SaveKeys::NickName.name), s.NickName);
    auto& prefs = PrefsStore();
    // A missing switch reads as 1, on; a stored number other than 1 counts as off.
    s._hapticActive = prefs.GetInt(SaveKeys::HapticActive.name, 1) == 1;
    s._sfxActive = prefs.GetInt(SaveKeys::SFXActive.name, 1) == 1;
    s._notificationActive = prefs.GetInt(SaveKeys::NotificationActive.name, 1) == 1;
    s._musicActive = prefs.GetInt(SaveKeys::MusicActive.name, 1) == 1;
    // Must follow the read of _musicActive, which SetSFX consults to decide whether the music
    // comes back.
    SetSFX(s._sfxActive);  // every start re-applies the sound setting
    // Skipped when GetRaceSettings already loaded the record, since a second load would drop edits
    // made in memory since then.
    if (!s._isRaceSettingsInitialized) {
        LoadRaceSettings();
        s._isRaceSettingsInitialized = true;
    }
}
