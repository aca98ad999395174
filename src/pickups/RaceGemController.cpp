#include "pickups/RaceGemController.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/RaceTrackLink.hpp"

RaceGemController::RaceGemController(const RaceGemController& other)
    : RidingPickup(other),
      SpawnDistanceFromEachother(other.SpawnDistanceFromEachother),
      PowerupSpeedLessFromPlayer(other.PowerupSpeedLessFromPlayer),
      PowerupContainer(other.PowerupContainer),
      PowerupMaxAngle(other.PowerupMaxAngle),
      visualObject(other.visualObject),
      collectFX(other.collectFX) {}

void RaceGemController::VisitRefs(engine::RefVisitor& visit) {
    RidingPickup::VisitRefs(visit);
    visit("PowerupContainer", PowerupContainer);
    visit("visualObject", visualObject);
    visit("collectFX", collectFX);
}

float RaceGemController::StartDistance(float playerDistance) const {
    const float own = playerDistance + SpawnDistanceFromPlayer;
    const auto& boxes = GetEngine().GetSystem<RaceTrackLink>().allPowerups;
    auto boxDistance = [](const engine::Ref<engine::GameObject>& box, float& out) {
        const engine::GameObject* go = box.Get();
        const PathFollower* f = go ? go->GetComponentInChildren<PathFollower>(true) : nullptr;
        if (!f) return false;
        out = f->FollowerDistancePassed;
        return true;
    };
    float newest = 0;
    if (boxes.empty() || !boxDistance(boxes.back(), newest)) return own;
    if (newest - playerDistance <= SpawnDistanceFromPlayer) return own;
    float farthest = newest;
    for (const auto& box : boxes)
        if (float d = 0; boxDistance(box, d)) farthest = std::max(farthest, d);
    return farthest + SpawnDistanceFromEachother;
}

void RaceGemController::Init() {
    float distance = 0, speed = 0;
    if (!PlayerRide(distance, speed)) {
        GetEngine().Destroy(GetGameObject());
        return;
    }
    BeginRide(StartDistance(distance), speed - PowerupSpeedLessFromPlayer, PowerupMaxAngle, powerupAngle);
}

void RaceGemController::PlayCollectFX() {
    if (engine::GameObject* fx = collectFX.Get()) {
        fx->GetTransform().SetParent(&GetTransform(), true);
        fx->SetActive(true);
    }
}

void RaceGemController::SetVisualActive() {
    m_Collected = true;
    if (engine::GameObject* v = visualObject.Get()) GetEngine().Destroy(*v);
}
