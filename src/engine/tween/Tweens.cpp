/*
 * Builds tweens that move, turn, scale, punch, shake or guide a transform, and forwards sequences,
 * delayed calls and kill requests to the engine's TweenManager. Plain position and scale tweens go
 * through TransformValue, which hands the manager a getter and a setter. Rotations, punches,
 * shakes and paths build a core object instead and pass it to StartCore. Both routes first ask
 * ManagerOf for the manager, then make the transform the tween's target so that it can be found
 * and stopped later. A destroyed transform gives a logged warning and an empty Tween rather than a
 * failure.
 */
#include "engine/tween/Tweens.hpp"

#include <vector>

#include "engine/core/Log.hpp"
#include "engine/tween/detail/TransformCores.hpp"

namespace engine::Tweens {

namespace {

using detail::PoseChannel;

// Returns null after a warning when the transform is already destroyed, so callers must test the
// result before using it. `what` is the phrase put into the message, such as "a move".
TweenManager* ManagerOf(Transform& t, const char* what) {
    if (!t.IsAlive()) {
        Log::Warning("Tween: cannot start {} on a destroyed transform", what);
        return nullptr;
    }
    return &t.GetEngine().GetSystem<TweenManager>();
}

// T is the type being animated: Vec3 for a whole position or scale, float for a single axis. Get
// and Set take the transform as an argument, so the callers' lambdas need not hold a reference to
// it themselves.
template <class T, class Get, class Set>
Tween TransformValue(Transform& t, const char* what, T end, float duration, Get get, Set set) {
    TweenManager* m = ManagerOf(t, what);
    if (!m) return {};
    // The closures outlive this call, so they capture this handle by value and not the reference
    // `t`.
    Ref<Transform> ref(&t);
    // The manager checks the target before every update, so these only run while it lives.
    return m->To<T>([ref, get] { return get(*ref); }, [ref, set](T v) { set(*ref, v); }, end, duration)
        .SetTarget(&t);
}

// Takes ownership of the core. If the transform is destroyed, the core is freed on return and
// never reaches the manager.
Tween StartCore(Transform& t, const char* what, std::unique_ptr<detail::TweenCore> core, float duration) {
    TweenManager* m = ManagerOf(t, what);
    if (!m) return {};
    // The duration must be in place before the core starts: punches and shakes multiply it by
    // their vibrato to get the number of swings or jolts.
    core->duration = TweenManager::CheckDuration(duration, what);
    return m->Adopt(std::move(core)).SetTarget(&t);
}

// Works on a copy: (1, 2, 3) with axis 1 and value 5 gives (1, 5, 3). The axis must be 0, 1 or 2,
// as it is used directly as an index.
Vec3 WithAxis(Vec3 v, int axis, float value) {
    v[axis] = value;
    return v;
}

// Animates a single component. The setter reads the current position again on each call and
// replaces just that axis, so a MoveX and a MoveY can run on the same transform without undoing
// each other.
Tween MoveAxis(Transform& t, int axis, float end, float duration, bool local) {
    if (local)
        return TransformValue<float>(
            t, "a local move", end, duration, [axis](Transform& x) { return x.LocalPosition()[axis]; },
            [axis](Transform& x, float v) { x.SetLocalPosition(WithAxis(x.LocalPosition(), axis, v)); });
    return TransformValue<float>(
        t, "a move", end, duration, [axis](Transform& x) { return x.Position()[axis]; },
        [axis](Transform& x, float v) { x.SetPosition(WithAxis(x.Position(), axis, v)); });
}

// Same scheme as MoveAxis: the other two axes are read afresh at each write and left as they are.
Tween ScaleAxis(Transform& t, int axis, float end, float duration) {
    return TransformValue<float>(
        t, "a scale", end, duration, [axis](Transform& x) { return x.LocalScale()[axis]; },
        [axis](Transform& x, float v) { x.SetLocalScale(WithAxis(x.LocalScale(), axis, v)); });
}

}  // namespace

// ---- position ----------------------------------------------------------------------------------

Tween Move(Transform& t, Vec3 end, float duration) {
    // Writes all three components at once, so it overrides an axis tween running on the same
    // transform; use the axis versions to combine movements.
    return TransformValue<Vec3>(
        t, "a move", end, duration, [](Transform& x) { return x.Position(); },
        [](Transform& x, Vec3 v) { x.SetPosition(v); });
}
Tween MoveX(Transform& t, float end, float duration) {
    return MoveAxis(t, 0, end, duration, false);
}
Tween MoveY(Transform& t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, false);
}
Tween MoveZ(Transform& t, float end, float duration) {
    return MoveAxis(t, 2, end, duration, false);
}

