#pragma once
// The simulated worldwide board both leaderboards show: the worldwide leaderboard screen and the
// older in-scene board share it. Nothing comes from a server: the player's rank and points live in
// the preferences store ("Sprint1_PlayerRank", "Sprint1_Coins"), the other rows are made up around
// the player (random nicknames, flags and pictures, points just below and above the player's), and
// every show plays a climb in which the rows scroll down past the fixed player row while the
// player's rank improves.
//
// The rank model (AnimateAll): the stored rank, or a fresh one near the bottom of maxPlayerCount;
// the first show of a run gives a first-placed player a rank back from [minRankAfter1,
// maxRankAfter1); a rank below 2 shows first place without scrolling; a rank from 2 up to
// rankWhichWillAnchorTo100 is shown as 100. Rows above the player take the better ranks, rows
// below the worse ones; the last row is the player's slot, which scrolls with the others and
// whose number, when a climb stops, is the player's new rank.
//
// The climbs (LeaderboardClimb.cpp): the normal climb accelerates to maxDownMoveAmount, eases back
// to threshold and, once the player's slot is below the player row, slows down at a constant rate
// computed so that the slot comes to rest level with the player row. A row that falls below
// downPoint wraps to the top (by upPoint - downPoint) and takes the next better rank. A rank of 120
// or better hands over to the final approach, which always ends with the player taking first
// place. Everything moves by the scaled frame time, so a fixed clock ends every climb alike.
//
// Rules kept here:
// - A missing stored rank reads as the key's own default (a fresh rank near the bottom), at every
//   read; a stored rank below 1 shows first place; a rank is never stored below 1.
// - Points are stored as whole numbers clamped to what the store holds; a value that is not a
//   number stores 0.
// - Laying the board out again (a doubled show) first stops the running climb, its final
//   approach, its stop sequences and the rows' tweens, and puts every row back at its home: one
//   climb and one approach at a time, and the ranks read in order down the screen.
// - Both climbs move in steps of at most 1/60 s: a longer frame is played as several steps, so no
//   row travels a whole row in one step, rows wrap one at a time in the order they go past
//   downPoint, and a slow frame rate ends each climb where 60 frames a second would.
// - The board needs at least 12 rows (the switch to first place addresses rows 3, 10 and 11);
//   with fewer it logs once and shows no climb.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Math.hpp"
#include "screens/LeaderboardRow.hpp"

class LeaderboardColorPicker;

class LeaderboardBoard {
public:
    static constexpr int DefaultPlayerCount = 100000;
    static constexpr int FinalApproachRank = 120;   // a show at this rank or better ends first
    static constexpr int AccelerationEndRank = 70;  // the approach stops accelerating here
    static constexpr int SlowdownRank = 14;         // and may begin to slow down from here
    static constexpr int MinRows = 12;
    static constexpr float CountUpSeconds = 1.45f;
    static constexpr float MotionDelaySeconds = 0.45f;
    static constexpr float MaxStepSeconds = 1.0f / 60.0f;

    virtual ~LeaderboardBoard() = default;

    // ---- scene values ----
    engine::Ref<LeaderboardRow> player;  // the player's row; stays in place while the others move
    float upPoint = 660, downPoint = -780;
    std::vector<engine::Ref<LeaderboardRow>> bots;  // top row first; the last is the player's slot
    float moveTime = 0;                             // kept with the board; no motion reads it
    float maxDownMoveAmount = -3600, acceleration = 3000, threshold = -900;
    float slowdownDurationAfterThreshold = 0;  // kept with the board; no motion reads it
    int maxPlayerCount = DefaultPlayerCount;
    int rankWhichWillAnchorTo100 = 100;
    int minRankAfter1 = 150, maxRankAfter1 = 400;
    engine::Ref<engine::GameObject> particles;
    bool isSwitchedToFirst = false;

    // ---- state ----
    bool isBotsMovingDown = false;
    engine::Vec2 velocity{0, 0};
    float currentMoveAmount = 0;
    bool isCurrentMoveAmountIncreasing = true;
    bool isCalculatedAfterThreshold = false;
    float totalDiff = 0, slowdownAcc = 0, t = 0, velAtThreshold = 0;
    int currentRank = 0;
    bool isWinner = false;
    bool isDoubledPoints = false;
    float averageBufferBetweenSlots = 10;
    int modNum = 0;
    bool modCalculated = false;
    int replacementRank = 0, bufferRank = 0;
    int botIndex = 0;
    int firstRank = 0;
    bool isFirstOne = false;
    double playerCoins = 0, firstPoints = 0, currentCoinsBeforeAnim = 0, addedCoinsBeforeAnim = 0;
    engine::Vec3 initialScale{1, 1, 1};

