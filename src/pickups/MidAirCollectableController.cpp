/*
 * Runs a floating pick-up from its idle state to its removal. Start launches a routine that keeps
 * the sun sprite facing the camera, and Collect, guarded by a flag, announces the pick-up, moves
 * it and swaps its visuals.
 */
#include "pickups/MidAirCollectableController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "foundation/base/EventBus.hpp"

// m_Collected is left out on purpose, so a copy of a taken pick-up can be taken again.
MidAirCollectableController::MidAirCollectableController(const MidAirCollectableController& other)
    : Component(other),
      visualContainer(other.visualContainer),
      BackgroundSun(other.BackgroundSun),
      CollectEffects(other.CollectEffects) {}

void MidAirCollectableController::VisitRefs(engine::RefVisitor& visit) {
    visit("visualContainer", visualContainer);
    visit("BackgroundSun", BackgroundSun);
    visit("CollectEffects", CollectEffects);
}

void MidAirCollectableController::Start() {
    if (BackgroundSun) StartRoutine(FaceCamera());
}

engine::Routine MidAirCollectableController::FaceCamera() {
    for (;;) {
        // Waiting for the frame's end lets the camera finish its move before the sprite turns to
        // it.
        co_await engine::EndOfFrame{};
        engine::Transform* sun = BackgroundSun.Get();
        // The sprite is looked up anew each frame, and the routine ends once it is gone.
        if (!sun) co_return;
        if (engine::Camera* camera = engine::Camera::Main(GetEngine())) sun->LookAt(camera->GetTransform());
    }
}

void MidAirCollectableController::Collect(engine::Transform& body) {
    if (m_Collected) return;
    // Set before the event is raised, so a listener that leads back here finds the pick-up already
    // taken.
    m_Collected = true;
    EventBus::OnDefaultGliderTaken().Invoke();
    GetTransform().SetPositionAndRotation(body.Position(), body.Rotation());
    if (engine::GameObject* v = visualContainer.Get()) v->SetActive(false);
    if (engine::GameObject* fx = CollectEffects.Get()) fx->SetActive(true);
    GetEngine().Destroy(GetGameObject(), kRemoveAfterSeconds);
}
