#include "foundation/save/DataManager.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.hpp"
#include "engine/data/OutsideJson.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/remote/LegacySwitches.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"

using foundation::PrefsStore;

DataManagerState& DataManager::State() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) {
        static DataManagerState detached;
        engine::Log::Error("DataManager used with no running engine");
        return detached;
    }
    return e->GetSystem<DataManagerState>();
}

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

namespace {

// The numeric members and the ranges the game uses for them (SaveKeys::RaceSettingsRange).
constexpr std::pair<std::string_view, SaveKeys::Range> kMemberRanges[] = {
    {"RaceNum", SaveKeys::RaceSettingsRange::RaceNum},
    {"EnvironmentProgress", SaveKeys::RaceSettingsRange::EnvironmentProgress},
    {"CurrentEnvironment", SaveKeys::RaceSettingsRange::CurrentEnvironment},
    {"CompletedEnvironment", SaveKeys::RaceSettingsRange::CompletedEnvironment},
    {"LastGeneratedRaceNum", SaveKeys::RaceSettingsRange::LastGeneratedRaceNum},
    {"LastSavedColor", SaveKeys::RaceSettingsRange::LastSavedColor},
    {"isPrevTube360", SaveKeys::RaceSettingsRange::isPrevTube360},
};

// Holds each numeric member of the stored document to its range before the record reads it (a
// number beyond the int range is clamped too, rather than lost); what was out of range, for the
// log line ("RaceNum was -1000, read as 0"), empty when all was in range.
std::string KeepInRange(nlohmann::json& document) {
    std::string problems;
    for (const auto& [name, range] : kMemberRanges) {
        auto it = document.find(name);
        if (it == document.end() || !it->is_number()) continue;
        const double v = it->get<double>();
        if (std::isnan(v) || (v >= range.min && v <= range.max)) continue;
        const int now = v < range.min ? range.min : range.max;
        problems += fmt::format("{}{} was {}, read as {}", problems.empty() ? "" : "; ", name, it->dump(), now);
        *it = now;
    }
    return problems;
}

}  // namespace

void DataManager::LoadRaceSettings() {
    DataManagerState& s = State();
    const std::string key(SaveKeys::RaceSettings.name);
    engine::Preferences& prefs = PrefsStore();
    const std::string text = prefs.GetString(key);
    // Why the stored record cannot be used as it stands (empty: it can).
    std::string fault;
    bool hasLast10Plays = true;
    if (prefs.HasKey(key) && prefs.KindOf(key) != engine::Preferences::Kind::String) {
        fault = "is not a text; starting from a fresh one";
        hasLast10Plays = false;
    } else if (text.empty()) {
        prefs.SetString(key, engine::ToJson(s.raceSettings));
    } else {
        engine::OutsideJson document = engine::ParseOutsideJson(text);
        if (!document || !document.value.is_object()) {
            fault = std::string("is ") + (document ? "not a record" : document.Describe()) +
                    "; starting from a fresh one";
            s.raceSettings = RaceSettings{};
            hasLast10Plays = false;
        } else {
            // Members an older save lacks keep the fresh values; a damaged member takes its default
            // (logged by name) while the rest of the player's record is read.
            const std::string outOfRange = KeepInRange(document.value);
            RaceSettings loaded;
            engine::JsonReadReport report;
            report.quiet = true;  // said in the record's own line below
            engine::OverwriteFromJsonValue(document.value, loaded, "RaceSettings", report);
            if (report.problems > 0) fault = "has a damaged member (" + report.first + ")";
            if (!outOfRange.empty()) fault += (fault.empty() ? "" : "; ") + outOfRange;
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
    // A record the game could not use as it stands is kept aside before the repaired one replaces
    // it; both reach the disk with the next flush.
    if (!fault.empty())
        engine::Log::Error("Saved RaceSettings {} (the saved record is kept as {})", fault, prefs.KeepAside(key));
    prefs.SetString(key, engine::ToJson(r));
}

void DataManager::ClearData() {
    PrefsStore().DeleteAll();
}

void DataManager::Awake() {
    SingletonMB::Awake();
    DataManagerState& s = State();
    s.NickName = LoadNickName(std::string(SaveKeys::NickName.name), s.NickName);
    s._hapticActive = SavedNumbers::ReadFlag(SaveKeys::HapticActive.name, true);
    s._sfxActive = SavedNumbers::ReadFlag(SaveKeys::SFXActive.name, true);
    s._notificationActive = SavedNumbers::ReadFlag(SaveKeys::NotificationActive.name, true);
    s._musicActive = SavedNumbers::ReadFlag(SaveKeys::MusicActive.name, true);
    SetSFX(s._sfxActive);  // every start re-applies the sound setting
    if (!s._isRaceSettingsInitialized) {
        LoadRaceSettings();
        s._isRaceSettingsInitialized = true;
    }
}

double DataManager::GetCoins() {
    if (!LegacySwitches::AnyOn()) return Coins;
    return foundation::PrefsStore().GetInt(SaveKeys::LegacyCoins.name, 0);
}

void DataManager::AddCoins(double coins) {
    if (!LegacySwitches::AnyOn()) return;
    if (!std::isfinite(coins)) {
        engine::Log::Warning("DataManager: a legacy coin change of {} is not a number; ignored", coins);
        return;
    }
    engine::Preferences& prefs = foundation::PrefsStore();
    const double next = static_cast<double>(prefs.GetInt(SaveKeys::LegacyCoins.name, 0)) + std::trunc(coins);
    prefs.SetInt(SaveKeys::LegacyCoins.name, static_cast<int>(std::clamp(next, 0.0, 2147483647.0)));
    prefs.Flush();
}
