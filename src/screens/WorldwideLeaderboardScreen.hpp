#pragma once
// The worldwide leaderboard screen, shown after the results when the served configuration turns
// the board on and the player has reached its first race (LevelEndManager opens it). It shows the
// board (LeaderboardBoard: the player's points counting up, the rank among the simulated players
// and the climb to the new rank), a doubling video "leaderboard_rv_hybrid_meta" that adds the
// race's points once more and lays the board out again, and Continue, which stores the points,
// takes a player above rank 100 a further 300 to 499 places down the board (the rest of the world
// climbs too) and goes back to the menu behind the loading curtain.
//
// Rules kept here:
// - The buttons appear 0.5 s (real time) after the opening; a tap while the screen is still
//   opening, a second Continue, and a second doubling tap while its video runs do nothing.
// - A doubling success stops the running climb (and its final approach) before laying out again;
//   a failed or cancelled video changes nothing and the offer stays.
// - The final approach runs on the UI manager, so it outlives the screen's own routines; it ends
//   at its next step once the player has left.
// - Backgrounds follow the last finish: podium (places 1 to 3) or ranking.
#include <typeindex>

#include "engine/canvas/Button.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/ShineEffect.hpp"
#include "screens/LeaderboardBoard.hpp"
#include "screens/LeaderboardColorPicker.hpp"
#include "ui/UIScreen.hpp"

class WorldwideLeaderboardScreen : public Pelmar::UISystem::UIScreen, public LeaderboardBoard {
public:
    static constexpr const char* RvPlacement = "leaderboard_rv_hybrid_meta";
    static constexpr float ButtonsDelaySeconds = 0.5f;

    WorldwideLeaderboardScreen() = default;
    WorldwideLeaderboardScreen(const WorldwideLeaderboardScreen&) = default;

    // ---- scene objects ----
    engine::Ref<engine::GameObject> podiumBackgroundObject, podiumGradiantsObject;
    engine::Ref<engine::GameObject> rankingBackgroundObject, rankingGradiantsObject;
    engine::Ref<engine::GameObject> podiumTopGradiantObject, rankingTopGradiantObject;
    engine::Ref<engine::GameObject> topConfettiFxObject;
    engine::Ref<engine::Button> rvButton, continueButton;
    engine::Ref<engine::ShineEffect> playerUiShiny;
    engine::Ref<LeaderboardColorPicker> leaderboardColors;
    bool hasLeftScreen = false;

    std::type_index Type() const override { return typeid(WorldwideLeaderboardScreen); }
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;

    void OnRaceStarted();
    void OnRaceCompleted();
    void SetPlayerProfile();
    void SetBotsProfilePictures();
    void OnRvButtonClick();
    void OnRvWatched(bool success);
    void EnableRvButtonWithAnimation();
    void DisableRVButtonWithAnimation();
    void OnContinueButtonClick();

    std::string DumpState() const override;

protected:
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    engine::Component& Host() override { return *this; }
    const LeaderboardColorPicker* Colors() const override { return leaderboardColors.Get(); }
    engine::Component& ApproachHost() override;
    bool ApproachLeft() const override { return hasLeftScreen; }
    void OnApproachAccelerationEnded() override { DisableRVButtonWithAnimation(); }
    void PlayShine() override;
    void OnSwitchBegins() override;

private:
    void ShowButtonsAfterOpening();
    bool m_Subscribed = false;
    bool m_Doubling = false;  // a doubling video is under way
};
