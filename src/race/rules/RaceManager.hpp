#pragma once
// The race's referee. It keeps the stored race progress, turns the race number into the race's
// hardness (track length, bots, obstacles, boosters), keeps the standings of the running race
// (CharactersPositions: entry k is the racer in place k, -1 the player, b >= 0 bot b), steers the
// race towards a close finish (rubber-banding every 0.2 s), keeps the last ten results, settles
// the player's place at the finish and restores the race as it was at the player's last jump
// when the player revives.
//
// Racers are seen through IRaceRacer: the player's controller registers its racer with
// SetPlayer, the bot manager the race's bots with SetBots (index b is the bot's index). A racer
// whose object is gone reads as absent: it is skipped, and sorts behind every present racer.
//
// Rules this class keeps that the bare bookkeeping would not:
// - One routine of each kind: Init and the revive stop the running standings and
//   rubber-banding routines before starting them again.
// - The standings stay a permutation of the race's racers: the revive places the restored
//   racers at their recorded places and fills the other places with the remaining racers in
//   their current order.
// - A revive before the player's first jump of the race restores the snapshot taken at
//   StartGame (TakeStartSnapshot); a snapshot that does not match the race's bots is not used
//   for them (logged).
// - Progress fractions on a track of zero length read 0.
//
// Hardness, standings and rubber-banding are in RaceManager.cpp and RaceStandings.cpp; the
// finish and the revive in RaceResults.cpp.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "foundation/save/RaceSettings.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/rules/IRaceRacer.hpp"

// One bot at the snapshot taken when the player jumped.
struct BotStatus {
    float m_PassedDistance = 0;
    CharacterStatus m_CharacterStatus = CharacterStatus::OnTube;
    int m_RacePos = 0;
};

// Bot count per race number of the increased-bots variant (off in this game).
struct BotsAmountV2Struc {
    int MaxBotsNumber = 20;
    std::vector<int> BotsNumberArray;
};

// A racer as the race manager holds it: the owner's handle keeps the interface from dangling.
struct RaceRacerRef {
    engine::Ref<engine::Component> owner;
    IRaceRacer* racer = nullptr;

    RaceRacerRef() = default;
    template <class T>
    explicit RaceRacerRef(T& component) : owner(&component), racer(&component) {}
    IRaceRacer* Get() const { return owner.IsEmpty() ? nullptr : racer; }
};

class RaceManager : public SingletonMB<RaceManager> {
public:
    static constexpr int MaxSortWalks = 100;
    static constexpr float StandingsPeriod = 0.1f;
    static constexpr float RubberBandPeriod = 0.2f;
    static constexpr float LineUpGap = 13.0f;

    // ---- tuning (scene values) ----
    float m_MaxRaceDifferenceSpeed = 5;
    bool m_OverwriteHardness = false;
    float m_SceneLengthOverwrite = 400;
    int m_BotsAmountOverwrite = 3;
    BotsAmountV2Struc botsAmountV2;
    // The bot manager's second-generation bots are on (off in this game).
    bool botV2IsEnabled = false;

    // ---- the race ----
    bool m_GenerateNewScene = true;
    bool m_IsJumperBotJumped = false;
    float RaceDefaultHardness = 0.6f;
    float PlayerLeaderDistanceHardness = 1;
    float TotalHardness = 0.6f;
    float SceneLength = 400;
    int BotsAmount = 3;
    bool ObstaclesEnabled = false;
    bool BoostersEnabled = false;
    std::vector<int> CharactersPositions;

    // ---- finish and revive ----
    int PlayerRacePosBeforeJump = 0;
    float PlayerPositionBeforeJump = 0;
    std::vector<BotStatus> BotsStatusesAtJump;
    bool IsRaceSuccess = false;
    int BotsInPool = 0;
    bool winScreenShown = false;
    int lastPlayerElementIndex = -1;
    int leaderboardAmount = 0;

