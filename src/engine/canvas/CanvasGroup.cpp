#include "engine/canvas/CanvasGroup.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

namespace {

// Calls f on each enabled group from `obj` upwards until a group ignores its parents; stops
// early when f answers false.
template <class F>
void ForEachGroup(const GameObject& obj, F&& f) {
    for (const Transform* t = &obj.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            if (!f(*g)) return;
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& obj) {
    float alpha = 1.0f;
    ForEachGroup(obj, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    bool allowed = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) {
        allowed = g.Interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& obj) {
    bool allowed = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) {
        allowed = g.BlocksRaycasts();
        return allowed;
    });
    return allowed;
}

}  // namespace engine
