#pragma once
// One cup's progress in one iteration of the cup list, saved under the cup's name and the
// iteration and flushed at once: 0 locked, 1 open with no race won, k + 1 after k wins,
// Levels + 1 completed. Progress is never clamped to the cup's length (a served list may change
// it); beyond Levels + 1 still reads completed, and a step saturates at the int range.
#include <string>

#include "foundation/save/PlayerPrefsVar.hpp"
#include "foundation/save/SavedNumbers.hpp"
#include "meta/CupConfiguration.hpp"

class CupData {
public:
    CupData(CupSettings cupSettings, int iteration_);
    CupData(const CupData&) = delete;
    CupData& operator=(const CupData&) = delete;

    CupSettings Settings;
    int iteration;
    PlayerPrefsVars::PlayerPrefsInt progress;

    bool IsUnlocked() const { return GetProgress() > 0; }
    bool IsCompleted() const { return GetProgress() >= Settings._levels + 1; }
    bool IsLastRace() const { return GetProgress() == Settings._levels; }

    void AddProgress() { progress.SetValue(SavedNumbers::Add(GetProgress(), 1, progress.Range())); }
    int GetProgress() const { return progress.Value(); }
    void Complete() { progress.SetValue(Settings._levels + 1); }
    void ResetProgress(bool lockCup) { progress.SetValue(lockCup ? 0 : 1); }
    // The name, followed by a blank and the iteration from the second iteration on.
    std::string GetName() const;
};
