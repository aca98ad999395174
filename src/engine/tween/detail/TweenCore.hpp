#pragma once
// Inside the tween library: the timeline node that tweens and sequences are built on. Game code
// uses the handles (Tween, Sequence) and the Tweens functions instead.
//
// A node's playhead is (loop, loopTime). Top-level nodes only move forward (Advance); nodes in a
// sequence are moved both ways by their parent (MoveTo). Loop-end and completion callbacks fire
// only for ground not yet covered in the current pass: a parent starts a new pass at each of its
// loops, so an overshooting parent ease or a yoyo leg never repeats them.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/TweenControls.hpp"

namespace engine {
class TweenManager;
}

namespace engine::detail {

inline constexpr float kForever = std::numeric_limits<float>::infinity();

// Shared so that a callback may replace itself (or its tween's other callbacks) while it runs.
using Callback = std::shared_ptr<const std::function<void()>>;
Callback MakeCallback(std::function<void()> fn);

struct EaseSpec {
    Ease ease = Ease::OutQuad;
    EaseParams params;
    std::shared_ptr<const AnimationCurve> curve;
    std::shared_ptr<const std::function<float(float)>> function;
    bool IsLinear() const { return ease == Ease::Linear && !curve && !function; }
    float Evaluate(float t) const;
};

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // ---- settings ----
    EaseSpec ease;
    float duration = 0;  // one loop
    float delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool relative = false;
    Ref<Object> target;
    bool hasTarget = false;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // ---- identity ----
    TweenManager* manager = nullptr;
    TweenCore* parent = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    // ---- state ----
    bool killed = false;
    bool paused = false;
    bool started = false;   // OnStart fired and start values read
    bool complete = false;  // the playhead sits at the end of the last loop
    bool updating = false;  // inside its own update: Complete() requests wait until it returns
    bool completeRequested = false;
    float delayElapsed = 0;
    int loop = 0;
    float loopTime = 0;
    int passLoopsFired = 0;  // loop ends already announced in this pass

    virtual bool IsSequence() const { return false; }
    int EffectiveLoops() const;  // -1 forever; a zero-length tween never loops forever
    float FullDuration() const;  // all loops; kForever for endless ones
    float Position() const { return static_cast<float>(loop) * duration + loopTime; }
    TweenCore& Root();
    bool Dead() { return Root().killed; }
    bool TargetGone() const { return hasTarget && target.IsEmpty(); }

    // Forward by dt (>= 0; kForever runs to the end). False once a callback killed this node's tree.
    bool Advance(float dt);
    // To local time t, clamped to [0, FullDuration()]; backward moves fire only OnUpdate.
    bool MoveTo(float t);
    // The first local time after `local` where this node may fire something; kForever if none.
    virtual float NextEvent(float local) const;
    // A new pass of the parent: loop ends may be announced again.
    virtual void ResetPass() { passLoopsFired = 0; }
    virtual void ForEachChild(const std::function<void(TweenCore&)>& fn) { (void)fn; }

protected:
    // Read the start values (first time the playhead reaches the node).
    virtual void Begin() {}
    // Show the state at loopTime `pos` of loop `loopIndex`. False if the tree died meanwhile.
    virtual bool Render(float pos, int loopIndex) = 0;
    // Called as loop `loop` begins (after the previous one ended).
    virtual bool BeginLoop() { return true; }
    bool Fire(const Callback& cb);
};

// A tween of a value: Render eases the loop's progress and hands it to Apply.
class TweenerCore : public TweenCore {
protected:
    bool Render(float pos, int loopIndex) final;
    // x: eased progress (0 start, 1 end, may leave [0, 1]); increments: whole loops to add
    // (incremental loops).
    virtual void Apply(float x, int increments) = 0;
};

class SequenceCore : public TweenCore {
public:
    SequenceCore() { ease.ease = Ease::Linear; }
    bool IsSequence() const override { return true; }

    float lastStart = 0;  // where Join places
    void Place(float at, std::unique_ptr<TweenCore> child);
    void PlaceCallback(float at, Callback cb);
    void Extend(float seconds) { duration += seconds; }
    void Shift(float seconds);

    float NextEvent(float local) const override;
    void ResetPass() override;
    void ForEachChild(const std::function<void(TweenCore&)>& fn) override;

protected:
    bool Render(float pos, int loopIndex) override;
    bool BeginLoop() override;

private:
    struct Item {
        float start = 0;
        std::unique_ptr<TweenCore> tween;  // or a callback
        Callback callback;
        bool fired = false;
    };
    void ResetChildren();
    bool MoveChildren(float to);
    float NextItemEvent(float after) const;
    static float ItemEvent(const Item& item, float after);

    std::vector<Item> m_Items;  // by start time; ties keep the order they were added in
    float m_Playhead = 0;       // eased timeline position the children were last moved to
};

}  // namespace engine::detail
