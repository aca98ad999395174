#pragma once
// One tab of the navigation bar: a toggle with an icon that pops while the tab is active, a
// title shown only on the active tab, a notification dot (shown while wanted and the tab is not
// the active one), and locked / unlocked looks (a locked tab's toggle is not interactable).
#include <string>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/Toggle.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Sequence.hpp"

namespace Pelmar::UISystem::Navigation {

class NavigationTab : public engine::Component {
public:
    NavigationTab() = default;
    NavigationTab(const NavigationTab& other)
        : Component(other), image(other.image), notification(other.notification), title(other.title),
          unlockedState(other.unlockedState), lockedState(other.lockedState) {}

    engine::Sequence sequence;
    bool isNotificationActive = false;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> notification;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::GameObject> unlockedState;
    engine::Ref<engine::GameObject> lockedState;

    bool isActive() const { return m_IsActive; }
    bool isUnlocked() const { return m_IsUnlocked; }
    engine::Toggle* toggle() const;
    engine::RectTransform* rectTransform() const;

    void Initialize(const std::string& tabName, bool isUnlocked);
    void SetUnlockedState(bool isUnlocked);
    void SetTabActive(bool active);
    void SetNotificationActive(bool active);

protected:
    void Awake() override;

private:
    void RefreshDot();
    void PlayActive();
    void PlayInactive();

    mutable engine::Ref<engine::Toggle> m_Toggle;
    bool m_IsActive = false;
    bool m_IsUnlocked = true;
    bool m_LockShown = false;  // the first SetUnlockedState always applies its look
};

}  // namespace Pelmar::UISystem::Navigation