Tween LocalMove(Transform& t, Vec3 end, float duration) {
    return TransformValue<Vec3>(
        t, "a local move", end, duration, [](Transform& x) { return x.LocalPosition(); },
        [](Transform& x, Vec3 v) { x.SetLocalPosition(v); });
}
Tween LocalMoveX(Transform& t, float end, float duration) {
    // The last argument picks the local position; the world versions above pass false.
    return MoveAxis(t, 0, end, duration, true);
}
Tween LocalMoveY(Transform& t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, true);
}
Tween LocalMoveZ(Transform& t, float end, float duration) {
    return MoveAxis(t, 2, end, duration, true);
}

// ---- rotation ----------------------------------------------------------------------------------

Tween Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    // The false means world rotation; LocalRotate passes true. The core is built before StartCore
    // tests the transform, and it works out its start and end only when its Begin runs.
    return StartCore(t, "a rotation", std::make_unique<detail::RotateCore>(&t, false, endEuler, mode),
                     duration);
}
Tween Rotate(Transform& t, Quat end, float duration) {
    // A quaternion end has no mode, because it names an orientation and carries no count of full
    // turns. To spin more than once, use the Euler version with FastBeyond360.
    return StartCore(t, "a rotation", std::make_unique<detail::RotateCore>(&t, false, end), duration);
}
Tween LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    return StartCore(t, "a local rotation", std::make_unique<detail::RotateCore>(&t, true, endEuler, mode),
                     duration);
}
Tween LocalRotate(Transform& t, Quat end, float duration) {
    return StartCore(t, "a local rotation", std::make_unique<detail::RotateCore>(&t, true, end), duration);
}

// ---- scale -------------------------------------------------------------------------------------

Tween Scale(Transform& t, Vec3 end, float duration) {
    return TransformValue<Vec3>(
        t, "a scale", end, duration, [](Transform& x) { return x.LocalScale(); },
        [](Transform& x, Vec3 v) { x.SetLocalScale(v); });
}
Tween Scale(Transform& t, float end, float duration) {
    // Spreads the number over the three axes and picks the Vec3 overload above.
    return Scale(t, Vec3(end), duration);
}
Tween ScaleX(Transform& t, float end, float duration) {
    return ScaleAxis(t, 0, end, duration);
}
Tween ScaleY(Transform& t, float end, float duration) {
    return ScaleAxis(t, 1, end, duration);
}
Tween ScaleZ(Transform& t, float end, float duration) {
    return ScaleAxis(t, 2, end, duration);
}

// ---- punches and shakes ------------------------------------------------------------------------

Tween PunchPosition(Transform& t, Vec3 punch, float duration, float vibrato, float elasticity) {
    // The punch vector is an offset from the local position, not a place to go to; PunchCore
    // brings the transform back to its start value.
    return StartCore(
        t, "a punch",
        std::make_unique<detail::PunchCore>(&t, PoseChannel::Position, punch, vibrato, elasticity), duration);
}
Tween PunchRotation(Transform& t, Vec3 punch, float duration, float vibrato, float elasticity) {
    // Here the vector holds Euler degrees, turned into a rotation that is applied on top of the
    // starting local rotation.
    return StartCore(
        t, "a punch",
        std::make_unique<detail::PunchCore>(&t, PoseChannel::Rotation, punch, vibrato, elasticity), duration);
}
Tween PunchScale(Transform& t, Vec3 punch, float duration, float vibrato, float elasticity) {
    return StartCore(t, "a punch",
                     std::make_unique<detail::PunchCore>(&t, PoseChannel::Scale, punch, vibrato, elasticity),
                     duration);
}

