#pragma once
// Lays its children out in a row, left to right.
#include "engine/canvas/LayoutGroup.hpp"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;

protected:
    bool IsVertical() const override { return false; }
};

}  // namespace engine
