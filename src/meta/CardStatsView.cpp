/*
 * Turns three stat values into labels and animates their changes. SetStatsCumulative adds up its
 * cards and calls SetStats, which stops the running sequences and then, for each stat, either
 * writes the text directly or hands it to AnimateStatChange. The value recorded as shown is the
 * target, not the number a label is passing through, so the next count starts from a real value.
 */
#include "meta/CardStatsView.hpp"

#include <memory>
#include <string>

#include "engine/canvas/UiTweens.hpp"
#include "engine/tween/Tweens.hpp"

namespace Pelmar::Features::Cards {

void CardStatsView::KillAll() {
    // The kill comes before the clear because the vector holds the handles needed to stop the
    // sequences. Finished ones also stay listed until the next change or the view's end.
    for (engine::Sequence& s : _sequences) s.Kill();
    _sequences.clear();
}

void CardStatsView::OnDestroy() {
    KillAll();
}

void CardStatsView::SetStats(int speed, int strength, int airtime) {
    KillAll();
    auto show = [this](StatView& view, int& shown, int value) {
        if (shown == -1) {
            if (engine::Text* label = view.Value.Get()) label->SetText(std::to_string(value));
        } else {
            AnimateStatChange(view, shown, value);
        }
        // Recorded after the animation is built, since the old value is its start: with 12 shown,
        // a call with 15 counts from 12 to 15.
        shown = value;
    };
    show(_speed, _speedValue, speed);
    show(_strength, _strengthValue, strength);
    show(_airtime, _airtimeValue, airtime);
}

void CardStatsView::SetStatsCumulative(const CardStats* character, const CardStats* floatie,
                                       const CardStats* glider) {
    int speed = 0, strength = 0, airtime = 0;
    // Speeds of 10 and 7 with a null glider give 17.
    for (const CardStats* s : {character, floatie, glider}) {
        if (!s) continue;
        speed += s->Speed();
        strength += s->Strength();
        airtime += s->Airtime();
    }
    SetStats(speed, strength, airtime);
}

void CardStatsView::AnimateStatChange(StatView& view, int currentValue, int newValue) {
    engine::Text* label = view.Value.Get();
    engine::Image* icon = view.Icon.Get();
    if (label) label->SetColor(_defaultColor);
    if (icon) icon->SetColor(_defaultColor);
    // The number starts from the value shown: a count cut short by this change may have left
    // the label between two values.
    if (label) label->SetText(std::to_string(currentValue));
    // The colours and text were reset above this return, so a stat that did not change still
    // recovers from a flash that KillAll cut short.
    if (newValue == currentValue || !label) return;
    const engine::Color flash = newValue > currentValue ? _increaseColor : _decreaseColor;
    engine::Sequence sequence = engine::Tweens::CreateSequence(GetEngine());
    sequence.Append(engine::UiTweens::Color(*label, flash, FlashTime));
    if (icon) sequence.Join(engine::UiTweens::Color(*icon, flash, FlashTime));
    // The label shows the running integer on every step of the count.
    auto shown = std::make_shared<int>(currentValue);
    engine::Ref<engine::Text> text(label);
    sequence.Join(engine::Tweens::To(
        *label, [shown] { return *shown; },
        [shown, text](int v) {
            *shown = v;
            if (engine::Text* t = text.Get()) t->SetText(std::to_string(v));
        },
        newValue, FlashTime));
    // The flash and the count share the first 0.5 s, the hold lasts until 1.5 s and the fade back
    // ends at 2 s, before the easing over the whole sequence.
    sequence.AppendInterval(HoldTime);
    sequence.Append(engine::UiTweens::Color(*label, _defaultColor, FlashTime));
    if (icon) sequence.Join(engine::UiTweens::Color(*icon, _defaultColor, FlashTime));
    sequence.SetEase(engine::Ease::OutSine);
    _sequences.push_back(sequence);
}

void CardStatsView::VisitRefs(engine::RefVisitor& visit) {
    visit("_speed.Value", _speed.Value);
    visit("_speed.Icon", _speed.Icon);
    visit("_strength.Value", _strength.Value);
    visit("_strength.Icon", _strength.Icon);
    visit("_airtime.Value", _airtime.Value);
    visit("_airtime.Icon", _airtime.Icon);
}

}  // namespace Pelmar::Features::Cards
