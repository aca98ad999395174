/*
 * Swaps one instantiated object under this component and switches it, its camera and the whole
 * manager on and off. Setup stores the new instance before StartProjection, which acts on the
 * stored references. The event handlers stay registered from Start to OnDestroy, not just while
 * active, because Disable deactivates the very object that Enable must later bring back.
 */
#include "characters/Camera3dToUIManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "foundation/base/EventBus.hpp"

engine::GameObject* Camera3dToUIManager::Setup(const engine::GameObject& objectToRender, float zDistance) {
    if (!GetGameObject().ActiveInHierarchy()) GetGameObject().SetActive(true);
    if (engine::GameObject* previous = ObjectToRender.Get()) GetEngine().Destroy(*previous);
    engine::GameObject& instance = GetEngine().Instantiate(objectToRender, &GetTransform());
    engine::Vec3 local = instance.GetTransform().LocalPosition();
    // Only z is replaced; x and y stay as the new instance has them.
    local.z = zDistance;
    instance.GetTransform().SetLocalPosition(local);
    ObjectToRender = &instance;
    StartProjection();
    return &instance;
}

void Camera3dToUIManager::StartProjection() {
    if (engine::GameObject* camera = Camera.Get()) camera->SetActive(true);
    if (engine::GameObject* shown = ObjectToRender.Get()) shown->SetActive(true);
}

// Only the object is hidden; the camera stays active.
void Camera3dToUIManager::StopProjection() {
    if (engine::GameObject* shown = ObjectToRender.Get()) shown->SetActive(false);
}

void Camera3dToUIManager::Enable() {
    GetGameObject().SetActive(true);
}

void Camera3dToUIManager::Disable() {
    GetGameObject().SetActive(false);
}

void Camera3dToUIManager::Start() {
    EventBus::OnStartButton().Add(this, &Camera3dToUIManager::Disable);
    EventBus::OnMainMenu().Add(this, &Camera3dToUIManager::Enable);
    EventBus::OnGameCompleted().Add(this, &Camera3dToUIManager::Enable);
}

void Camera3dToUIManager::OnDestroy() {
    EventBus::OnStartButton().Remove(this, &Camera3dToUIManager::Disable);
    EventBus::OnMainMenu().Remove(this, &Camera3dToUIManager::Enable);
    EventBus::OnGameCompleted().Remove(this, &Camera3dToUIManager::Enable);
}
