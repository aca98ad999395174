/*
 * Implements the shared handle methods as thin wrappers that look the core up again on each call.
 * Settings write fields straight into the core, Kill and Complete go through the manager, and
 * queries read the core or return zero or false when it is gone. Since a callback or a tick may
 * end the tween, no method keeps the core pointer beyond its own call.
 */
#include "engine/tween/TweenControls.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/detail/TweenCore.hpp"

namespace engine {

namespace {

// Structural settings belong to the sequence once a tween sits inside one.
bool Nested(const detail::TweenCore& c, const char* what) {
    // Logs as well as tests, so callers put it after their null check and simply return when it is
    // true.
    if (!c.parent) return false;
    Log::Warning("Tween: {} cannot change on a tween inside a sequence", what);
    return true;
}

bool Started(const detail::TweenCore& c, const char* what) {
    if (!c.started) return false;
    Log::Warning("Tween: {} cannot change once the tween has started", what);
    return true;
}

}  // namespace

template <class Self>
detail::TweenCore* TweenControls<Self>::Core() const {
    // Resolve turns down killed cores and outdated generations, so a null result covers both a
    // default handle and a tween that has ended.
    return m_Manager ? m_Manager->Resolve(m_Slot, m_Generation) : nullptr;
}

// ---- settings ----------------------------------------------------------------------------------

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
    // Replaces the whole spec, so a curve, function or shape parameter from an earlier SetEase
    // does not linger.
    if (auto* c = Core()) c->ease = detail::EaseSpec{ease, {}, nullptr, nullptr};
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto* c = Core()) {
        detail::EaseSpec spec{ease, {}, nullptr, nullptr};
        // One number fills three parameters because the chosen ease decides which of them counts.
        // With Flash, 4.6 rounds to 5 flashes.
        spec.params.overshoot = overshootOrAmplitude;
        spec.params.amplitude = overshootOrAmplitude;
        spec.params.period = period;
        spec.params.flashes = static_cast<int>(std::lround(overshootOrAmplitude));
        c->ease = spec;
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetEase(const AnimationCurve& curve) {
    if (auto* c = Core()) {
        if (curve.Empty()) {
            Log::Warning("Tween: an ease curve without keys is ignored");
            return Me();
        }
        // Stores its own copy of the curve, so the caller may change or destroy the one passed in.
        c->ease = detail::EaseSpec{Ease::Linear, {}, std::make_shared<const AnimationCurve>(curve), nullptr};
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetEase(std::function<float(float)> ease) {
    if (auto* c = Core()) {
        // Calling an empty std::function would throw during an update, so it is refused here and
        // the previous ease stays.
        if (!ease) {
            Log::Warning("Tween: an empty ease function is ignored");
            return Me();
        }
        c->ease = detail::EaseSpec{
            Ease::Linear, {}, nullptr, std::make_shared<const std::function<float(float)>>(std::move(ease))};
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    auto* c = Core();
    // The tests stop at the first one that holds, so a refused call logs a single warning.
    if (!c || Nested(*c, "the delay") || Started(*c, "the delay")) return Me();
    c->delay = TweenManager::CheckDuration(seconds, "delay");
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int count, LoopType type) {
    auto* c = Core();
    if (!c || Nested(*c, "loops")) return Me();
    // Any negative count is stored as -1 and 0 as 1: -3 becomes -1, 4 stays 4. Started is not
    // tested, so the count may change while the tween plays.
    c->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    c->loopType = type;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetUpdate(bool ignoreTimeScale) {
    auto* c = Core();
    if (!c || Nested(*c, "the update mode")) return Me();
    // Tick reads this flag at every step, so a change during play applies from the next update.
    c->ignoreTimeScale = ignoreTimeScale;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetTarget(Object* target) {
    if (auto* c = Core()) {
        c->target = Ref<Object>(target);
        // Kept apart from the reference so that a tween that never had a target can be told from
        // one whose target was destroyed. Passing null takes the tween out of Kill(target) and
        // IsTweening.
        c->hasTarget = target != nullptr;
        if (target && c->target.IsEmpty())
            Log::Warning("Tween: its target is already destroyed; the tween will end quietly");
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetRelative(bool relative) {
    auto* c = Core();
    if (!c || Started(*c, "relative")) return Me();
    c->relative = relative;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnStart(std::function<void()> fn) {
    // Each event holds one callback: setting it again replaces the earlier one, here and in the
    // four setters below.
    if (auto* c = Core()) c->onStart = detail::MakeCallback(std::move(fn));
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> fn) {
    if (auto* c = Core()) c->onUpdate = detail::MakeCallback(std::move(fn));
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnStepComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->onStepComplete = detail::MakeCallback(std::move(fn));
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->onComplete = detail::MakeCallback(std::move(fn));
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnKill(std::function<void()> fn) {
    // Has to be set while the tween is alive: by the time onKill runs, the handle no longer
    // resolves.
    if (auto* c = Core()) c->onKill = detail::MakeCallback(std::move(fn));
    return Me();
}

// ---- playback ----------------------------------------------------------------------------------

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    auto* c = Core();
    if (!c || Nested(*c, "the playback")) return;
    m_Manager->KillCore(*c, complete);
}

template <class Self>
void TweenControls<Self>::Complete() {
    auto* c = Core();
    if (!c || Nested(*c, "the playback")) return;
    // Called from one of the tween's own callbacks, this only records the request, and the tween
    // finishes after that update returns.
    m_Manager->CompleteCore(*c);
}

template <class Self>
Self& TweenControls<Self>::Pause() {
    auto* c = Core();
    // Tick skips a paused tween entirely, so its delay stops counting too. Complete and Kill still
    // work on it.
    if (c && !Nested(*c, "the playback")) c->paused = true;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::Play() {
    auto* c = Core();
    if (c && !Nested(*c, "the playback")) c->paused = false;
    return Me();
}

// ---- queries -----------------------------------------------------------------------------------

template <class Self>
bool TweenControls<Self>::IsActive() const {
    auto* c = Core();
    return c && !c->Dead();
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    auto* c = Core();
    // Asks the root because Pause is refused on a nested tween: the outermost sequence's flag
    // decides.
    return c && !c->Dead() && !c->Root().paused;
}

template <class Self>
float TweenControls<Self>::Elapsed(bool includeLoops) const {
    auto* c = Core();
    // Once the tween has ended this reads 0, not the full length, so a caller that needs the final
    // time must read it earlier.
    if (!c) return 0.0f;
    return includeLoops ? c->Position() : c->loopTime;
}

template <class Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    auto* c = Core();
    if (!c) return 0.0f;
    return includeLoops ? c->FullDuration() : c->duration;
}

template <class Self>
int TweenControls<Self>::CompletedLoops() const {
    auto* c = Core();
    if (!c) return 0;
    // The loop field counts from zero: in the third of three loops it is 2, and once the tween is
    // complete the result is 3.
    return c->complete ? c->EffectiveLoops() : c->loop;
}

// The method bodies live in this source file, so a new handle type needs its own instantiation
// here to link.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

}  // namespace engine
