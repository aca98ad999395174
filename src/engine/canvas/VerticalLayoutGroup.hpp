#pragma once
// Lays its children out in a column, top to bottom.
#include "engine/canvas/LayoutGroup.hpp"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;

protected:
    bool IsVertical() const override { return true; }
};

}  // namespace engine
