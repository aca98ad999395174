#pragma once
// The cups the races are grouped in: the ordered list, the current cup and its saved progress.
// Every race won (first or second) is one step of the current cup; winning a cup's last race
// opens the next cup, and after the last cup a new iteration of the whole list starts with fresh
// progress keys (the old ones stay in the store, unread).
//
// At start-up the saved state is made consistent: the first cup that is not completed is current
// (opened if it was locked), every cup before it is completed and every opened cup after it is
// locked again; a list whose every cup is completed (the game stopped between the last win and the
// next round) begins the next round. With no cup configured there is no current cup (CurrentCup
// is null).
//
// A race won is saved as owed at the finish (MarkRaceWon, in the same flush as the race number)
// and its step is taken when the player leaves the results screen (AddWonRaceProgress, the owed
// mark cleared in the step's own flush). A game that stops in between, quit or killed on the
// results screen, takes the owed step at its next start, so the race number and the cup never
// drift apart and a race is never stepped twice.
#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "foundation/save/PlayerPrefsVar.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "meta/CupData.hpp"

class CupManager : public SingletonMB<CupManager> {
public:
    CupManager();
    CupManager(const CupManager& other);

    std::shared_ptr<CupConfiguration> cupConfiguration;  // set by the scene
    PlayerPrefsVars::PlayerPrefsInt iteration;
    PlayerPrefsVars::PlayerPrefsInt stepOwed;  // flushed by hand, with the writes it belongs to

    engine::Event<> OnInitialized;
    engine::Event<CupData*> OnCupChanged;
    engine::Event<CupData*> OnCupUnlocked;

    CupData* CurrentCup() const;
    int CurrentCupIndex() const { return currentCupIndex; }
    const std::vector<std::unique_ptr<CupData>>& Cups() const { return _cups; }
    CupConfiguration* Configuration() const { return cupConfiguration.get(); }

    void AddCurrentCupProgress();
    // The finish of a race won: its step is owed, flushed at once with what is pending.
    void MarkRaceWon();
    // The way out of a race won: the current cup's step, with the owed mark cleared.
    void AddWonRaceProgress();
    bool IsStepOwed() const { return stepOwed.Value() != 0; }
    void UnlockNextCup();
    void ResetCurrentCupProgress();
    void CompleteCurrentCup();
    void CreateCups(int iteration);
    int GetCurrentCupIndex();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool AllCupsCompleted() const;
    // The next round of the whole list, with fresh progress keys and its first cup open.
    void BeginNextIteration();

    std::vector<std::unique_ptr<CupData>> _cups;
    int currentCupIndex = 0;
};
