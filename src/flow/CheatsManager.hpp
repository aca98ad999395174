#pragma once
// The developer menu's cheats: moving through the progression without playing it (races jumped,
// cups filled or reset, currency and cards added, chest-room keys collected) and wiping the save.
// One sits in the race scene; the "Cheats" page (CheatsMenu) calls it.
// - The race number is changed the one way the game reads it back: the race manager's saved race
//   settings, copied into its current race number, stored and flushed at once.
// - Currency goes through the wallet with the "cheat" placement, which analytics leaves out, and
//   with no origin, so no fly-in plays for it.
// - ResetAllSettings wipes the saved progress and the game's own files in its data folder, and
//   nothing else there: the folder may be one the player chose (--data-dir) with files of their
//   own beside the store. The store itself stays open and is emptied key by key.
#include <filesystem>
#include <string>

#include "foundation/base/SingletonMB.hpp"

class CupData;

class CheatsManager : public SingletonMB<CheatsManager> {
public:
    // Set once a cheats manager has started; the page's status label reads "Loading..." before.
    static bool IsInitialized;

    // The race number plus one, or 0 without a race manager.
    int CurrentLevel() const;
    // The current cup's index plus one, or 0 without a cup manager.
    int CurrentCupIndex() const;
    CupData* CurrentCup() const;

    void IncrementLevel();
    void DecrementLevel();
    void SetLevel(int level);
    // Leaves the race for the menu behind the loading curtain, which lifts once the next track is
    // built.
    void RestartCurrentLevel();
    void WinGame();
    void LoseGame();
    void AddCoins(int coins);
    void AddGems(int gems);
    void AddSkipIts(int skipIts);
    void AddCardCount(const std::string& cardName, int count);
    void UnlockAllCards();
    void AddCupProgress();
    void ResetCupProgress();
    void CompleteCup();
    void CollectThreeKeys();
    void ShowChestRoom();
    void ResetAllSettings();

    // The game's own entries of its data folder besides the store: what ResetAllSettings deletes.
    static bool IsGameFile(const std::filesystem::path& name);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Logs "Level <change> to N" unless `change` is null.
    void ChangeRaceNum(int raceNum, const char* change);
};
