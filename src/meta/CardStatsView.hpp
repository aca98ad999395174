#pragma once
// Three numbers, a card's speed, strength and airtime (or the sum of the three selected cards'
// on the card screen), each with its icon. The first values show at once; every later change
// flashes the number and its icon green (up) or red (down) while it counts to the new value, then
// fades back. A new change kills the animations still running and starts from the value shown
// (the label is put back to it, so a count cut short never leaves a number that is not a value).
//
// A copy (a card tile's clone on the pack screen) shows the same values but takes none of the
// original's running animations.
#include <vector>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/tween/Sequence.hpp"
#include "meta/CardSettings.hpp"

namespace Pelmar::Features::Cards {

struct StatView {
    engine::Ref<engine::Text> Value;
    engine::Ref<engine::Image> Icon;
};

class CardStatsView : public engine::Component {
public:
    static constexpr float FlashTime = 0.5f;
    static constexpr float HoldTime = 1.0f;

    CardStatsView() = default;
    CardStatsView(const CardStatsView& o)
        : Component(o), _speedValue(o._speedValue), _strengthValue(o._strengthValue),
          _airtimeValue(o._airtimeValue), _speed(o._speed), _strength(o._strength), _airtime(o._airtime),
          _defaultColor(o._defaultColor), _increaseColor(o._increaseColor), _decreaseColor(o._decreaseColor) {}

    std::vector<engine::Sequence> _sequences;
    int _speedValue = -1, _strengthValue = -1, _airtimeValue = -1;  // -1: nothing shown yet
    StatView _speed, _strength, _airtime;
    engine::Color _defaultColor{1, 1, 1, 1};
    engine::Color _increaseColor{0, 1, 0, 1};
    engine::Color _decreaseColor{1, 0, 0, 1};

    void SetStats(const CardStats& stats) { SetStats(stats.Speed(), stats.Strength(), stats.Airtime()); }
    void SetStats(int speed, int strength, int airtime);
    // The sum of the three; a missing card counts as nothing.
    void SetStatsCumulative(const CardStats* character, const CardStats* floatie, const CardStats* glider);
    void AnimateStatChange(StatView& view, int currentValue, int newValue);

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void OnDestroy() override;

private:
    void KillAll();
};

}  // namespace Pelmar::Features::Cards
