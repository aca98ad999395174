/*
 * Drives the display as a small state machine stepped from Update. Starting resets it and sets the
 * icons turning, UpdateRoulette counts the cycle and calls StartPowerUp at its end, AdvanceMotions
 * drains the bar, and StopPowerUp shrinks the group and gives the box flags back. The phase is
 * held in currentTime, isAssigned and m_Draining, so a new start has to reset all three. The scale
 * motions run beside this and do not decide the phase.
 */
#include "powerups/PowerUpView.hpp"

#include <algorithm>
#include <cmath>

#include "characters/RacerFeedback.hpp"
#include "economy/PowerUpKinds.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Ease.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/TubeSceneController.hpp"

// Takes the current scale as the starting point, so a caller who wants another one must set it
// first. It also clears the second leg and hideAtEnd, which is why callers set those after this
// call.
void PowerUpView::Motion::Start(engine::Transform& t, float scale, float over) {
    target = &t;
    from = t.LocalScale();
    to = engine::Vec3(scale);
    elapsed = 0;
    seconds = over;
    then.reset();
    hideAtEnd = false;
    playing = true;
}

bool PowerUpView::Motion::Advance(float dt) {
    if (!playing) return false;
    engine::Transform* t = target.Get();
    if (!t) {
        playing = false;
        return false;
    }
    elapsed += dt;
    // A length of zero or less counts as finished, which avoids the division and jumps straight to
    // the end scale.
    const float x = seconds > 0 ? std::min(elapsed / seconds, 1.0f) : 1.0f;
    t->SetLocalScale(from + (to - from) * engine::Evaluate(engine::Ease::OutQuad, x));
    if (x < 1) return false;
    if (then) {
        // The second leg starts where the first ended, with what was left of this frame.
        const float over = elapsed - seconds;
        from = to;
        to = engine::Vec3(*then);
        // Cleared before the recursion, so it goes one level deep at most. If 0.3 s have passed on
        // a 0.25 s first leg, the second begins with 0.05 s already run.
        then.reset();
        seconds = thenSeconds;
        elapsed = 0;
        return Advance(over);
    }
    playing = false;
    if (hideAtEnd) t->GetGameObject().SetActive(false);
    return true;
}

void PowerUpView::VisitRefs(engine::RefVisitor& visit) {
    visit("_viewGroup", _viewGroup);
    visit("_rankGroup", _rankGroup);
    visit("_powerUpBg", _powerUpBg);
    visit("_lockObject", _lockObject);
    visit("_powerUpIcon", _powerUpIcon);
    visit("_progressBar", _progressBar);
}

void PowerUpView::Start() {
    EventBus::OnGameCompleted().Add(this, &PowerUpView::StopPowerUp);
    EventBus::OnBackButtonClicked().Add(this, &PowerUpView::StopPowerUp);
    m_Subscribed = true;
}

// The huge step finishes both legs of a pulse and empties a draining bar, so StopPowerUp still
// runs and the next box is not held back.
void PowerUpView::OnDisable() {
    // Nothing moves while the display is off: what was under way ends where it would have.
    AdvanceMotions(1e9f);
}

// Start may never have run, in which case there is nothing to remove. The handlers last from Start
// to here, so a race that ends while the display is disabled still reaches StopPowerUp.
void PowerUpView::OnDestroy() {
    if (!m_Subscribed) return;
    EventBus::OnGameCompleted().Remove(this, &PowerUpView::StopPowerUp);
    EventBus::OnBackButtonClicked().Remove(this, &PowerUpView::StopPowerUp);
}

// Without an icon list the count falls back to the number of roulette kinds, so the modulo in
// CycleStep does not divide by zero.
int PowerUpView::IconCount() const {
    return _powerUpIcons.empty() ? RouletteIndex::Count : static_cast<int>(_powerUpIcons.size());
}

void PowerUpView::ShowIcon(int index) {
    m_Shown = index;
    if (engine::Image* icon = _powerUpIcon.Get();
        icon && index >= 0 && index < static_cast<int>(_powerUpIcons.size()))
        icon->SetSprite(_powerUpIcons[index]);
}

float PowerUpView::RouletteSeconds() {
    const PowerUpView* view = Instance();
    return view ? view->_durationRoulette : DefaultRouletteSeconds;
}

// Only stores the choice: StartPowerUp reads the index and the duration once the cycle is over,
// and until then the icons shown have nothing to do with the result.
void PowerUpView::SelectIndex(int i, float duration, bool isInstanceStart) {
    _durationOfPowerup = duration;
    CanPlay = isInstanceStart;
    _preselectedIndex = i;
    Starting();
}

void PowerUpView::Starting() {
    isAssigned = false;
    currentTime = 0;
    changeCurrTime = 0;
    m_Changes = 0;
    // Drops a bar still draining from the previous power-up; otherwise it would run out during the
    // new cycle and close the display.
    m_Draining = false;
    if (engine::GameObject* rank = _rankGroup.Get()) rank->SetActive(false);
    if (engine::GameObject* group = _viewGroup.Get()) {
        group->SetActive(true);
        engine::Transform& t = group->GetTransform();
        // Set to zero before the motion starts, as the motion grows from the scale it finds.
        // Starting it also cancels a shrink under way, which would have hidden the group.
        t.SetLocalScale(engine::Vectors::Zero);
        m_GroupScale.Start(t, 1.0f, _scaleUpDuration);
    }
    if (engine::GameObject* bg = _powerUpBg.Get()) bg->SetActive(false);
    if (engine::GameObject* lock = _lockObject.Get()) lock->SetActive(true);
    _startingIndex = GetEngine().GetRandom().Range(0, IconCount());
    ShowIcon(_startingIndex);
    PlayRoulette();
}

