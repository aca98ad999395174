#pragma once
// The engine's tweens: one per engine (engine.GetSystem<TweenManager>()), advanced in frame
// step 4 with the scaled frame time, or the unscaled one for real-time tweens.
//
// Rules:
// - A tween starts when created but is first updated in the next tick, so it never completes
//   inside the call that made it; a zero-length tween completes on that next update. Tweens
//   created during a tick (from a callback) wait for the next one.
// - A tween with a target (SetTarget; transform tweens target their transform) is killed quietly
//   at its next update once the target reads as destroyed: no setter, no callbacks.
// - Callbacks may create, complete or kill tweens, their own included. A killed tween's handle
//   reads as inactive at once; its memory goes at the end of a tick, so Tick allocates nothing
//   per tween beyond what a tween needs when it first starts.
// - Kill(target) and IsTweening(target) look at the tweens the manager plays itself, not at
//   tweens that were placed inside a sequence.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/math/Math.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class Engine;
class Object;
namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, int> ||
    std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Vec4> || std::same_as<T, Color>;

class TweenManager : public EngineSystem {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Tick(float dt, float unscaledDt) override;
    Engine& GetEngine() const { return m_Engine; }

    // A value through its getter and setter, from its value when the tween starts to `end`.
    template <TweenValue T>
    Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration);
    Sequence CreateSequence();
    // Calls fn once `seconds` have passed (scaled, or real time).
    Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false);

    // Returns how many tweens it killed / completed.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target, bool onlyPlaying = false) const;
    std::size_t ActiveCount() const;

    // For tween kinds built outside the manager: takes the node and starts it.
    Tween Adopt(std::unique_ptr<detail::TweenCore> core);
    // A duration from outside: negative or not a number reads as 0, with a warning.
    static float CheckDuration(float seconds, const char* what);

private:
    template <class>
    friend class TweenControls;
    friend class Sequence;
    friend class detail::SequenceCore;

    struct Slot {
        detail::TweenCore* core = nullptr;
        std::uint32_t generation = 1;
    };

    detail::TweenCore* Resolve(std::uint32_t slot, std::uint32_t generation) const;
    void Register(detail::TweenCore& core);
    void KillCore(detail::TweenCore& core, bool complete);
    void CompleteCore(detail::TweenCore& core);
    void Finish(detail::TweenCore& core, bool quiet);
    void EndQuietly(detail::TweenCore& core) { Finish(core, true); }
    void Release(detail::TweenCore& core);
    // Takes a top-level tween out of the play list (it is joining a sequence).
    std::unique_ptr<detail::TweenCore> Detach(detail::TweenCore& core);

    Engine& m_Engine;
    std::vector<std::unique_ptr<detail::TweenCore>> m_Tweens;  // top level, creation order
    std::vector<Slot> m_Slots{Slot{}};                         // slot 0 is never used
    std::vector<std::uint32_t> m_FreeSlots;
    bool m_NeedsCompaction = false;
};

extern template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float,
                                              float);
extern template Tween TweenManager::To<double>(std::function<double()>, std::function<void(double)>, double,
                                               float);
extern template Tween TweenManager::To<int>(std::function<int()>, std::function<void(int)>, int, float);
extern template Tween TweenManager::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
extern template Tween TweenManager::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
extern template Tween TweenManager::To<Vec4>(std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float);
extern template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color,
                                              float);

}  // namespace engine
