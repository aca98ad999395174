#pragma once
// One tab of a tab strip inside a screen: a toggle whose visual part grows while the tab is on,
// a selection mark shown only while on, and a notification dot shown while the owner wants it
// and the tab is not the active one. The tab reacts to its own toggle (its listener is added on
// creation, so it runs before the strip's, which is added on the strip's first frame).
#include "engine/canvas/Toggle.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Pelmar::Common::View {

class TabView : public engine::Component {
public:
    TabView() = default;
    TabView(const TabView& other)
        : Component(other), scaleTime(other.scaleTime), maxScale(other.maxScale), view(other.view),
          selection(other.selection), notification(other.notification) {}

    bool isActive = false;
    bool isNotificationActive = false;
    float scaleTime = 0.2f;
    float maxScale = 1.1f;
    engine::Ref<engine::GameObject> view;
    engine::Ref<engine::GameObject> selection;
    engine::Ref<engine::GameObject> notification;

    // The toggle on the tab's own object.
    engine::Toggle* Toggle() const;

    void SetNotificationActive(bool active);
    void UpdateNotification();
    void Activate();
    void Deactivate();

protected:
    void Awake() override;

private:
    void ScaleViewTo(float scale);
    mutable engine::Ref<engine::Toggle> m_Toggle;
};

}  // namespace Pelmar::Common::View
