/*
 * Forwards static calls to the current engine's physics world, looked up afresh on each call so no
 * pointer is carried from one engine to the next. World is the single gate: with no engine it logs
 * and returns null, and its callers here then give no hit, an empty list, false or a fixed
 * gravity. Settings made at such a time are dropped, not saved for a later engine.
 */
#include "engine/physics/Physics.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

PhysicsWorld* Physics::World() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("Physics called with no running engine.");
        return nullptr;
    }
    return &engine->GetSystem<PhysicsWorld>();
}

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           std::uint32_t layerMask, bool hitTriggers) {
    PhysicsWorld* w = World();
    return w ? w->Raycast(origin, direction, maxDistance, layerMask, hitTriggers) : std::nullopt;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, bool hitTriggers) {
    // The float in third place selects the overload returning an optional, so this does not call
    // itself. On a miss, hit keeps its old contents.
    auto result = Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    if (!result) return false;
    hit = *result;
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, bool hitTriggers) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers)
             : std::vector<RaycastHit>{};
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World();
    // False also covers a missing world, so it does not prove that the layers collide.
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

Vec3 Physics::Gravity() {
    PhysicsWorld* w = World();
    return w ? w->Gravity() : Vec3{0, -9.81f, 0};
}

void Physics::SetGravity(Vec3 gravity) {
    if (PhysicsWorld* w = World()) w->SetGravity(gravity);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace engine
