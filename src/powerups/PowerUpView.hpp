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
// - The display plays its scales and drains its bar itself, from its Update, on a few kept
//   motions retargeted each time (the pulse comes twice a second while the roulette turns), so a
//   race's roulettes ask nothing of the heap. A motion started in a frame first moves in that
//   frame, and the bar's end frees the next box in the frame it empties.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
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
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A uniform scale eased from one value to another (then, when `then` is set, on to it), or a
    // group shrinking away before it switches off.
    struct Motion {
        engine::Ref<engine::Transform> target;
        engine::Vec3 from{1}, to{1};
        float elapsed = 0, seconds = 0;
        std::optional<float> then;  // the second leg's scale, over thenSeconds
        float thenSeconds = 0;
        bool hideAtEnd = false;
        bool playing = false;
        void Start(engine::Transform& t, float scale, float over);
        // Moves it on; true when it ended this time.
        bool Advance(float dt);
    };
    void UpdateRoulette(float dt);
    void AdvanceMotions(float dt);
    void CycleStep();
    void ShowIcon(int index);
    int IconCount() const;

    Motion m_GroupScale, m_IconScale, m_BgScale;
    bool m_Draining = false;  // the bar empties over _durationOfPowerup, then the display ends
    float m_Drained = 0;
    int m_Shown = -1;
    int m_Changes = 0;
    bool m_Subscribed = false;
};