    // ---- what lies outside the race subsystem (bound by the race flow; empty: as noted) ----
    std::function<int()> RaceCoins;                    // the race's coin total; empty: 0
    std::function<void(int)> AssignLeaderboardPoints;  // worldwide-leaderboard points; empty: none
    std::function<int()> ColorIndex;                   // the tube colour in use; empty: -1
    int GameABMode = 0;

    // ---- racers ----
    void SetPlayer(RaceRacerRef player) { m_Player = player; }
    void SetBots(std::vector<RaceRacerRef> bots) { m_Bots = std::move(bots); }
    int BotCount() const { return static_cast<int>(m_Bots.size()); }
    IRaceRacer* Player() const { return m_Player.Get(); }
    IRaceRacer* Bot(int index) const;
    // The racer of a standings entry (-1 the player), or null.
    IRaceRacer* RacerOf(int entry) const;

    // ---- race number and settings ----
    // The race number; setting a different value raises OnLevelNumberChanged.
    int m_RaceNum() const { return raceNum; }
    void m_RaceNum(int value);
    int TrackingLevel() const { return raceNum + 1; }
    RaceSettings& Settings() const;
    std::vector<bool>& Last10Games() const;

    // ---- hardness, standings, rubber-banding ----
    void StopRaceManager();
    void GetRaceSettings();
    void CalculateRaceHardness();
    void SaveData();
    void Init();
    void CheckBotsNameVisibility();
    void SendCharPositions();
    // One standings step: sort by distance passed (bounded bubble sort, ties keep their order),
    // then hand every racer its place. Allocates nothing.
    void UpdateStandings();
    void UpdateLast10Plays(bool isSuccess, bool isLoss);
    void ControlCharactersSpeeds();
    float CalculatePlayerLeaderDistance() const;
    const std::vector<float>& CalculatePlayerBotsDistances();
    static bool Compare2CharPositions(const IRaceRacer& a, const IRaceRacer& b);
    void JumperBotJumped() { m_IsJumperBotJumped = true; }
    void DoOnboarding();
    void SetLevelGenerator(ILevelGenerator* generator);
    ILevelGenerator* LevelGenerator() const;
    // The track's built length (0 without a generator).
    float TrackLength() const;
    // distance ÷ length as a percentage, 0 for a track of no length or a non-finite result.
    static float ProgressPercent(float distance, float length);
    bool RoutinesRunning() const;

    // ---- finish and revive ----
    void RaceFinished(bool isRaceFinishedWithTrigger, bool ignoreLevelUp);
    void SetPlayerRacePos();
    int GetPlayerPosInRace() const;
    // The snapshot of the race: taken at each of the player's jumps, and at the race start.
    void RecordGameStatus();
    void TakeStartSnapshot() { RecordGameStatus(); }
    void ReviveScene();
    void OnCharReachFinishLine() {}
    void DisableOldLeaderboard() {}
    // 1-based place of the last -1 in `positions`; its length when -1 is absent.
    static int GetPlayerRacePos(const std::vector<int>& positions);
    // A bot reached the pool water for the first time in this race.
    void BotEnteredPool() { ++BotsInPool; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CheckCharsPositionsRoutine();
    engine::Routine RaceManagerRoutine();
    void StartRoutines();
    void RubberBandStep(float now);
    void HandleRaceStart();
    bool IsBotIndex(int entry) const { return entry >= 0 && entry < BotCount(); }
    float DistanceOf(int entry) const;

    int raceNum = 0;
    RaceRacerRef m_Player;
    std::vector<RaceRacerRef> m_Bots;
    engine::Ref<engine::Component> m_LevelGenerator;  // the generator's component; weak
    engine::RoutineHandle m_RaceManagerRoutineC;
    engine::RoutineHandle m_CheckCharsPositionsRoutineC;
    std::vector<float> m_BotDistances;  // reused by CalculatePlayerBotsDistances
    std::vector<char> m_Placed;         // reused by the revive's permutation
    // Rubber-banding clocks and limits, set on the routine's first step.
    float m_NotLeadingClock = 0, m_CheckClock = 0, m_LandAheadClock = 0;
    float m_MaxDistance = 0.15f;
    float m_MinLeaderHardness = 0.3f;
};
