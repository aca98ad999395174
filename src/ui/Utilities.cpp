/*
 * Keeps a rectangle's height in step with the canvas, and switches the background loading priority
 * for a while. For the height, Awake finds the canvas and safe area and records the starting
 * height, Update watches for a new canvas height, and both finish in SetHeight. For the priority,
 * construction and Dispose both go through Apply, which sets the engine's scene loading and, when
 * there is one, the platform application.
 */
#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/SafeAreaPanel.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/PlatformServices.hpp"
#include "ui/AdjustRectTransformHeight.hpp"
#include "ui/BackgroundLoadingPriorityScope.hpp"

namespace Pelmar::Common::Utils {

void AdjustRectTransformHeight::Awake() {
    engine::Transform* parent = GetTransform().Parent();
    if (!canvasRectTransform && parent)
        if (auto* canvas = parent->GetGameObject().GetComponentInParent<engine::Canvas>())
            canvasRectTransform = &canvas->GetRectTransform();
    if (!safeAreaRectTransform && parent)
        if (auto* safe = parent->GetGameObject().GetComponentInParent<engine::SafeAreaPanel>())
            safeAreaRectTransform = dynamic_cast<engine::RectTransform*>(&safe->GetTransform());
    rectTransform = dynamic_cast<engine::RectTransform*>(&GetTransform());
    // Recorded before SetHeight first overwrites it, so later changes scale from the starting
    // height instead of compounding.
    if (rectTransform) rectTransformHeight = rectTransform->Size().y;
    if (canvasRectTransform) screenHeight = canvasRectTransform->Size().y;
    SetHeight();
}

void AdjustRectTransformHeight::Update() {
    engine::RectTransform* canvas = canvasRectTransform.Get();
    if (!canvas) return;
    const float h = canvas->Size().y;
    if (h == screenHeight) return;
    screenHeight = h;
    SetHeight();
}

void AdjustRectTransformHeight::SetHeight() {
    engine::RectTransform* rt = rectTransform.Get();
    if (!rt || defaultHeight == 0) return;
    // With a defaultHeight of 1920, a height of 200 becomes 250 on a 2400 canvas; a safe area 2300
    // high then takes off 50, half the difference.
    float height = rectTransformHeight * screenHeight / defaultHeight;
    if (engine::RectTransform* safe = safeAreaRectTransform.Get(); safe && canvasRectTransform)
        height -= 0.5f * (canvasRectTransform->Size().y - safe->Size().y);
    engine::Vec2 size = rt->SizeDelta();
    size.y = height;
    rt->SetSizeDelta(size);
}

BackgroundLoadingPriorityScope::BackgroundLoadingPriorityScope(platform::LoadingPriority priority) { Apply(priority); }

// Goes back to _defaultPriority, not to whatever was set before the scope; the flag makes a second
// call do nothing.
void BackgroundLoadingPriorityScope::Dispose() {
    if (m_Disposed) return;
    m_Disposed = true;
    Apply(_defaultPriority);
}

void BackgroundLoadingPriorityScope::Apply(platform::LoadingPriority priority) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    engine::ThreadPriority level = engine::ThreadPriority::Normal;
    switch (priority) {
        case platform::LoadingPriority::Low: level = engine::ThreadPriority::Low; break;
        case platform::LoadingPriority::BelowNormal: level = engine::ThreadPriority::BelowNormal; break;
        case platform::LoadingPriority::Normal: level = engine::ThreadPriority::Normal; break;
        case platform::LoadingPriority::High: level = engine::ThreadPriority::High; break;
    }
    e->Scenes().SetBackgroundLoadingPriority(level);
    if (platform::IApplication* app = foundation::CurrentApplication()) app->SetBackgroundLoadingPriority(priority);
}

}  // namespace Pelmar::Common::Utils
