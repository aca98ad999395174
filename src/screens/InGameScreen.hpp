#pragma once
// The screen shown while the player races (opened at the countdown's end and again after a
// revive): the player's progress along the track with the leader's marker, refreshed every frame
// while the screen is open; the player's place as a large ordinal ("2nd") or a rank image; the
// kick counter; and a back button that leaves the race for the menu behind the loading curtain
// and an interstitial advert. The in-race notifications have their own holder.
// The place number punches its scale at each change of place (a 25 % elastic punch over 0.35 s
// from rest). The punch is one kept motion the screen plays itself from its LateUpdate, so the
// places changing all race long ask nothing of the heap; a screen switched off mid-punch leaves
// the number at rest.
#include <typeindex>
#include <vector>

#include "engine/canvas/Text.hpp"
#include "screens/ChestRoomKeysPopUp.hpp"
#include "screens/KillCountPopUp.hpp"
#include "screens/ProgressBarView.hpp"
#include "ui/UIScreen.hpp"

class InGameScreen : public Pelmar::UISystem::UIScreen {
public:
    engine::Ref<ProgressBarView> playerProgress;
    engine::Ref<engine::Text> playerPosText;
    // The chest-room key counter, shown from its first-appearance race on.
    engine::Ref<ChestRoomKeysPopUp> chestRoomKeysPopUp;
    engine::Ref<KillCountPopUp> killCountPopUp;
    // Entry k is shown for place k + 1.
    std::vector<engine::Ref<engine::GameObject>> ranks;

    std::type_index Type() const override { return typeid(InGameScreen); }
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    void Close(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;

    void Initialise();
    void UpdatePositionText(int pos);
    void HideRanks();
    void Callback_OnBackButtonClicked();

    bool ShowsProgress() const { return _showProgress; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool _initialised = false;
    bool _showProgress = false;
    engine::EventToken m_PositionToken = 0;
    // The place number's punch: what it scales and how far into its time it is.
    engine::Ref<engine::Transform> m_Punched;
    float m_PunchElapsed = 0;
    bool m_Punching = false;
    void AdvancePunch(float dt);
};
