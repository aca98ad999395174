#pragma once
// The race's state machine and the hub every race passes through: it opens the menu, builds the
// next race (clears the last one, reads the race settings and hardness, colours and generates
// the track), waits for the world scenery, places and freezes the racers, starts the race on the
// start button, handles the player's death (the revive offer, the revive, the refusal), the
// finish and the pool, and raises OnGameCompleted when the player is in the pool. The level end
// is the level-end manager's from there (results screen, payments, race number and cup, the way
// back to the menu through OpenMenu); it reports the coins paid with LevelEndPaid, which settles
// the race's outcome and raises RaceEnded.
//
// The race number, hardness and standings live in RaceManager, the race's coins in
// ScoreManager; this class writes what the track needs of them into RaceTrackLink before each
// build and binds the racers' hooks (PlayerLink, RacerLink) and the menu's start buttons
// (MainMenuLink). The race screens are opened through RaceScreensLink: the start opens the
// pre-run countdown (which initialises the start as it opens and, after "G0!", calls StartGame,
// raises the countdown's end and the race start and opens the in-race screen); a death opens the
// revive offer (whose revive button calls ReviveRequested and whose restart, or its drained bar,
// leaves through OnExitFromFailureClick); a revive reopens the in-race screen.
//
// Rules this class keeps:
// - One start per built race: a start entry point outside the ready state is ignored (logged),
//   so OnStartButton is raised exactly once per start.
// - A race is settled once: the finish, the pool and the level end each act on their first call
//   only; RaceEnded is raised once per race, with the first payment reported.
// - The race's progress is flushed when the race is settled.
// - A player who falls after the finish (missing the pool) completes the race like the pool.
// - A race screen that cannot be opened is logged and the flow goes on as if it had been passed:
//   no pre-run screen runs the countdown's end at once, no revive screen gives the revive up.
// - A race left from its revive offer or mid-race (OnExitFromFailureClick) is reported through
//   RaceEnded like a death without revive, and the menu opens.
// - The race gem's timer is stopped with the race (death, leaving, finish) and the built track's
//   gem removed at each build.
// - In a custom mode a race given up or left goes back to the normal race
//   (LevelManager::SwitchToNormal) instead of opening the menu; a finished custom race is followed
//   by another on the same design. With the custom modes served, the first built race hands over
//   to the first custom design.
#include <functional>
#include <string_view>
#include <vector>

#include "characters/RacerFactory.hpp"
#include "engine/core/Event.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/base/SingletonMB.hpp"

class ILevelGenerator;
class CharController;
class BotController;
class PathFollower;

enum class RaceFlowState { Idle, Building, Ready, Racing, KnockedOut, Finished, Completed };

// What one race ended with, as the level end settled it.
struct RaceOutcome {
    int raceNum = 0;
    float trackLength = 0;
    int botCount = 0;
    int finishPosition = -1;  // 0-based; -1 the player died and gave up
    int coinsPaid = 0;
    int walletAfter = 0;
    std::vector<int> standings;
};

class GameManager : public SingletonMB<GameManager> {
public:
    // The racer template the player's racer is copied from (set in the scene).
    characters::RacerTemplates racers;
    // The race's haptics (set in the scene); without one the race's haptic cues play nothing.
    engine::Ref<Haptic::HapticManager> _hapticManager;
    bool isDevMode = false;
    bool hasSharkStartBoost = false;
    bool SharkUsed = false;
    int GameOverPercent = 0;
    std::function<void()> gameStartCallBack;

    // Raised once per race when it is settled: at the results screen's payment, or when the
    // player gave up after a death.
    engine::Event<const RaceOutcome&> RaceEnded;

    RaceFlowState State() const { return m_State; }
    Haptic::HapticManager* HapticManager() const { return _hapticManager.Get(); }
    static bool GameStarted();
    const RaceOutcome& LastOutcome() const { return m_Outcome; }