Tween ShakePosition(Transform& t, float duration, Vec3 strength, float vibrato, float randomness,
                    bool fadeOut) {
    // The jolts are drawn when the core begins, not here, so making the tween takes nothing from
    // the engine's random source.
    return StartCore(t, "a shake",
                     std::make_unique<detail::ShakeCore>(&t, PoseChannel::Position, strength, vibrato,
                                                         randomness, fadeOut),
                     duration);
}
Tween ShakePosition(Transform& t, float duration, float strength, float vibrato, float randomness,
                    bool fadeOut) {
    // The explicit Vec3 selects the overload above; passing the float on would make this function
    // call itself.
    return ShakePosition(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform& t, float duration, Vec3 strength, float vibrato, float randomness,
                    bool fadeOut) {
    return StartCore(t, "a shake",
                     std::make_unique<detail::ShakeCore>(&t, PoseChannel::Rotation, strength, vibrato,
                                                         randomness, fadeOut),
                     duration);
}
Tween ShakeRotation(Transform& t, float duration, float strength, float vibrato, float randomness,
                    bool fadeOut) {
    return ShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, Vec3 strength, float vibrato, float randomness, bool fadeOut) {
    return StartCore(
        t, "a shake",
        std::make_unique<detail::ShakeCore>(&t, PoseChannel::Scale, strength, vibrato, randomness, fadeOut),
        duration);
}
Tween ShakeScale(Transform& t, float duration, float strength, float vibrato, float randomness,
                 bool fadeOut) {
    return ShakeScale(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

// ---- paths -------------------------------------------------------------------------------------

Tween Path(Transform& t, std::span<const Vec3> waypoints, float duration, PathOptions options) {
    // This check guarantees PathCore at least two points, the start and one waypoint. Its open-end
    // mirroring reads the second point and relies on that.
    if (waypoints.empty()) {
        Log::Warning("Tween: a path needs at least one waypoint");
        return {};
    }
    // The span only views the caller's memory, so the points are copied into a vector that the
    // core owns for as long as it runs.
    return StartCore(t, "a path",
                     std::make_unique<detail::PathCore>(
                         &t, std::vector<Vec3>(waypoints.begin(), waypoints.end()), options),
                     duration);
}

// ---- sequences, delayed calls, queries ---------------------------------------------------------

Sequence CreateSequence(Engine& engine) {
    return engine.GetSystem<TweenManager>().CreateSequence();
}

Tween DelayedCall(Engine& engine, float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    // No target is given here, so whatever `fn` captures must still be valid when the delay runs
    // out, or the caller must kill the tween first.
    return engine.GetSystem<TweenManager>().DelayedCall(seconds, std::move(fn), ignoreTimeScale);
}

int Kill(const Object& target, bool complete) {
    if (!target.IsAlive()) return 0;  // its tweens end quietly on their own
    // FindSystem may give null, which means there is no manager and so nothing to kill. The answer
    // is then 0, the same as for a destroyed target.
    TweenManager* m = target.GetEngine().FindSystem<TweenManager>();
    return m ? m->Kill(&target, complete) : 0;
}

int KillAll(Engine& engine, bool complete) {
    TweenManager* m = engine.FindSystem<TweenManager>();
    return m ? m->KillAll(complete) : 0;
}

bool IsTweening(const Object& target, bool onlyPlaying) {
    // Tested first because the engine is reached through the target itself.
    if (!target.IsAlive()) return false;
    const TweenManager* m = target.GetEngine().FindSystem<TweenManager>();
    return m && m->IsTweening(&target, onlyPlaying);
}

}  // namespace engine::Tweens
