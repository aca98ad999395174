/*
 * Owns the top-level tweens, hands out slot and generation handles to them, and advances them once
 * per tick. New cores are registered in a slot and added to the play list, and Tick moves each one
 * through its delay and then its timeline. Endings go through Finish, which flags the core, frees
 * its slot and runs onKill, while the memory stays until the sweep at the end of Tick. That gap,
 * together with the updating flag, lets callbacks kill or complete tweens in the middle of a loop.
 */
#include "engine/tween/TweenManager.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/Log.hpp"
#include "engine/tween/detail/TweenCore.hpp"
#include "engine/tween/detail/ValueCore.hpp"

namespace engine {

using detail::TweenCore;

TweenManager::TweenManager(Engine& engine) : m_Engine(engine) {}

// Defined here because destroying the unique_ptr list needs the complete TweenCore type, which the
// header only declares.
TweenManager::~TweenManager() = default;

float TweenManager::CheckDuration(float seconds, const char* what) {
    // NaN needs its own test, since comparing it with 0 is false. Negative infinity is caught here
    // and positive infinity below.
    if (std::isnan(seconds) || seconds < 0) {
        Log::Warning("Tween: {} duration {} is not valid, using 0", what, seconds);
        return 0.0f;
    }
    if (std::isinf(seconds)) {
        Log::Warning("Tween: {} duration cannot be infinite, using 0", what);
        return 0.0f;
    }
    return seconds;
}

// ---- creation ----------------------------------------------------------------------------------

void TweenManager::Register(TweenCore& core) {
    std::uint32_t slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_Slots.size());
        m_Slots.push_back(Slot{});
    }
    m_Slots[slot].core = &core;
    core.slot = slot;
    // A reused slot keeps the generation Release raised, so handles to its previous tween do not
    // match the new one.
    core.generation = m_Slots[slot].generation;
    core.manager = this;
}

Tween TweenManager::Adopt(std::unique_ptr<TweenCore> core) {
    if (!core) return {};
    Register(*core);
    // The handle is built before the move, which leaves core empty.
    Tween handle(this, core->slot, core->generation);
    m_Tweens.push_back(std::move(core));
    return handle;
}

template <TweenValue T>
Tween TweenManager::To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    if (!getter || !setter) {
        Log::Warning("Tween: a value tween needs both a getter and a setter");
        return {};
    }
    auto core = std::make_unique<detail::ValueCore<T>>(std::move(getter), std::move(setter), end);
    core->duration = CheckDuration(duration, "value tween");
    return Adopt(std::move(core));
}

// One instantiation for each type TweenValue admits; a new value type needs a line here, an extern
// line in the header and a place in the concept.
template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenManager::To<double>(std::function<double()>, std::function<void(double)>, double, float);
template Tween TweenManager::To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween TweenManager::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween TweenManager::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween TweenManager::To<Vec4>(std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float);
template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Sequence TweenManager::CreateSequence() {
    auto core = std::make_unique<detail::SequenceCore>();
    Register(*core);
    Sequence handle(this, core->slot, core->generation);
    m_Tweens.push_back(std::move(core));
    return handle;
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    // A sequence holding one interval with the callback at its end: for 2 seconds, the callback
    // sits at time 2. The return converts it to a plain Tween handle.
    Sequence s = CreateSequence();
    s.AppendInterval(CheckDuration(seconds, "delayed call"));
    s.AppendCallback(std::move(fn));
    s.SetUpdate(ignoreTimeScale);
    return s;
}

// ---- handles -----------------------------------------------------------------------------------

TweenCore* TweenManager::Resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot == 0 || slot >= m_Slots.size()) return nullptr;
    const Slot& s = m_Slots[slot];
    // A tween in slot 3 with generation 1 leaves the slot at generation 2 when it ends, so the old
    // handle fails here even after another tween has moved in.
    if (s.generation != generation || !s.core || s.core->killed) return nullptr;
    return s.core;
}

void TweenManager::Release(TweenCore& core) {
    if (core.slot == 0 || core.slot >= m_Slots.size()) return;
    Slot& s = m_Slots[core.slot];
    // Makes a second release harmless; otherwise the slot would enter the free list twice and be
    // shared by two tweens.
    if (s.core != &core) return;
    s.core = nullptr;
    ++s.generation;
    m_FreeSlots.push_back(core.slot);
}

std::unique_ptr<TweenCore> TweenManager::Detach(TweenCore& core) {
    // The slot stays registered, so handles to the tween keep working inside the sequence. Erasing
    // the entry here would shift the indices that Tick and KillAll may be walking.
    for (auto& owned : m_Tweens) {
        if (owned.get() == &core) {
            m_NeedsCompaction = true;
            return std::move(owned);  // leaves an empty entry, swept at the end of a tick
        }
    }
    return nullptr;
}

// ---- ending ------------------------------------------------------------------------------------

