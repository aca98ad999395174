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
// The race's coins are owed from the finish too, whatever the place: the tally's total is saved
// under "LevelEndManager_CoinsOwed" in the same flush as the race number (and again should the
// tally still grow, as a landing straight in the pool does after the finish). Every payment of the
// results goes through PayRaceCoins, which clears the debt in memory before the wallet's own flush,
// so the payment and the cleared debt reach the disk together. A game quit, closed or killed on the
// results screen pays what is owed at its next start (placement level_end), once. Only the base
// coins are ever owed: a doubled reward pays its extra, and a claim after doubling its base again,
// only when they happen.
//
// Rules kept here:
// - Each results screen has one way out: the first leave call acts, later ones (a second tap,
//   a leave already under way) are ignored until the next finish.
// - A screen that cannot be opened (results, leaderboard, card pack) is logged and the flow goes
//   on to the menu; a missing results screen still pays the race's coins, so none are lost.
// - The race flow hears of the race's end (GameManager::LevelEndPaid) at the first payment, or
//   at the way out when nothing was paid.
#include "engine/core/Event.hpp"
#include "engine/core/Transform.hpp"
#include "foundation/base/SingletonMB.hpp"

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
    // Pays the race's coins (doubled: the rewarded-video placement), clearing what the finish owed
    // in the same flush, and tells the race flow.
    void PayRaceCoins(int amount, bool doubled, engine::Transform* origin);
    // The wallet's side of a race payment, for a payer with or without a race flow behind it: the
    // coins go in under the results placement (doubled: the rewarded-video one), flown from
    // `origin`; a missing wallet is logged under the payer's name.
    static void AddRaceCoinsToWallet(int amount, bool doubled, engine::Transform* origin, const char* payer);
    // The race's tally after the finish: while its coins are owed, the debt follows it.
    void OnTallyChanged(int total);
    // The coins saved as owed (0 when none).
    static int CoinsOwed();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Claims the single way out of this results screen; false when one was taken already.
    bool ClaimWayOut();
    // At the way out: pays what is still owed (a way out no button led to), else reports nothing
    // paid.
    void SettleOwedCoins();
    // A game that stopped on the results screen: its coins, paid at this start.
    void PayCoinsOwedByTheLastRun();

    int playerEndPosition = -1;
    bool m_LeaveTaken = false;
    bool m_Owing = false;  // this finish's coins are owed and the results have not paid them
    bool m_Subscribed = false;
};
