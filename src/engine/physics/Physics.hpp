#pragma once
// The game's static-style physics calls (Physics::Raycast, Physics::IgnoreLayerCollision, ...),
// resolved through the running engine's PhysicsWorld so nothing global outlives an engine.
// Without a running engine they log an error and do nothing.
#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

class Physics {
public:
    static constexpr std::uint32_t AllLayers = PhysicsWorld::AllLayers;
    static constexpr float Infinity = PhysicsWorld::Infinity;

    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                             std::uint32_t layerMask = AllLayers, bool hitTriggers = false);
    // The same, filling `hit` and saying whether anything was hit, as the game's code reads.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        std::uint32_t layerMask = AllLayers, bool hitTriggers = false);
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                              std::uint32_t layerMask = AllLayers, bool hitTriggers = false);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);
    static void SyncTransforms();

    // The running engine's world, created on first use; null without a running engine.
    static PhysicsWorld* World();
};

}  // namespace engine
