#pragma once
// A transition asset: builds the tween sequence a view opens or closes with. The returned
// sequence is already playing (every sequence starts by itself); the view only attaches its
// completion. Positions, scales or values the transition sets "at once" are set while it builds,
// before the sequence starts. A transition whose arguments do not fit logs a warning and returns
// an inactive sequence; the view then opens or closes at once.
#include <string_view>

#include "engine/tween/Sequence.hpp"
#include "ui/UITransitionParams.hpp"

namespace Pelmar::UISystem {
class UIView;
}

namespace Pelmar::UISystem::Transitions {

class UITransition {
public:
    virtual ~UITransition() = default;

    float Duration = 0.3f;

    virtual engine::Sequence InTransitionSequence(UIView& view, const UITransitionParams* transitionParams) = 0;
    virtual engine::Sequence OutTransitionSequence(UIView& view, const UITransitionParams* transitionParams) = 0;
    virtual std::string_view ClassName() const = 0;

protected:
    // "Wrong transition params passed to <class>", and no sequence.
    engine::Sequence WrongParams() const;
};

}  // namespace Pelmar::UISystem::Transitions
