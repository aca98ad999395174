#pragma once
// The functions game code makes tweens with. Transform tweens hold a weak handle to the
// transform and target it (so Tweens::Kill(transform) stops them, and destroying the object ends
// them quietly). Punches and shakes work on the local pose and end where they began. Other areas
// tween their own values through To(target, getter, setter, end, duration).
//
//   Tweens::LocalMoveY(t, 2.0f, 0.3f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
//   Tweens::To(image, [&] { return image.Alpha(); }, [&](float a) { image.SetAlpha(a); }, 0.0f, 0.2f);
#include <functional>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine {

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // the Euler numbers themselves, unwrapped: (0, 720, 0) spins twice
    WorldAxisAdd,   // adds the Euler offset about the world axes
    LocalAxisAdd,   // adds the Euler offset about the object's own axes
};

struct PathOptions {
    bool closed = false;        // back to the start point at the end
    bool local = false;         // the points are local positions
    bool orientToPath = false;  // face along the path as it goes
    int resolution = 10;        // arc-length samples per segment (constant speed along the path)
};

namespace Tweens {

// ---- position ----
Tween Move(Transform& t, Vec3 end, float duration);
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween MoveZ(Transform& t, float end, float duration);
Tween LocalMove(Transform& t, Vec3 end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
Tween LocalMoveZ(Transform& t, float end, float duration);

// ---- rotation (Euler degrees) ----
Tween Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform& t, Quat end, float duration);
Tween LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, Quat end, float duration);

// ---- scale (local) ----
Tween Scale(Transform& t, Vec3 end, float duration);
Tween Scale(Transform& t, float end, float duration);
Tween ScaleX(Transform& t, float end, float duration);
Tween ScaleY(Transform& t, float end, float duration);
Tween ScaleZ(Transform& t, float end, float duration);

// ---- punches: a kick towards `punch` that springs back and settles where it began ----
// vibrato: oscillations per second; elasticity 0..1: how far each swing goes past the start
// (rotation punches are Euler degrees about the local axes).
Tween PunchPosition(Transform& t, Vec3 punch, float duration, float vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, Vec3 punch, float duration, float vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& t, Vec3 punch, float duration, float vibrato = 10, float elasticity = 1);

// ---- shakes: random jolts from the engine's random source, back to the start at the end ----
// strength: largest offset per axis; vibrato: jolts per second; randomness 0..180: degrees each
// jolt may turn away from straight back; fadeOut: jolts shrink towards the end.
Tween ShakePosition(Transform& t, float duration, Vec3 strength, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength = 1, float vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, Vec3 strength, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, float strength = 90, float vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, Vec3 strength, float vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, float strength = 1, float vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

// ---- paths: from where the transform is when it starts, a Catmull-Rom curve through the points ----
Tween Path(Transform& t, std::span<const Vec3> waypoints, float duration, PathOptions options = {});

// ---- any value ----
// T is what the getter returns: float, double, int, Vec2, Vec3, Vec4 or Color.
template <class Getter, class Setter>
Tween To(Engine& engine, Getter&& getter, Setter&& setter,
         std::type_identity_t<std::decay_t<std::invoke_result_t<Getter&>>> end, float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    static_assert(TweenValue<T>, "Tweens::To handles float, double, int, Vec2, Vec3, Vec4 and Color");
    return engine.GetSystem<TweenManager>().To<T>(std::function<T()>(std::forward<Getter>(getter)),
                                                  std::function<void(T)>(std::forward<Setter>(setter)), end,
                                                  duration);
}
// The same, targeting `target` (its engine, its lifetime, its id for Kill / IsTweening).
template <class Getter, class Setter>
Tween To(Object& target, Getter&& getter, Setter&& setter,
         std::type_identity_t<std::decay_t<std::invoke_result_t<Getter&>>> end, float duration) {
    if (!target.IsAlive()) {
        Log::Warning("Tween: cannot tween a value of a destroyed object");
        return {};
    }
    return To(target.GetEngine(), std::forward<Getter>(getter), std::forward<Setter>(setter), end, duration)
        .SetTarget(&target);
}

// ---- sequences, delayed calls, queries ----
Sequence CreateSequence(Engine& engine);
Tween DelayedCall(Engine& engine, float seconds, std::function<void()> fn, bool ignoreTimeScale = false);
// Kills every tween targeting `target`; complete: each jumps to its end first. Returns how many.
int Kill(const Object& target, bool complete = false);
int KillAll(Engine& engine, bool complete = false);
bool IsTweening(const Object& target, bool onlyPlaying = false);

}  // namespace Tweens

}  // namespace engine
