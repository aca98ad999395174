#pragma once
// The screen between the start button and the race: a row of lobby cards that fill one after
// another with the racers (the player's card first, at a random place in the first half) and a
// big countdown "3", "2", "1", "G0!". Opening it initialises the start; when the countdown ends
// it starts every racer, raises the countdown's end and the race start and opens the in-race
// screen. It also carries a start-boost button (a shark start after a rewarded video) that
// nothing in the game shows.
//
// Both routines run on the UI manager's object, so they outlive whatever happens to this screen.
// The countdown's end acts only while this screen is still the one on top: a race left during
// the countdown (the screens cleaned for the menu) must not be started afterwards.
#include <typeindex>
#include <vector>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Routine.hpp"
#include "meta/CupHUD.hpp"
#include "screens/BotPreRunProfile.hpp"
#include "ui/UIScreen.hpp"

class PreRunScreen : public Pelmar::UISystem::UIScreen {
public:
    static constexpr const char* kGo = "G0!";

    engine::Ref<engine::Image> countDownBg;
    engine::Ref<engine::Text> countDownText;
    std::vector<engine::Ref<BotPreRunProfile>> botPreRunProfiles;
    float countDownTotalTime = 2.4f;
    float beforeProfilesTime = 0.3f;
    engine::Ref<engine::GameObject> sharkButton;
    engine::Ref<CupHUD> cupHUD;  // the current cup's widget

    bool boostEnabled = false;
    bool visited = false;
    float maxTime = 0;
    float countDownStepTime = 0;

    std::type_index Type() const override { return typeid(PreRunScreen); }
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;

    void ResetScreen();
    void ResetProfiles();
    void StartGame();
    void CountDownBgVisibility(bool value);
    void ShowSecLeft(const char* text, bool last);
    void Callback_BoostButtonClicked();
    void StartWithBoostVideoCallback(bool success);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Routine CountDownRoutine(engine::Ref<PreRunScreen> self, float step);
    static engine::Routine SetBotProfilesRoutine(engine::Ref<PreRunScreen> self);
    void EndCountDown();
};
