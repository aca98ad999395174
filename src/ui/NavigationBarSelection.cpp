/*
 * Slides the highlight to a tab's horizontal position and sets the arrows. Animate leaves the
 * one-frame wait to a routine that then calls MoveNow; without a manager to run it, MoveNow is
 * called at once.
 */
#include "ui/NavigationBarSelection.hpp"

#include "engine/tween/Tweens.hpp"
#include "ui/UIManager.hpp"

namespace Pelmar::UISystem::Navigation {

void NavigationBarSelection::Animate(engine::Transform& targetTransform, bool leftArrowEnabled,
                                     bool rightArrowEnabled) {
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        MoveNow(targetTransform, leftArrowEnabled, rightArrowEnabled);
        return;
    }
    manager->StartRoutine(AnimateNextFrame(this, &targetTransform, leftArrowEnabled, rightArrowEnabled));
}

// Static, with references taken by value, because the highlight or the tab may be gone when the
// routine resumes; then nothing moves.
engine::Routine NavigationBarSelection::AnimateNextFrame(engine::Ref<NavigationBarSelection> self,
                                                         engine::Ref<engine::Transform> target, bool left, bool right) {
    co_await engine::NextFrame{};
    NavigationBarSelection* s = self.Get();
    engine::Transform* t = target.Get();
    if (s && t) s->MoveNow(*t, left, right);
}

void NavigationBarSelection::MoveNow(engine::Transform& target, bool left, bool right) {
    // Ends a move still under way, so quick tab changes do not leave two tweens pulling at x.
    engine::Tweens::Kill(GetTransform());
    engine::Tweens::MoveX(GetTransform(), target.Position().x, Duration).SetEase(Ease);
    if (LeftArrow) LeftArrow->SetActive(left);
    if (RightArrow) RightArrow->SetActive(right);
}

}  // namespace Pelmar::UISystem::Navigation
