#pragma once
// Clips what lies below it to its rectangle, for hits as for drawing: a pointer outside the
// mask never reaches the elements inside it (a scroll view's items scrolled out of sight).
#include "engine/core/Component.hpp"

namespace engine {

class RectMask : public Component {
public:
    RectMask() = default;
    RectMask(const RectMask&) = default;
};

}  // namespace engine
