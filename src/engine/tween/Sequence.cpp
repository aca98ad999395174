/*
 * Builds a sequence's timeline through its handle. Edits pass through Editable, which gives up the
 * core while the handle is live and the sequence has neither started nor joined another one.
 * Placing a tween also moves its ownership from the manager's play list into the sequence core, so
 * from then on the parent drives it.
 */
#include "engine/tween/Sequence.hpp"

#include "engine/core/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/detail/TweenCore.hpp"

namespace engine {

detail::SequenceCore* Sequence::Editable(const char* what) const {
    detail::TweenCore* c = Core();
    if (!c) return nullptr;
    if (c->started) {
        Log::Warning("Sequence: cannot {} once the sequence has started", what);
        return nullptr;
    }
    if (c->parent) {
        Log::Warning("Sequence: cannot {} on a sequence that sits inside another", what);
        return nullptr;
    }
    // The cast needs no type check, since CreateSequence builds Sequence handles around a
    // SequenceCore.
    return static_cast<detail::SequenceCore*>(c);
}

Sequence& Sequence::Place(float at, const Tween& tween, const char* what) {
    detail::SequenceCore* seq = Editable(what);
    if (!seq) return *this;
    // A default-constructed tween has a null manager and is turned away here too, because Editable
    // has already proved that m_Manager is set.
    if (tween.m_Manager != m_Manager) {
        Log::Warning("Sequence: cannot {} a tween of another engine, or an inactive one", what);
        return *this;
    }
    detail::TweenCore* child = tween.Core();
    if (!child) {
        Log::Warning("Sequence: cannot {} an inactive tween", what);
        return *this;
    }
    // A Sequence converts to Tween, so it can be handed to itself; going on would make the core
    // its own owner.
    if (child == seq) {
        Log::Warning("Sequence: cannot {} a sequence into itself", what);
        return *this;
    }
    if (child->parent) {
        Log::Warning("Sequence: cannot {} a tween that is already inside a sequence", what);
        return *this;
    }
    if (child->started) {
        Log::Warning("Sequence: cannot {} a tween that has already started", what);
        return *this;
    }
    // Runs after the refusals above, so a tween they turn away keeps its endless loops.
    if (child->EffectiveLoops() < 0) {
        Log::Warning("Sequence: a tween with endless loops plays its loop once inside a sequence");
        child->loops = 1;
    }
    auto owned = m_Manager->Detach(*child);
    if (!owned) return *this;
    seq->Place(at, std::move(owned));
    return *this;
}

// Reads the end without the Editable test; on a dead handle 0 is passed and Place then refuses.
Sequence& Sequence::Append(const Tween& tween) {
    detail::TweenCore* c = Core();
    return Place(c ? c->duration : 0.0f, tween, "append");
}

Sequence& Sequence::Join(const Tween& tween) {
    auto* c = static_cast<detail::SequenceCore*>(Core());
    return Place(c ? c->lastStart : 0.0f, tween, "join");
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    return Place(TweenManager::CheckDuration(atSeconds, "insert time"), tween, "insert");
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* seq = Editable("append an interval")) {
        // Moves lastStart before extending: on a 2 s timeline, an interval of 1 s lets a following
        // Join land at 2 and an Append at 3.
        seq->lastStart = seq->duration;
        seq->Extend(TweenManager::CheckDuration(seconds, "interval"));
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* seq = Editable("prepend an interval"))
        seq->Shift(TweenManager::CheckDuration(seconds, "interval"));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* seq = Editable("append a callback"))
        seq->PlaceCallback(seq->duration, detail::MakeCallback(std::move(fn)));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (auto* seq = Editable("insert a callback"))
        seq->PlaceCallback(TweenManager::CheckDuration(atSeconds, "callback time"),
                           detail::MakeCallback(std::move(fn)));
    return *this;
}

}  // namespace engine
