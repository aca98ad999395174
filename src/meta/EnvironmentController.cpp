#include "meta/EnvironmentController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/EventBus.hpp"
#include "foundation/Features.hpp"
#include "meta/WorldManager.hpp"
#include "race/TubeSceneController.hpp"

void EnvironmentController::Start() {
    auto* features = Pelmar::Features::FeatureManager::Configuration();
    if (!features || !static_cast<bool>(features->HybridMeta)) return;
    if (WorldManager* worlds = WorldManager::Instance())
        if (WorldEnvironment* environment = worlds->Environment()) environment->Add(*this);
    EventBus::OnRaceStart().Add(this, &EnvironmentController::OnRaceStart);
    EventBus::OnMainMenu().Add(this, &EnvironmentController::OnMainMenu);
    m_Listening = true;
}

void EnvironmentController::OnDestroy() {
    if (!m_Listening) return;
    EventBus::OnRaceStart().Remove(this, &EnvironmentController::OnRaceStart);
    EventBus::OnMainMenu().Remove(this, &EnvironmentController::OnMainMenu);
}

void EnvironmentController::SetPosition(const TubeSceneController* tube) {
    if (!tube) return;
    GetTransform().SetPosition(tube->GetTransform().Position());
    GetTransform().SetRotation(tube->GetTransform().Rotation());
}

void EnvironmentController::SetSceneryVisible(bool visible) {
    for (engine::Transform* child : GetTransform().Children()) child->GetGameObject().SetActive(visible);
}

void EnvironmentController::OnRaceStart() {
    if (!isStartEnvironment) return;
    engine::Ref<EnvironmentController> self(this);
    engine::Tweens::DelayedCall(GetEngine(), kHideAfterStartSeconds, [self] {
        if (self) self->SetSceneryVisible(false);
    });
}

void EnvironmentController::OnMainMenu() {
    SetSceneryVisible(true);
}
