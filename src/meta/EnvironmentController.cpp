/*
 * Ties a piece of scenery to the race cycle: it joins the world's environment, goes out of sight
 * after a race start, comes back with the menu, and can lend the scene its fog. Start does the
 * registering and OnDestroy undoes the event and fog parts, each guarded by its own flag. With the
 * hybrid meta feature off, Start leaves both flags false and the object stays passive.
 */
#include "meta/EnvironmentController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/RenderSettings.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "meta/WorldManager.hpp"
#include "race/track/TubeSceneController.hpp"

void EnvironmentController::Start() {
    auto* features = Pelmar::Features::FeatureManager::Configuration();
    if (!features || !static_cast<bool>(features->HybridMeta)) return;
    if (WorldManager* worlds = WorldManager::Instance())
        if (WorldEnvironment* environment = worlds->Environment()) environment->Add(*this);
    EventBus::OnRaceStart().Add(this, &EnvironmentController::HideEnvironment);
    EventBus::OnMainMenu().Add(this, &EnvironmentController::RestoreEnvironment);
    m_Listening = true;
    if (!useFogRuntime) return;
    // The scene's values must be read before ApplyOwnFog overwrites them, as OnDestroy puts these
    // copies back.
    const engine::RenderSettings& fog = GetEngine().GetSystem<engine::RenderSettings>();
    prevFogEnabled = fog.Fog();
    prevFogColor = fog.FogColor();
    prevFogStart = fog.FogStartDistance();
    prevFogEnd = fog.FogEndDistance();
    m_FogTaken = true;
    ApplyOwnFog();
}

void EnvironmentController::ApplyOwnFog() {
    engine::RenderSettings& fog = GetEngine().GetSystem<engine::RenderSettings>();
    fog.SetFog(fogEnabled);
    fog.SetFogMode(engine::FogMode::Linear);
    fog.SetFogColor(fogColor);
    fog.SetFogStartDistance(fogStart);
    fog.SetFogEndDistance(fogEnd);
}

void EnvironmentController::OnDestroy() {
    // The fog comes before the listening test because the two are undone independently; an
    // environment that never took the fog must not write its default copies into the scene.
    if (m_FogTaken) {
        engine::RenderSettings& fog = GetEngine().GetSystem<engine::RenderSettings>();
        fog.SetFog(prevFogEnabled);
        fog.SetFogColor(prevFogColor);
        fog.SetFogStartDistance(prevFogStart);
        fog.SetFogEndDistance(prevFogEnd);
    }
    if (!m_Listening) return;
    EventBus::OnRaceStart().Remove(this, &EnvironmentController::HideEnvironment);
    EventBus::OnMainMenu().Remove(this, &EnvironmentController::RestoreEnvironment);
}

void EnvironmentController::SetPosition(const TubeSceneController* tube) {
    if (!tube) return;
    SetPosition(tube->GetTransform().Position(), tube->GetTransform().Rotation());
}

void EnvironmentController::SetPosition(engine::Vec3 position, engine::Quat rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
}

void EnvironmentController::SetSceneryVisible(bool visible) {
    for (engine::Transform* child : GetTransform().Children()) child->GetGameObject().SetActive(visible);
}

void EnvironmentController::HideEnvironment() {
    if (!isStartEnvironment) return;
    // A second race start replaces the pending hide, so the delay counts from the latest start and
    // two hides never wait together.
    StopRoutine(m_Hide);
    m_Hide = StartRoutine(HideAfterStart());
}

engine::Routine EnvironmentController::HideAfterStart() {
    co_await engine::WaitForSeconds{kHideAfterStartSeconds};
    SetSceneryVisible(false);
}

void EnvironmentController::RestoreEnvironment() {
    // Stop first: if the menu opens 2 s after the start, a hide left waiting would switch the
    // scenery off again 1 s later.
    StopAllRoutines();
    m_Hide = {};
    SetSceneryVisible(true);
}
