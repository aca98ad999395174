#pragma once
// Turns the end of a race into progress and screens. When the player has finished (the race
// hub's OnGameCompleted) it records the player's 0-based place, advances the saved race number
// and environment progress for a finish in the first two places (flushed at once), lets the
// results screen build itself (RaceCompleted), asks for the "before_leaderboard" interstitial and
// then opens the results screen. It owns the ways out of that screen: the worldwide leaderboard
// when it is on and due, the card pack of a cup's last race, or the loading curtain back to the
// main menu, where the next race is built. The cup advances (first two places) when the player
// leaves the results screen, not at the finish; the step is saved as owed at the finish with the
// race number, so a game stopped on the results screen takes it at its next start.
//
// Rules kept here:
// - Each results screen has one way out: the first leave call acts, later ones (a second tap,
//   a leave already under way) are ignored until the next finish.
// - A screen that cannot be opened (results, leaderboard, card pack) is logged and the flow goes
//   on to the menu; a missing results screen still pays the race's coins, so none are lost.
// - The race flow hears of the race's end (GameManager::LevelEndPaid) at the first payment, or
//   at the way out when nothing was paid.
#include "engine/core/Event.hpp"
#include "foundation/SingletonMB.hpp"

class LevelEndManager : public SingletonMB<LevelEndManager> {
public:
    static constexpr const char* EndLevelCardPackId = "endlevelcardpacks";
    static constexpr int EndLevelCardPackQuantity = 5;

    engine::Event<> RaceStarted;
    engine::Event<> RaceCompleted;

    int PlayerEndPosition() const { return playerEndPosition; }
    // Whether the last finish was one of the first two places (race number and cup advance).
    bool IsWin() const { return playerEndPosition >= 0 && playerEndPosition <= 1; }

    void OnRaceStart();
    void OnRaceCompleted();
    void OpenLevelEndScreen();
    void LeaveLevelEndScreenDelayed(float delay);
    void LeaveLevelEndScreen();
    void LeaveToWorldwideLeaderboardScreen();
    void LeaveToCardPackScreen();
    void LeaveLevelEndScreenAfterCardPackScreen();
    // Tells the race flow what the results screen paid into the wallet.
    void ReportPayment(int coins);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Claims the single way out of this results screen; false when one was taken already.
    bool ClaimWayOut();

    int playerEndPosition = -1;
    bool m_LeaveTaken = false;
    bool m_Subscribed = false;
};
