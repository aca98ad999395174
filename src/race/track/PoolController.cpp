#include "race/track/PoolController.hpp"

#include "engine/core/Engine.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/TubeSceneController.hpp"  // RemapRef

float PoolController::WaterHeight() const {
    if (const engine::GameObject* water = PoolWater.Get()) return water->GetTransform().Position().y;
    return GetTransform().Position().y;
}

void PoolController::Awake() {
    GetEngine().GetSystem<RaceTrackLink>().poolController = this;
}

void PoolController::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    RemapRef(PoolWater, map);
}