    // ---- menu, preparation and start ----
    void OpenMenu();
    void InitRace();
    void AllTubesAreLoaded();
    void EnvironmentsReady();
    void StartGameIntro();
    void GameStartBtn();
    void InitializeGameWithStartButton();
    // Dress the player in the selected character (floatie, glider) card; the floatie and the
    // glider go to the menu showcase. Animated unless the race is being set up.
    void SetPlayerSkin(bool isInitialization);
    void SetPlayerFloatie(bool isInitialization);
    void SetPlayerGlider(bool isInitialization);
    void StartGame();
    // The start with the shark boost: a skip-it or a rewarded video first, then the start.
    void GameStartWithBoostBtn(std::string_view placement);
    void StartWithBoostVideoCallback(bool success);
    void EnableSharkMode();
    // The bots more than 1 m ahead of the follower, nearest first, at most count of them (static:
    // the power-ups ask it of any race, with or without a race flow).
    static std::vector<BotController*> FindAvailableEnemies(int count, const PathFollower& follower);
    // The same into `ahead`, in the room it has (a duck asks it every step).
    static void FindAvailableEnemies(int count, const PathFollower& follower, std::vector<BotController*>& ahead);
    float GetPlayerProgressPercent(const CharController& character) const;
    static std::string_view GetOrdinalPostfix(int number);

    // ---- rebuilding without the menu, time scale ----
    // Rebuilds the race after an interstitial ("after_death"); with comingFromHomeButton the
    // rebuilt race starts on its own once it is ready.
    void OnRestartLevelBtnClick(bool comingFromHomeButton);
    void GenerateAndPlay();
    void RemoveExistingLevel();
    void StopMo();
    void SlowMo(float m);
    void NormalMo();

    // ---- death, revive, finish ----
    void DisableTouch();
    void PreGameOver();
    void GameOver();
    void ReviveRequested();
    void ReviveVideoCallback(bool success) { success ? DoRevive() : DontRevive(); }
    void DoRevive();
    void DontRevive();
    void OnExitFromFailureClick();
    // The older leaderboard's way on: OnNextLevel, then as OnExitFromFailureClick (the menu).
    void OnNextLevelBtnClick();
    void RaceFinished(bool isRaceFinishedWithTrigger);
    // The end of a custom race the player loses: the race stops where the player is.
    void CustomGameOver();
    // The served "FeatureConfiguration" switch that opens the game in its first custom mode.
    static bool CustomModeServed();
    void enteredPool();
    void exitedPool();
    void GameCompleted();
    // The level end's report of the finished race (once per race): the place it settled the race
    // number by (0-based, taken when the player reached the pool) and the coins paid.
    void LevelEndPaid(int finishPosition, int coinsPaid);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The race camera's underwater tint: on while the player floats in the finish pool.
    static void SetWaterOverlay(bool isActive);
    engine::Routine FirstFrame();
    engine::Routine OpenMenuRoutine();
    engine::Routine RestartRoutine(bool comingFromHomeButton);
    void ActualStartBtn();
    bool ShowInterstitialBeforeRace();  // true: asked for, ActualStartBtn follows it
    void RestoreTimeScale();
    void BindSkins();
    void UnbindSkins();
    void ShowcasePlayerTransport(bool glider, bool isInitialization);
    void BindLinks();
    // Opens a race screen through its hook; false (logged) when it is unbound or did not open.
    bool OpenRaceScreen(const std::function<bool()>& open, std::string_view name);
    void DestroyObjects();
    void SpawnPlayer();
    void SettleLevelEnd(int coinsPaid, int finishPosition);
    ILevelGenerator* Generator() const;

    RaceFlowState m_State = RaceFlowState::Idle;
    bool m_RaceSettled = false;
    bool m_LevelEndSettled = false;
    RaceOutcome m_Outcome;
    engine::RoutineHandle m_Menu;
    bool m_ComingFromHomeButton = false;  // the race being rebuilt starts once it is ready
    float m_StartTimescale = 1;           // the time scale and fixed step of the first frame
    float m_StartFixedTimescale = 0.02f;
};
