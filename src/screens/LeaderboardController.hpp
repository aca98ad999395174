#pragma once
// The older form of the worldwide leaderboard: a board on its own scene object (the power-up hub
// holds it as `leaderboard`), not a screen of the UI manager. It shows the same board and runs the
// same climbs (LeaderboardBoard) and is fed the same points; its show starts whenever its object is
// shown. In this game the worldwide leaderboard screen is the board the player sees; this one is
// kept in the scene because every doubling also lays out its points, and it works whole when the
// hub shows it (Sprint1Container::ActivateLeaderboard).
//
// Where it differs from the screen: three buttons (get, a doubling video, continue) handled by
// LeaderboardButtons instead of the screen's doubling and Continue; the player row shows the
// nickname and the name kept under "PlayerName"; rows take the hub's colours on their own image;
// the final approach runs on the board itself, so hiding the object ends it with the rest; no
// shine, backgrounds or confetti; leaving lowers no rank.
//
// Rules kept here:
// - The doubling button is interactable only while a rewarded video is available, and follows the
//   services' "video loaded" notification while the board shows.
// - After a stop the buttons follow whether the show was doubled by a video: the before-video set
//   (get and doubling) when not, the after-video set (continue) when it was.
#include "engine/canvas/Button.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "screens/LeaderboardBoard.hpp"

class LeaderboardController : public engine::Component, public LeaderboardBoard {
public:
    LeaderboardController() = default;
    LeaderboardController(const LeaderboardController&) = default;

    engine::Ref<engine::GameObject> getButton, continueButton, rvMultiplierButton;
    engine::Ref<engine::Button> X2RV_Button;

    void ActivateButtonsBeforeRV();
    void ActivateButtonsAfterRV();
    void DeactivateAllButtons();
    void CheckRV(bool hasRV);

    std::string DumpState() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::Component& Host() override { return *this; }
    const LeaderboardColorPicker* Colors() const override;
    void BeforeRankModel() override;
    void AfterRowLayout() override;
    void GrowPlayerRow(bool firstPlace) override;
    void RestorePlayerScale() override;
    void AfterStop() override;
    void AfterSwitchToFirst() override;
    engine::Routine ActivateAnimation() override;

private:
    engine::EventToken m_VideoLoaded = 0;
    bool m_Listening = false;
};
