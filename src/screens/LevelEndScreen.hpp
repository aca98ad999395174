#pragma once
// The results screen after a race. It plays a fixed timeline from its opening: at 1.5 s the
// podium (three rows and the 3D podium, places 1 to 3) or a five-row ranking around the player
// (any other place), at 2.0 s the cup widget, at 2.5 s the race's dot on it, at 3.0 s the coins
// earned line by line with a running total, at 4.5 s the currency bar and the offer to double
// the coins for a rewarded video, and at 6.5 s the button that pays and leaves: Continue (podium),
// Retry (other places) or, on a cup's last race after a podium finish, the claim of the cup's
// card pack. Places shown count from 1; LevelEndManager's position counts from 0.
//
// Rules kept here:
// - Each button pays once: Continue, claim and double are switched off on their first tap, and a
//   payment made blocks the others that would pay the same coins again (the claim after a
//   doubled reward pays the base coins once more, as the cup's last race intends).
// - The claim button has its own step flag, so a reward doubled before 6.5 s on a cup's last
//   race still leaves the claim to come; the double hides Continue for good.
// - A tap while the screen is still opening (its transition running) does nothing.
// - A failed or cancelled video changes nothing: the double button comes back.
// - The rows, the score lines, the counts and the score line's move run on the UI manager's
//   object, so hiding the screen does not cut them; the buttons stop the score lines and the
//   count in flight themselves.
#include <string>
#include <typeindex>
#include <vector>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "screens/LevelEndPlayerRankWidget.hpp"
#include "ui/UIScreen.hpp"

class CupHUD;

// One racer of the results: what a row shows of the racer's profile.
struct RacerResult {
    std::string name;
    std::string picture;  // sprite names
    std::string flag;
    bool isPlayer = false;
    std::string icon;  // the racer's character icon; empty when the racer has none
};

class LevelEndScreen : public Pelmar::UISystem::UIScreen {
public:
    static constexpr const char* CONTINUE_TEXT = "Continue";
    static constexpr const char* RETRY_TEXT = "Retry";
    static constexpr int RV_COIN_MULTIPLIER = 2;
    static constexpr float ProjectionDistance = 15;

    LevelEndScreen() = default;
    LevelEndScreen(const LevelEndScreen&) = default;

    // ---- the timeline's time codes, seconds from the opening ----
    float podiumOrRankingTimeCodeInSeconds = 1.5f;
    float cupHudTimeCodeInSeconds = 2.0f;
    float cupHudUpdateTimeCodeInSeconds = 2.5f;
    float scoreTimeCodeInSeconds = 3.0f;
    float currencyAndDoubleRewardTimeCodeInSeconds = 4.5f;
    float continueTimeCodeInSeconds = 6.5f;
    float totalRewardAnimationDuration = 0.25f;

    // ---- scene objects ----
    engine::Ref<engine::GameObject> cupHudObject;
    engine::Ref<CupHUD> cupHud;
    engine::Ref<engine::GameObject> currencyBarObject;
    engine::Ref<engine::GameObject> totalRewardObject;
    engine::Ref<engine::Text> totalRewardAmount;
    engine::Ref<engine::RectTransform> scoreInfoRectTransform;
    engine::Ref<engine::Text> scoreInfoLabelText;
    engine::Ref<engine::GameObject> scoreInfoAmountParentObject;
    engine::Ref<engine::Text> scoreInfoAmountText;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Text> continueButtonText;
    engine::Ref<engine::Button> claimCardPackButton;
    engine::Ref<engine::Button> doubleRewardButton;
    engine::Ref<engine::Text> doubleRewardAmount;
    engine::Ref<engine::GameObject> scoreVictoryBackgroundObject;
    engine::Ref<engine::GameObject> scoreDefeatBackgroundObject;
    engine::Ref<engine::GameObject> topConfettiFxObject;
    engine::Ref<engine::GameObject> podiumBackgroundObject;
    engine::Ref<engine::GameObject> podiumPanelObject;
    engine::Ref<engine::GameObject> podium3DObject;  // template
    engine::Ref<engine::GameObject> rankingBackgroundObject;
    engine::Ref<engine::GameObject> rankingPanelObject;
    std::vector<engine::Ref<LevelEndPlayerRankWidget>> topThreePlayerRankWidgets;
    std::vector<engine::Ref<LevelEndPlayerRankWidget>> defeatPlayerRanksWidgets;

