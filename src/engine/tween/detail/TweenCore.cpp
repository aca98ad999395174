#include "engine/tween/detail/TweenCore.hpp"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenManager.hpp"

namespace engine::detail {

namespace {

// An update that lands within this much of a loop end counts as reaching it, so that sixty
// frames of 1/60 s finish a one-second tween despite rounding.
float EndTolerance(float duration) {
    return 1e-5f * std::max(1.0f, duration);
}

}  // namespace

Callback MakeCallback(std::function<void()> fn) {
    if (!fn) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(fn));
}

float EaseSpec::Evaluate(float t) const {
    if (function) return (*function)(t);
    if (curve) return curve->Evaluate(t);
    return engine::Evaluate(ease, t, params);
}

// ---- TweenCore ---------------------------------------------------------------------------------

int TweenCore::EffectiveLoops() const {
    if (loops < 0) return duration > 0 ? -1 : 1;
    return loops == 0 ? 1 : loops;
}

float TweenCore::FullDuration() const {
    const int l = EffectiveLoops();
    return l < 0 ? kForever : duration * static_cast<float>(l);
}

TweenCore& TweenCore::Root() {
    TweenCore* node = this;
    while (node->parent) node = node->parent;
    return *node;
}

bool TweenCore::Fire(const Callback& cb) {
    if (cb) {
        Callback keep = cb;  // the callback may replace itself
        (*keep)();
    }
    return !Dead();
}

bool TweenCore::Advance(float dt) {
    if (complete) return true;
    if (!started) {
        started = true;
        Begin();
        if (!Fire(onStart)) return false;
    }
    const float d = duration;
    const int l = EffectiveLoops();
    const float eps = EndTolerance(d);
    float remaining = dt > 0 ? dt : 0;
    for (;;) {
        const float toEnd = d - loopTime;
        if (d > 0 && remaining < toEnd - eps) {
            loopTime += remaining;
            if (!Render(loopTime, loop)) return false;
            return Fire(onUpdate);
        }
        remaining = std::max(0.0f, remaining - toEnd);
        loopTime = d;
        if (!Render(d, loop)) return false;
        const bool fresh = loop >= passLoopsFired;
        if (fresh) passLoopsFired = loop + 1;
        if (l >= 0 && loop + 1 >= l) {
            complete = true;
            if (!Fire(onUpdate)) return false;
            if (fresh && !Fire(onStepComplete)) return false;
            if (fresh && !Fire(onComplete)) return false;
            return true;
        }
        if (fresh && !Fire(onStepComplete)) return false;
        ++loop;
        loopTime = 0;
        if (!BeginLoop()) return false;
    }
}

bool TweenCore::MoveTo(float t) {
    const float full = FullDuration();
    t = std::clamp(t, 0.0f, full);
    const float cur = complete ? full : Position();
    if (!started || t > cur) return Advance(t - cur);
    if (t == cur) return true;
    complete = false;
    const int l = EffectiveLoops();
    if (duration <= 0) {
        loop = 0;
        loopTime = 0;
    } else if (t >= full) {
        loop = l - 1;
        loopTime = duration;
    } else {
        loop = static_cast<int>(std::floor(t / duration));
        loopTime = std::max(0.0f, t - static_cast<float>(loop) * duration);
    }
    if (!Render(loopTime, loop)) return false;
    return Fire(onUpdate);
}

float TweenCore::NextEvent(float local) const {
    const float full = FullDuration();
    if (duration <= 0 || local >= full) return kForever;
    float boundary = (std::floor(local / duration) + 1.0f) * duration;
    if (boundary <= local) boundary += duration;
    return std::min(boundary, full);
}

// ---- TweenerCore -------------------------------------------------------------------------------

bool TweenerCore::Render(float pos, int loopIndex) {
    float p = duration > 0 ? pos / duration : 1.0f;
    if (loopType == LoopType::Yoyo && (loopIndex & 1)) p = 1.0f - p;
    Apply(ease.Evaluate(p), loopType == LoopType::Incremental ? loopIndex : 0);
    return !Dead();
}

// ---- SequenceCore ------------------------------------------------------------------------------

void SequenceCore::Place(float at, std::unique_ptr<TweenCore> child) {
    const float start = std::max(0.0f, at + child->delay);
    child->delay = 0;  // it is the offset on the timeline now
    child->parent = this;
    duration = std::max(duration, start + child->FullDuration());
    lastStart = at;
    auto pos = std::upper_bound(m_Items.begin(), m_Items.end(), start,
                                [](float s, const Item& item) { return s < item.start; });
    Item item;
    item.start = start;
    item.tween = std::move(child);
    m_Items.insert(pos, std::move(item));
}