namespace {

void MarkKilled(TweenCore& core, std::vector<TweenCore*>& order) {
    core.killed = true;
    core.ForEachChild([&](TweenCore& child) {
        // Children that ended earlier are skipped, so their onKill does not run again.
        if (!child.killed) MarkKilled(child, order);
    });
    order.push_back(&core);  // children before their parent
}

// The lists of tweens being finished, one per finish under way (an end's callback may finish
// others), kept with their room: a tween ending mid-race asks the heap for nothing. A deque, so
// a nested finish adding a list leaves the outer ones where they are.
thread_local std::deque<std::vector<TweenCore*>> t_Dying;
thread_local std::size_t t_DyingDepth = 0;

class DyingList {
public:
    DyingList() {
        // The depth picks the list: an outer finish uses list 0, one started from its callback
        // uses list 1, and each destructor gives its level back.
        if (t_Dying.size() <= t_DyingDepth) t_Dying.emplace_back();
        m_List = &t_Dying[t_DyingDepth++];
        m_List->clear();
    }
    ~DyingList() { --t_DyingDepth; }
    // A copy would lower the depth twice and let a nested finish overwrite a list still in use.
    DyingList(const DyingList&) = delete;
    DyingList& operator=(const DyingList&) = delete;
    std::vector<TweenCore*>& List() const { return *m_List; }

private:
    std::vector<TweenCore*>* m_List;
};

}  // namespace

void TweenManager::Finish(TweenCore& core, bool quiet) {
    if (core.killed) return;
    const DyingList held;
    std::vector<TweenCore*>& dying = held.List();
    MarkKilled(core, dying);
    // Every handle in the group is made inactive before the first onKill runs, so a callback sees
    // the whole sequence as ended. The pointers stay valid because the cores are freed later, in
    // the sweep.
    for (TweenCore* c : dying) Release(*c);
    // A nested tween belongs to its parent and has no entry in m_Tweens to sweep.
    if (!core.parent) m_NeedsCompaction = true;
    if (quiet) return;
    for (TweenCore* c : dying) {
        if (c->onKill) {
            detail::Callback keep = c->onKill;
            (*keep)();
        }
    }
}

void TweenManager::CompleteCore(TweenCore& core) {
    if (core.killed) return;
    if (core.TargetGone()) {
        Finish(core, true);
        return;
    }
    if (core.updating) {  // asked from one of its own callbacks: finish once that update returns
        core.completeRequested = true;
        return;
    }
    // Skips whatever delay is left.
    core.delayElapsed = core.delay;
    // With loop at 4, loops becomes 5, which gives the advance below an end to reach.
    if (core.EffectiveLoops() < 0) core.loops = core.loop + 1;  // endless: end the loop it is in
    core.updating = true;
    const bool alive = core.Advance(detail::kForever);
    core.updating = false;
    // When Advance returns false the tween has already ended during the update, and there is
    // nothing left to finish.
    if (alive) Finish(core, false);
}

void TweenManager::KillCore(TweenCore& core, bool complete) {
    if (complete)
        CompleteCore(core);
    else
        Finish(core, false);
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    const std::size_t n = m_Tweens.size();  // tweens made by the callbacks below are left alone
    for (std::size_t i = 0; i < n; ++i) {
        // Fetched by index each time, since a callback that creates a tween may reallocate the
        // vector.
        TweenCore* core = m_Tweens[i].get();
        if (!core || core->killed || !core->hasTarget || core->target.Get() != target) continue;
        // Counted before the call, so a tween that is in the middle of its update and only gets a
        // completion request is included.
        ++count;
        KillCore(*core, complete);
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    const std::size_t n = m_Tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* core = m_Tweens[i].get();
        if (!core || core->killed) continue;
        // Counts top-level entries, paused ones included; a sequence is one, and its children die
        // with it.
        ++count;
        KillCore(*core, complete);
    }
    return count;
}

bool TweenManager::IsTweening(const Object* target, bool onlyPlaying) const {
    if (!target) return false;
    for (const auto& core : m_Tweens) {
        if (!core || core->killed || !core->hasTarget || core->target.Get() != target) continue;
        // A tween still waiting out its delay counts as playing, as only the paused flag is
        // tested.
        if (!onlyPlaying || !core->paused) return true;
    }
    return false;
}

std::size_t TweenManager::ActiveCount() const {
    // Leaves out entries emptied by Detach and killed tweens that still await the sweep.
    return static_cast<std::size_t>(
        std::count_if(m_Tweens.begin(), m_Tweens.end(), [](const auto& c) { return c && !c->killed; }));
}

// ---- the tick ----------------------------------------------------------------------------------

void TweenManager::Tick(float dt, float unscaledDt) {
    // Indices, not iterators: callbacks may add tweens (they wait for the next tick) and may
    // kill any tween (it stays in place, flagged, until the sweep below).
    const std::size_t n = m_Tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* core = m_Tweens[i].get();
        if (!core || core->killed || core->paused) continue;
        if (core->TargetGone()) {
            Finish(*core, true);
            continue;
        }
        float step = core->ignoreTimeScale ? unscaledDt : dt;
        if (core->delayElapsed < core->delay) {
            core->delayElapsed += step;
            if (core->delayElapsed < core->delay) continue;
            // Carries the time beyond the delay into the tween: with a delay of 1.0, 0.9 elapsed
            // and a step of 0.3, the tween advances by 0.2.
            step = core->delayElapsed - core->delay;
        }
        // While this is set, CompleteCore only records a request, so Advance is not entered again
        // for the same tween.
        core->updating = true;
        const bool alive = core->Advance(step);
        core->updating = false;
        if (!alive) continue;
        // Handled once updating is cleared, because CompleteCore would otherwise just postpone the
        // request again.
        if (core->completeRequested) {
            core->completeRequested = false;
            CompleteCore(*core);
        } else if (core->complete) {
            Finish(*core, false);
        }
    }
    if (m_NeedsCompaction) {
        m_NeedsCompaction = false;
        // Runs after the loop, so indices and core pointers used during the tick hold until here.
        std::erase_if(m_Tweens, [](const auto& c) { return !c || c->killed; });
    }
}

}  // namespace engine
