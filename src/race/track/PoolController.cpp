/*
 * Reads the water's height afresh from a transform on each call, and enters the pool in the
 * per-engine link on waking.
 */
#include "race/track/PoolController.hpp"

#include "engine/core/Engine.hpp"
#include "race/track/RaceTrackLink.hpp"

float PoolController::WaterHeight() const {
    if (const engine::GameObject* water = PoolWater.Get()) return water->GetTransform().Position().y;
    return GetTransform().Position().y;
}

void PoolController::Awake() {
    // A pool that wakes later replaces this one in the slot.
    GetEngine().GetSystem<RaceTrackLink>().poolController = this;
}

void PoolController::VisitRefs(engine::RefVisitor& visit) {
    visit("PoolWater", PoolWater);
}
