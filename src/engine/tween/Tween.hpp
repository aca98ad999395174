#pragma once
// Handle to one tween (or, after conversion, to a sequence): a weak id into the engine's
// TweenManager. Default-constructed, or made from bad input, it is inactive and every call on it
// does nothing. See TweenControls for the rules every handle follows.
#include "engine/tween/TweenControls.hpp"

namespace engine {

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;

private:
    friend class TweenManager;
    friend class Sequence;
    template <class>
    friend class TweenControls;
    Tween(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : TweenControls(manager, slot, generation) {}
};

}  // namespace engine