    // ---- the model ----
    // The race's points: `currentCoins` in all, `addedCoins` of them just won (shown twice over
    // when `isMultiplied`); lays out the made-up points of the other rows.
    void SetPlayerCoins(double currentCoins, double addedCoins, bool isMultiplied);
    // The rank model and the row layout of one show, then the count-up and the climb.
    void AnimateAll();
    // The stored rank, or the key's default (a fresh rank near the bottom) when none is stored.
    int StoredRank();
    void StoreRank(int rank);
    void StorePoints(double points);
    // Points as the store keeps them: truncated, clamped to an int; not a number gives 0.
    static int StoredPointsValue(double points);
    // The row colour of a rank: its share of the player count in the colour table's bands.
    float RankShare(int rank) const;
    // The final approach's offset table, from the rank the approach starts at.
    static void FinalApproachOffset(int rank, int& modNum, int& replacementRank, int& bufferRank);
    // Whether any climb, approach or stop sequence is still running.
    bool IsClimbing() const;
    // Stops the running climb, its final approach, its stop sequences and count-up and the rows'
    // tweens; the rows stay where they are.
    void StopClimb();

    // ---- the climbs ----
    // One frame of the normal climb (the per-frame hook calls it while rows move down).
    void ClimbFrame(float dt);

protected:
    // The component the board's routines run on (the board itself).
    virtual engine::Component& Host() = 0;
    // The colour table the rows are tinted from.
    virtual const LeaderboardColorPicker* Colors() const = 0;
    // The component the final approach runs on.
    virtual engine::Component& ApproachHost() { return Host(); }
    // Whether the player has left: the final approach then ends at its next step.
    virtual bool ApproachLeft() const { return false; }
    // The final approach reached rank 70: it stops accelerating.
    virtual void OnApproachAccelerationEnded() {}

    // ---- the differences of the two boards ----
    virtual void BeforeRankModel() {}
    virtual void AfterRowLayout() {}
    // The player row grows while its board shows; `firstPlace`: the show starts at first place.
    virtual void GrowPlayerRow(bool firstPlace);
    virtual void RestorePlayerScale();
    virtual void PlayShine() {}
    // After StopAnimation, when the board does not go on to switch to first place.
    virtual void AfterStop() {}
    virtual void OnSwitchBegins() {}
    virtual void AfterSwitchToFirst() {}
    virtual engine::Routine ActivateAnimation();
    engine::Routine AnimAddPoints();
    engine::Routine StopAnimation();
    engine::Routine StopAnimationForFirst();
    engine::Routine SwitchPositionToFirst();
    engine::Routine ManipulatePos(engine::Ref<engine::Component> host, std::uint64_t generation);

    // ---- shared pieces ----
    LeaderboardRow* Row(std::size_t i) const { return i < bots.size() ? bots[i].Get() : nullptr; }
    LeaderboardRow* PlayerSlot() const { return bots.empty() ? nullptr : bots.back().Get(); }
    bool HasRows() const;
    void TintRow(LeaderboardRow& row, int rank) const;
    void TintAll(int rank) const;
    void DrawNicknameAndFlag(LeaderboardRow& row);
    // A row fell below downPoint: up to the top with the next better rank.
    void Wrap(LeaderboardRow& row);
    void ClimbStep(float dt);
    // How many steps of at most MaxStepSeconds a frame of `dt` is played in.
    static int SubSteps(float dt);
    int NearestRowToPlayer(float startDistance) const;
    void MoveAllRowsBy(float dy, float seconds);
    void TweenRowY(LeaderboardRow& row, float y, float seconds);
    void StartMotionState();
    void PlaySound(int sprint1Clip) const;
    void PlayHaptic(int event) const;
    void ShowParticles(bool on) const;
    void RunOnHost(engine::Routine routine);
    void PutRowsHome();
    void StartApproach();

    std::uint64_t m_ApproachGeneration = 0;
    engine::RoutineHandle m_Approach;
    engine::RoutineHandle m_Sequence;  // the activation, a stop sequence or the switch to first
    bool m_ReportedFewRows = false;
};