void SequenceCore::PlaceCallback(float at, Callback cb) {
    const float start = std::max(0.0f, at);
    duration = std::max(duration, start);
    lastStart = start;
    auto pos = std::upper_bound(m_Items.begin(), m_Items.end(), start,
                                [](float s, const Item& item) { return s < item.start; });
    Item item;
    item.start = start;
    item.callback = std::move(cb);
    m_Items.insert(pos, std::move(item));
}

void SequenceCore::Shift(float seconds) {
    for (Item& item : m_Items) item.start += seconds;
    duration += seconds;
    lastStart += seconds;
}

void SequenceCore::ForEachChild(const std::function<void(TweenCore&)>& fn) {
    for (Item& item : m_Items)
        if (item.tween) fn(*item.tween);
}

void SequenceCore::ResetChildren() {
    for (Item& item : m_Items) {
        item.fired = false;
        if (item.tween) item.tween->ResetPass();
    }
}

void SequenceCore::ResetPass() {
    TweenCore::ResetPass();
    ResetChildren();
}

bool SequenceCore::Render(float pos, int loopIndex) {
    const float d = duration;
    const float raw = (loopType == LoopType::Yoyo && (loopIndex & 1)) ? d - pos : pos;
    float eased = d > 0 ? d * ease.Evaluate(raw / d) : 0.0f;
    // Children are clamped to their stretch anyway, so an overshooting ease changes nothing
    // past the ends of the timeline.
    eased = std::clamp(eased, 0.0f, d);
    return MoveChildren(eased);
}

bool SequenceCore::BeginLoop() {
    // A yoyo leg starts where the last one ended; the others rewind everything quietly.
    if (loopType != LoopType::Yoyo && !MoveChildren(0.0f)) return false;
    ResetChildren();
    return true;
}

float SequenceCore::ItemEvent(const Item& item, float after) {
    if (!item.tween) return (!item.fired && item.start > after) ? item.start : kForever;
    if (item.tween->killed) return kForever;
    if (item.start > after) return item.start;
    float local = item.tween->NextEvent(after - item.start);
    // Rounding can put start + local back on `after`; the next one is then the event.
    for (int i = 0; i < 2 && local != kForever; ++i) {
        if (item.start + local > after) return item.start + local;
        local = item.tween->NextEvent(local);
    }
    return kForever;
}

float SequenceCore::NextItemEvent(float after) const {
    float next = kForever;
    for (const Item& item : m_Items) next = std::min(next, ItemEvent(item, after));
    return next;
}

float SequenceCore::NextEvent(float local) const {
    float next = TweenCore::NextEvent(local);
    // Events inside are only visible to the parent where the timeline runs straight; elsewhere
    // they still fire in order, within this sequence's own update.
    if (duration <= 0 || !ease.IsLinear() || local >= FullDuration()) return next;
    const float k = std::floor(local / duration);
    const bool back = loopType == LoopType::Yoyo && (static_cast<long long>(k) & 1);
    if (back) return next;
    const float inner = NextItemEvent(local - k * duration);
    if (inner < duration) next = std::min(next, k * duration + inner);
    return next;
}

bool SequenceCore::MoveChildren(float to) {
    if (to >= m_Playhead) {
        // Forward: stop at every time something may fire, so callbacks run in timeline order
        // and see the values of their moment even when one update covers several of them.
        float cur = m_Playhead;
        for (;;) {
            const float next = std::min(to, NextItemEvent(cur));
            for (Item& item : m_Items) {
                if (item.start > next) break;
                if (item.tween) {
                    TweenCore& child = *item.tween;
                    if (child.killed) continue;
                    if (child.TargetGone()) {
                        // The whole sequence ends quietly: a later callback of it may well
                        // touch the object that is gone.
                        manager->EndQuietly(Root());
                        return false;
                    }
                    if (!child.MoveTo(next - item.start)) return false;
                } else if (!item.fired) {
                    item.fired = true;
                    if (!Fire(item.callback)) return false;
                }
            }
            m_Playhead = next;
            if (next >= to) return true;
            cur = next;
        }
    }
    // Backward: latest first, so where two tweens share a property the earlier one has the last word.
    for (auto it = m_Items.rbegin(); it != m_Items.rend(); ++it) {
        if (!it->tween) continue;
        TweenCore& child = *it->tween;
        if (child.killed || !child.started) continue;
        if (child.TargetGone()) {
            manager->EndQuietly(Root());
            return false;
        }
        if (!child.MoveTo(to - it->start)) return false;
    }
    m_Playhead = to;
    return true;
}

}  // namespace engine::detail
