#pragma once
// The revive offer after a fall: a countdown bar drains while the player may revive for a
// rewarded video or a skip-it; it shows how far the player got, the level, the cup widget and
// the coins given up ("LOSE n"). Revive hands the request to the race flow; restart, or the bar
// running out, leaves the race behind the loading curtain with an interstitial advert.
//
// Rules kept here:
// - The offer ends one way: whichever of revive, restart or the drained bar comes first stops
//   the bar, so the restart path can never follow a revive. Closing the screen (also when the
//   screens are cleaned for the menu) stops the bar too.
// - The buttons act only once the screen has finished opening.
// - A countdown duration of 0 or less (or not a number) from the remote configuration uses the
//   default of 5 seconds.
#include <typeindex>

#include "engine/canvas/Text.hpp"
#include "meta/CupHUD.hpp"
#include "screens/ProgressBarView.hpp"
#include "ui/UIScreen.hpp"

class PlayerProfileView;

class ReviveScreen : public Pelmar::UISystem::UIScreen {
public:
    static constexpr float kDefaultCountDown = 5.0f;

    engine::Ref<ProgressBarView> reviveCountDown;
    engine::Ref<ProgressBarView> playerProgress;
    engine::Ref<engine::GameObject> playerIndicator;
    engine::Ref<PlayerProfileView> playerProfileView;  // the one on playerIndicator, found when first opened
    engine::Ref<engine::Text> bonusCoinsText;
    engine::Ref<CupHUD> cupHUD;  // the current cup's widget
    // The revive button's picture: a video, or a skip-it when the revive would spend one.
    engine::Ref<engine::Image> reviveIcon;

    static float ReviveCountDownDuration();

    std::type_index Type() const override { return typeid(ReviveScreen); }
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    void Close(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;

    void Callback_OnReviveButtonClicked();
    void Callback_OnRestartButtonClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Restart();
    bool m_Answered = false;
};