void PowerUpView::PlayRoulette() {
    CycleStep();
}

void PowerUpView::CycleStep() {
    _startingIndex += 1;
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::ButtonUI);
    if (SoundEffect* sound = SoundEffect::Instance()) sound->Play_RouletteClick();
    // With five icons, index 4 steps to 5 and wraps to 0.
    _startingIndex %= IconCount();
    ShowIcon(_startingIndex);
    ++m_Changes;
}

void PowerUpView::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    // The roulette goes first, so a pulse or bar it starts already moves in this frame.
    UpdateRoulette(dt);
    AdvanceMotions(dt);
}

void PowerUpView::UpdateRoulette(float dt) {
    engine::GameObject* group = _viewGroup.Get();
    if (!group || !group->ActiveInHierarchy()) return;
    // Tested before this frame's time is added: the frame that brings the sum up to the duration
    // still belongs to the cycle, and the next call reveals the icon.
    if (currentTime >= _durationRoulette) {
        StartPowerUp();
        return;
    }
    currentTime += dt;
    if (changeCurrTime >= _scaleUpDuration + _scaleDownDuration) {
        changeCurrTime = 0;
        CycleStep();
        // The pulse: up by 15 %, then back.
        engine::Transform& t = group->GetTransform();
        // Back to full size first, so that each pulse starts from 1 even if the last one was cut
        // short.
        t.SetLocalScale(engine::Vectors::One);
        m_GroupScale.Start(t, 1.15f, _scaleUpDuration);
        m_GroupScale.then = 1.0f;
        m_GroupScale.thenSeconds = _scaleDownDuration;
    }
    changeCurrTime += dt;
}

void PowerUpView::AdvanceMotions(float dt) {
    m_GroupScale.Advance(dt);
    m_IconScale.Advance(dt);
    m_BgScale.Advance(dt);
    // Last: the display's end starts the group's shrinking, which first moves in the next frame.
    if (!m_Draining) return;
    // The bar ends when what is left of it is within a hair of nothing, as every timed thing of
    // the game's does.
    const float d = std::isfinite(_durationOfPowerup) ? _durationOfPowerup : 0.0f;
    // The small tolerance absorbs rounding. For 5 s in steps of 1 s, four steps leave the fill at
    // 0.2, and the fifth ends the bar instead of leaving a sliver for a sixth. A duration that is
    // not finite was turned into 0 above and ends at once.
    const float toEnd = d - m_Drained;
    if (d > 0 && dt < toEnd - 1e-5f * std::max(1.0f, d)) {
        m_Drained += std::max(dt, 0.0f);
        if (engine::Image* bar = _progressBar.Get()) bar->SetFillAmount(1.0f - m_Drained / d);
        return;
    }
    if (engine::Image* bar = _progressBar.Get()) bar->SetFillAmount(0);
    m_Draining = false;
    StopPowerUp();
}

void PowerUpView::StartPowerUp() {
    // UpdateRoulette calls this every frame once the cycle is over and the group is still shown;
    // without this test the bar would be refilled each time.
    if (isAssigned) return;
    if (engine::GameObject* lock = _lockObject.Get()) lock->SetActive(false);
    isAssigned = true;
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::BoosterPickUp);
    ShowIcon(_preselectedIndex);
    m_GroupScale.playing = false;  // the pulse stops where it is
    if (engine::Image* icon = _powerUpIcon.Get()) {
        engine::Transform& t = icon->GetTransform();
        t.SetLocalScale(engine::Vectors::One);
        m_IconScale.Start(t, 1.15f, _scaleUpDuration);
    }
    if (engine::GameObject* bg = _powerUpBg.Get()) {
        bg->SetActive(true);
        bg->GetTransform().SetLocalScale(engine::Vectors::Zero);
        m_BgScale.Start(bg->GetTransform(), 1.0f, _scaleUpDuration);
    }
    m_Draining = false;
    if (_durationOfPowerup <= 0) {
        // Nothing to drain: a bar left at its end would never call back and keep every box away.
        if (engine::Image* bar = _progressBar.Get()) bar->SetFillAmount(0);
        StopPowerUp();
        return;
    }
    if (engine::Image* bar = _progressBar.Get()) bar->SetFillAmount(1);
    m_Draining = true;
    m_Drained = 0;
}

// Reached from the bar's end, a zero duration, the end of the game and the back button, so it must
// also work when nothing is draining.
void PowerUpView::StopPowerUp() {
    if (Sprint1Container* hub = Sprint1Container::Instance()) hub->isPowerupCollected = false;
    m_Draining = false;
    if (engine::GameObject* group = _viewGroup.Get()) {
        m_GroupScale.Start(group->GetTransform(), 0.0f, _scaleUpDuration);
        // Must follow Start, which clears it. The group stays active until it has shrunk to
        // nothing.
        m_GroupScale.hideAtEnd = true;
    }
    if (engine::GameObject* rank = _rankGroup.Get()) rank->SetActive(true);
    GetEngine().GetSystem<RaceTrackLink>().canSpawnPowerup = true;
}
