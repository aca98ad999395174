#pragma once
// The highlight under the navigation bar's active tab. It moves one frame after the tab changes
// (the tab's layout settles first), on a routine of the UI manager's component so it still runs
// while the bar is hidden; the arrows show which way more tabs lie.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/tween/Ease.hpp"

namespace Pelmar::UISystem::Navigation {

class NavigationBarSelection : public engine::Component {
public:
    NavigationBarSelection() = default;
    NavigationBarSelection(const NavigationBarSelection&) = default;

    float Duration = 0.25f;
    engine::Ease Ease = engine::Ease::OutCubic;
    engine::Ref<engine::GameObject> LeftArrow;
    engine::Ref<engine::GameObject> RightArrow;

    void Animate(engine::Transform& targetTransform, bool leftArrowEnabled, bool rightArrowEnabled);

private:
    void MoveNow(engine::Transform& target, bool left, bool right);
    static engine::Routine AnimateNextFrame(engine::Ref<NavigationBarSelection> self, engine::Ref<engine::Transform> target,
                                            bool left, bool right);
};

}  // namespace Pelmar::UISystem::Navigation
