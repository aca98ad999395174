#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween. Build it in the frame
// it is created (before its first update); once it has started its layout is fixed.
//
// Rules:
// - Append places at the end of the timeline, Join at the start of the last item added, Insert
//   at a given time. A tween's delay becomes its offset from that place. A tween can join one
//   sequence, only before it has started; endless loops inside a sequence play once.
// - The sequence's ease (Linear by default) warps the whole timeline; the tweens inside keep
//   their own eases within their stretch of it.
// - Values are read when the playhead first reaches a tween, so a tween that follows another on
//   the same property starts where that one ended.
// - Callbacks, the inserted ones and those of the tweens inside, fire as the playhead moves
//   forward over them, in timeline order even when one update jumps over several, and at most
//   once per loop of the sequence. Moving back (a yoyo loop, an overshooting ease) fires none.
#include <functional>

#include "engine/tween/Tween.hpp"

namespace engine {

namespace detail {
class SequenceCore;
}

class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);  // shifts everything already placed
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    // The same sequence as a plain handle (to append it to another sequence, or store it).
    operator Tween() const { return Tween(m_Manager, m_Slot, m_Generation); }  // NOLINT: implicit on purpose

private:
    friend class TweenManager;
    template <class>
    friend class TweenControls;
    Sequence(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : TweenControls(manager, slot, generation) {}
    // The sequence core, if the handle is live and the layout may still change; logs otherwise.
    detail::SequenceCore* Editable(const char* what) const;
    Sequence& Place(float at, const Tween& tween, const char* what);
};

}  // namespace engine
