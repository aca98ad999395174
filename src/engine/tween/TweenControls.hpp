#pragma once
// The controls every tween handle shares (Tween and Sequence): settings that chain, callbacks,
// playback and queries. A handle is weak, a (slot, generation) pair in its engine's
// TweenManager: once the tween is killed or has completed, the handle reads as inactive and its
// methods do nothing. A handle must not outlive the engine that made it.
//
// Rules:
// - Settings take effect when the tween starts (its first update after the delay), so set them
//   in the creating frame: delay and relative are refused, with a warning, once it has started.
// - A tween placed inside a sequence is driven by the sequence: its delay became its offset on
//   the timeline, and its loops, update mode and playback controls are refused with a warning.
//   Ease and callbacks may still be set.
// - Callbacks: OnStart once, at the first update (after the delay); OnUpdate after every update
//   that moved the tween; OnStepComplete at the end of each loop; OnComplete when the last loop
//   ends; OnKill when the tween dies, completed or killed. A tween whose target was destroyed
//   ends quietly: none of its callbacks run again.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.hpp"

namespace engine {

class Object;
class AnimationCurve;
class TweenManager;
namespace detail {
class TweenCore;
}

enum class LoopType {
    Restart,      // every loop plays start to end
    Yoyo,         // odd loops play back from end to start
    Incremental,  // every loop continues from where the last ended (tweens only; sequences restart)
};

template <class Self>
class TweenControls {
public:
    // Settings (chainable).
    Self& SetEase(Ease ease);
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0);  // Back / Elastic / Flash count
    Self& SetEase(const AnimationCurve& curve);
    Self& SetEase(std::function<float(float)> ease);
    Self& SetDelay(float seconds);
    Self& SetLoops(int count, LoopType type = LoopType::Restart);  // -1: forever; 0 reads as 1
    Self& SetUpdate(bool ignoreTimeScale);                         // true: real time, runs at time scale 0
    Self& SetTarget(Object* target);          // the id for Tweens::Kill / IsTweening, and its lifetime
    Self& SetRelative(bool relative = true);  // the end value is an offset from the start value

    Self& OnStart(std::function<void()> fn);
    Self& OnUpdate(std::function<void()> fn);
    Self& OnStepComplete(std::function<void()> fn);
    Self& OnComplete(std::function<void()> fn);
    Self& OnKill(std::function<void()> fn);

    // Playback.
    void Kill(bool complete = false);  // complete: jump to the end first, firing what it passes
    void Complete();                   // infinite loops finish the loop they are in
    Self& Pause();
    Self& Play();

    // Queries.
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused
    // Seconds played, without the delay; with loops, or inside the current loop only.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinite for endless loops).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    friend bool operator==(const TweenControls& a, const TweenControls& b) {
        return a.m_Manager == b.m_Manager && a.m_Slot == b.m_Slot && a.m_Generation == b.m_Generation;
    }

protected:
    TweenControls() = default;
    TweenControls(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : m_Manager(manager), m_Slot(slot), m_Generation(generation) {}
    detail::TweenCore* Core() const;
    Self& Me() { return static_cast<Self&>(*this); }

    TweenManager* m_Manager = nullptr;
    std::uint32_t m_Slot = 0;
    std::uint32_t m_Generation = 0;
};

}  // namespace engine
