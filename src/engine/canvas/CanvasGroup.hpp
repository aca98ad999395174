#pragma once
// Alpha and input switches for a whole subtree. Groups multiply down the hierarchy: the alpha
// an element shows is the product of the alphas of the groups above it, and a group that says
// not interactable or not blocking raycasts says so for everything below it. A group that
// ignores parent groups stops the walk upwards at itself. A disabled group has no effect.
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float Alpha() const { return m_Alpha; }
    void SetAlpha(float a) { m_Alpha = Mathf::Clamp01(a); }
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_BlocksRaycasts = on; }
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_IgnoreParentGroups = on; }

    // What the groups on `obj` and above it say, honouring ignore-parent-groups.
    static float EffectiveAlpha(const GameObject& obj);
    static bool AllowsInteraction(const GameObject& obj);
    static bool AllowsRaycasts(const GameObject& obj);

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

}  // namespace engine
