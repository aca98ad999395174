#pragma once
// The roulette display of the race screen. When the player takes an item box the hub (or the
// effect it started) calls SelectIndex with the chosen icon, the power-up's duration and an
// instant-start flag; the display cycles through the icons for _durationRoulette seconds, pops
// the chosen one, then drains a bar over the power-up's duration. The end of the display
// (StopPowerUp) is what frees the player to take the next box.
//
// Rules kept here:
// - The icon steps every _scaleUpDuration + _scaleDownDuration seconds (plus up to one frame),
//   with a 15 % pulse; the chosen icon shows on the first frame whose summed frame times reach
//   _durationRoulette, the frame the effect itself starts.
// - A duration of 0 or less has no bar to drain: the display ends as soon as the chosen icon is
//   shown, so the next box can be taken.
// - A new SelectIndex restarts the display from the cycle.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "foundation/base/SingletonMB.hpp"

namespace engine {
class Image;
}

class PowerUpView : public SingletonMB<PowerUpView> {
public:
    engine::Ref<engine::GameObject> _viewGroup, _rankGroup, _powerUpBg, _lockObject;
    std::vector<std::string> _powerUpIcons;  // sprite names by icon index
    engine::Ref<engine::Image> _powerUpIcon;
    engine::Ref<engine::Image> _progressBar;  // the drain bar's fill
    static constexpr float DefaultRouletteSeconds = 3;

    float _durationRoulette = DefaultRouletteSeconds;
    float _durationOfPowerup = 0;
    float _scaleUpDuration = 0.25f;
    float _scaleDownDuration = 0.25f;
    int _preselectedIndex = 0;
    int _startingIndex = 0;
    bool CanPlay = false;
    float currentTime = 0;
    float changeCurrTime = 0;
    bool isAssigned = false;

    void SelectIndex(int i, float duration, bool isInstanceStart);
    void Starting();
    void PlayRoulette();
    void StartPowerUp();
    void StopPowerUp();
    float GetDuration() const { return _durationRoulette; }
    // What the effects wait before they start: the live display's cycle time, or the default.
    static float RouletteSeconds();
    // The icon the display shows now (index into _powerUpIcons), and how often it changed.
    int ShownIcon() const { return m_Shown; }
    int IconChanges() const { return m_Changes; }

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CycleStep();
    void ShowIcon(int index);
    int IconCount() const;

    engine::Sequence seq;
    engine::Tween m_Bar;
    int m_Shown = -1;
    int m_Changes = 0;
    bool m_Subscribed = false;
};
