#pragma once
// The reworked victory overlay: a position banner, the race's coins counted up kind by kind (the
// place, then kick, landing and perfect-landing bonuses with their labels), a doubling button that
// shows while a rewarded video is available, a continue button and an environment slider with its
// particles. Its show is started only by EventBus::OnVictoryScreenShow, which this game never
// raises: the results screen presents the race instead. What runs in the game is that the canvas,
// enabled with the "UI" scene, registers itself with VictoryScreenReworkManager and follows the
// services' "video loaded" notification for its doubling button.
//
// Rules kept here:
// - Once the coins are collected (HideCollectButtons) the doubling button stays hidden whatever
//   the video notification says, until the next show.
// - A bonus of 0 coins is skipped without its wait.
#include <string>
#include <vector>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/Slider.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/ParticleSystem.hpp"

class VictoryScreenReworkCanvasSetup : public engine::Component {
public:
    VictoryScreenReworkCanvasSetup() = default;
    VictoryScreenReworkCanvasSetup(const VictoryScreenReworkCanvasSetup&) = default;

    engine::Ref<engine::Image> _newCurrentEnvIcon, _newNextEnvIcon, _oldCurrentEnvIcon, _oldNextEnvIcon;
    engine::Ref<engine::GameObject> VSRCanvas;
    engine::Ref<engine::Transform> leaderboard, currencyPanel, slider, cointext, buttonDoubleCoin,
        buttonContiune, newZonePopUp;
    std::vector<std::string> flags, racerIcon, newRacerIcons;
    engine::Ref<engine::Transform> _Slider, _Cointext;
    engine::Ref<engine::GameObject> _ButtonDoubleCoin, _ButtonContiune;
    engine::Ref<engine::Text> _MultipliedMoney;
    engine::Ref<engine::GameObject> animatedCoins;
    engine::Ref<engine::Text> totalCoin, infoText, infoTextCoinAmount;
    engine::Ref<engine::Image> infoTextCoinImage;
    engine::Ref<engine::GameObject> _sliderParticlesParent;
    std::vector<engine::Ref<engine::ParticleSystem>> _sliderParticles;  // one per fifth of the slider
    float _delayForFirstInfo = 0.61f, _waitBetweenTwoInfo = 0.61f, _infoScaleTimer = 0.8f,
          _delayForTotalCoinAdd = 0.6f;
    std::string _killInfoKey = "Kill Reward", _landingInfoKey = "Landing Bonus",
                _perfectLandingInfoKey = "Perfect Landing Bonus";
    std::vector<engine::Ref<engine::GameObject>> _banners;  // first, second, third, any other place
    bool _collected = false;
    static constexpr const char* _sliderIndexKey = "SliderReworkLastParticleIndex";
    int totalCoinAmount = 0;

    // Kept in the preferences store; nothing in the game reads or writes it.
    int LastParticleIndex() const;
    void SetLastParticleIndex(int index);

    void CheckRV(bool hasRV);
    void HideCollectButtons();
    void OnCollectAndContinueButtonPressed();
    void OnGetEnvironmentPopUpValue(bool showUnlockPopup);
    void PlaySliderParticle();
    void EnvironemntSlider(const engine::Slider& mainSlider);
    void FetchCanvasInformation();
    void SetAllScaleZero();
    void DisableAnimatedCoins();
    std::string GetRandomFlag();
    std::string GetRandomRacerIcon();
    void OnVictoryScreenShow();
    void EnableBanners(int place);
    void AddCoin(int earnedGold, bool shouldPlaySound);
    void AnimateCoins();

    std::string DumpState() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine AnimateEarnedCoins(int position, int kill, int glide, int landing);
    engine::Routine InfoScaleDown();
    engine::RoutineHandle m_Show, m_InfoScaleDown;
    engine::EventToken m_VideoLoaded = 0;
    bool m_Subscribed = false;
};
