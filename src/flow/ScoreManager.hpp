#pragma once
// The coins and statistics of one race: place coins by the player's final place, bonuses
// (landings, knock-outs, pool pickups), coins picked up on the track, and the counters the
// game-end report reads. The race flow clears them when a race is ready (InitScore); a revive
// keeps them, since the race goes on. It answers the player's controller through PlayerLink.
//
// Rules kept here:
// - A place entry of 0 or less pays the default of 10 coins, as does any place past the third.
// - A negative player place (no standings step yet) gives a total of 0.
// - The revive offer's amount at stake leaves the place coins out; the finish total has them.
// - Each bonus shown to the player is raised as OnCoinNotice (amount, translated text, height
//   on the screen); the in-race notifications show it.
// - The game-end analytics report reads the race from here (AnalyticsContext::raceEnd, bound
//   while this manager lives): the coins, the player's completion, kills and power-ups, and the
//   counters, as they stand when the race ends.
// - The race's knock-outs reach the saved "KillCount" together with the race's end (SaveKillCount,
//   called by the finish and by the settling of a race given up, each before its flush), so a game
//   stopped in the middle of a race never counts kills of a race that did not count.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "foundation/base/SingletonMB.hpp"

struct RaceEndReading;

enum class JumpType { JetStream = 0, Free = 1, Hit = 2 };

class ScoreManager : public SingletonMB<ScoreManager> {
public:
    static constexpr int DefaultPlaceCoins = 10;

    // ---- tuning (scene values) ----
    int m_PerfectLandValue = 10;
    int m_KillCoin = 10;
    int m_AirTimeCoin = 2;
    std::vector<int> m_First3Coins{100, 60, 30};
    int poolCollectableCoins = 5;

    // The player's 1-based place, whenever it changes.
    engine::Event<int> OnPlayerPosChanged;
    engine::Event<int, const std::string&, float> OnCoinNotice;

    void InitScore(bool resetCoins);
    double GetRaceCoins() const;
    double GetRaceCoins(int order) const;
    double PlayerRacePositionBonusCoins(bool reviving);
    void BonusAirCoins(float airTime, bool showNotification, bool landedOnTube);
    void BonusPerfectLandCoin();
    void PlayerKilledSomeone();
    // Adds the race's knock-outs so far to the saved kill count (once; no flush).
    void SaveKillCount();
    void AddBonusCoinAndNotify(int amount, const std::string& textId);
    void AddBonusCoinAndDontNotify(int amount) { m_CurrentGameBonusCoins += amount; }
    // The perfect landing's label: "landing" in any case is kept; a text with "land" is cut after
    // it and ends in "ing"; any other text is kept.
    static std::string PerfectLandingText(std::string text);
    void AddToWinScreenCoin(int amount) { m_TotalCurrentGameCollectedCoins += amount; }
    void PoolCollectableHit() { m_CurrentGameBonusCoins += poolCollectableCoins; }
    void CollectCoin() { m_CurrentGameCollectedCoins += 1; }
    void PlayerJumped() { _lastJumpType = JumpType::Free, ++m_FreeJumps; }
    void PlayerHit() { _lastJumpType = JumpType::Hit, ++m_HitJumps; }
    void JetStreamUsed() { _lastJumpType = JumpType::JetStream, ++m_CurrentGameNbJetStreamUsed; }
    void GliderUsed() { ++m_CurrentGameNbGliderUsed; }
    void SpeedBoostUsed() { ++m_CurrentGameNbSpeedBoostUsed; }
    void ObstacleHit() { ++m_CurrentGameNbObstaclesHit; }
    void AddTimeSpentOnTube(float seconds) { m_CurrentGameTimeSpentOnTube += seconds; }

    // The older leaderboard's doubling: a rewarded video "doubleup_rank", whose answer goes to
    // DoubleUpRankDone (bound by the power-up hub, which keeps the leaderboard's points).
    static constexpr const char* DoubleUpRankPlacement = "doubleup_rank";
    std::function<void(bool success)> DoubleUpRankDone;
    void DoubleUpRank();

    // The share of the track the player has passed, 0 to 1 (0 before a track is measured).
    float PlayerCompletionPercentage() const;

    double GetWinScreenCoins() const { return m_TotalCurrentGameCollectedCoins; }
    double CurrentGameBonusCoins() const { return m_CurrentGameBonusCoins; }
    double CurrentGameCollectedCoins() const { return m_CurrentGameCollectedCoins; }
    double CurrentGameBonusCoins_AirTime() const { return m_CurrentGameBonusCoins_AirTime; }
    double CurrentGameBonusCoins_KillCoin() const { return m_CurrentGameBonusCoins_KillCoin; }
    double CurrentGameBonusCoins_PerfectLand() const { return m_CurrentGameBonusCoins_PerfectLand; }
    float CurrentGameTotalAirTime() const { return m_CurrentGameTotalAirTime; }
    float CurrentGameTimeSpentOnTube() const { return m_CurrentGameTimeSpentOnTube; }
    int FreeJumps() const { return m_FreeJumps; }
    int HitJumps() const { return m_HitJumps; }
    JumpType LastJumpType() const { return _lastJumpType; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The player's 0-based place from the player's controller; -1 without one.
    int PlayerPlace() const;
    RaceEndReading RaceEnd();
    void OnRacePositionChange(int oldPos, int newPos);

    float m_SceneLength = 0;  // the track's length, taken at each race
    double m_CurrentGameBonusCoins = 0, m_CurrentGameCollectedCoins = 0, m_TotalCurrentGameCollectedCoins = 0;
    int m_KillsToSave = 0;  // this race's knock-outs, saved with its end
    double m_CurrentGameBonusCoins_KillCoin = 0, m_CurrentGameBonusCoins_PerfectLand = 0,
           m_CurrentGameBonusCoins_AirTime = 0;
    int m_CurrentGameNbGliderUsed = 0, m_CurrentGameNbSpeedBoostUsed = 0, m_CurrentGameNbJetStreamUsed = 0,
        m_CurrentGameNbObstaclesHit = 0;
    float m_CurrentGameTotalAirTime = 0, m_CurrentGameTimeSpentOnTube = 0;
    JumpType _lastJumpType = JumpType::Free;
    int m_FreeJumps = 0, m_HitJumps = 0;
};