    // ---- state ----
    int totalRaceCoinAmount = 0;
    float endSequenceTime = 0;
    bool isInVictorySequence = false, isInDefeatSequence = false;
    bool wasPodiumOrRankingTriggered = false, wasCupHudTriggered = false, wasCupHudUpdateTriggered = false,
         wasScoreTriggered = false, wasCurrencyAndDoubleRewardTriggered = false, wasContinueTriggered = false;
    bool wasClaimTriggered = false;

    std::type_index Type() const override { return typeid(LevelEndScreen); }
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    void Close(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    // Opened and its opening transition done: the buttons answer.
    bool IsOpenForInput() const { return m_OpenForInput; }

    void OnRaceStarted();
    void OnRaceCompleted();
    void VictorySequenceUpdate();
    void DefeatSequenceUpdate();
    void SetVictorySequenceActive();
    void SetDefeatSequenceActive();

    // ---- rows ----
    // The result lists: bots in bot-list order, the player put at the player's place.
    void BuildResultLists();
    const std::vector<RacerResult>& Profiles() const { return m_Profiles; }
    void SetTopThreeRankWidgets(const std::vector<RacerResult>& profiles);
    // The indices of the five consecutive places around the player's (all of them when fewer).
    static std::vector<int> CreateDefeatRankSublist(int playerIndex, int count);
    void SetDefeatRankWidgets(const std::vector<RacerResult>& profiles);

    // ---- the timeline's steps ----
    void EnableAndAnimateCupHud();
    void EnableAndAnimateScoreInfoAndTotalReward();
    void EnableAndAnimationCurrencyBarAndDoubleRewardButton();
    void EnableAndAnimateClaimCardPacksButton();
    void EnableAndAnimateContinueRetryButton();

    // ---- the score block ----
    void StartAnimateEarnedCoinsSequence();
    void AnimateScoreInfoElements();
    void MoveScoreInfoElementsDown();
    std::string GetScoreInfoPositionText() const;
    std::string GetScoreKillsText() const;

    // ---- the buttons ----
    void OnContinueButtonClicked();
    void OnDoubleRewardButtonClicked();
    void OnRVWatched(bool success);
    void OnClaimCardPackButtonClicked();

    std::string DumpState() const override;

protected:
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnOpened() override;

private:
    void Step(bool victory);
    bool IsCupLastRace() const;
    bool IsPodium() const;
    int PlayerPosition() const;
    void StopScoreRoutines();
    void StartCount(int start, int target);
    void PopInRows(const std::vector<engine::Ref<LevelEndPlayerRankWidget>>& rows,
                   const std::vector<bool>& filled, float delay, bool startAtZero);
    void Pay(int amount, bool doubled, bool withOrigin);

    static engine::Routine PopInRoutine(std::vector<engine::Ref<LevelEndPlayerRankWidget>> rows,
                                        std::vector<bool> filled, float delay, bool startAtZero);
    static engine::Routine ScoreLinesRoutine(engine::Ref<LevelEndScreen> self, int position, int kills,
                                             int landing);
    static engine::Routine CountRoutine(engine::Ref<engine::Text> text, int start, int target,
                                        float duration);
    static engine::Routine MoveDownRoutine(engine::Ref<engine::RectTransform> line);

    std::vector<RacerResult> m_Profiles;
    std::vector<bool> m_TopFilled, m_DefeatFilled;
    engine::RoutineHandle m_ScoreLines, m_Count;
    bool m_OpenForInput = false;
    bool m_Paid = false;      // Continue or a doubled reward paid the race's coins
    bool m_Doubling = false;  // a doubling video is under way
    bool m_Claimed = false;   // the cup's pack was claimed
    bool m_Subscribed = false;
};
