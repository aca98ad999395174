#pragma once
// A bar whose fill shows a fraction, with up to two markers riding along it: the player's and
// the leading bot's (hidden while the player leads, or when the leader cannot be found). The
// in-race screen shows the player's progress with it, the revive screen the progress at the fall
// and, draining, its countdown. SetProgress with a duration tweens the fill linearly and calls
// back once at the end (a later call with kill drops the running fill and its callback); without
// a duration it sets the fill at once and never calls back. The markers go straight to the end
// value. It also writes the "LEVEL " text.
#include <functional>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/tween/Tween.hpp"
#include "screens/Indicator.hpp"
#include "ui/UIView.hpp"

class BotController;
class CharController;

class ProgressBarView : public Pelmar::UISystem::UIView {
public:
    bool showFirstBot = true;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> fillBar;
    engine::Ref<engine::RectTransform> progressBarGroup;
    engine::Ref<Indicator> playerIndicator;
    engine::Ref<Indicator> aiIndicator;

    void SetProgress(std::function<void()> callBack, float startValue, float endValue, float duration,
                     bool kill);
    void Initialize();
    CharController* GetFirstBotInRace();
    void Kill();
    void UpdateLevelText();
    float Fill() const;

protected:
    void Start() override;

private:
    void HideLeader();

    bool _Initialised = false;
    // The bot the leader's marker shows, so a leader kept is not shown again each frame.
    const BotController* m_LeaderShown = nullptr;
    engine::Tween m_Fill;
};
