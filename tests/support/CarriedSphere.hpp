#pragma once
// The ride tests' yardstick: where a carried racer's sphere is, measured from the poses alone,
// and how far a trigger box lies from it. They compare what the physics world reports (enter,
// exit, held volumes) with this after every step.
#include <optional>
#include <glm/glm.hpp>
#include "characters/CharController.hpp"
#include "characters/RacerLayers.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace testing_support {

struct CarriedSphere {
    engine::Vec3 centre{};
    float radius = 0;
};

// The racer's body sphere in world space while the tube carries it on the riding layer; none
// while it flies, falls or is not on the track.
inline std::optional<CarriedSphere> CarriedRacerSphere(const CharController* racer) {
    if (!racer || racer->characterStatus() != CharacterStatus::OnTube) return std::nullopt;
    const engine::GameObject& body = *racer->charRigidContainer;
    if (body.Layer() != racer_layers::Racer) return std::nullopt;
    const auto* sphere = body.GetComponent<engine::SphereCollider>();
    return CarriedSphere{body.GetTransform().TransformPoint(sphere->Center()),
                         sphere->Radius() * body.GetTransform().LossyScale().x};
}

// How far the sphere's surface is from the box, in metres (negative: they overlap). The box is
// measured in its own object's scale.
inline float GapToBox(const engine::BoxCollider& box, const CarriedSphere& s) {
    const engine::Transform& t = box.GetTransform();
    const engine::Vec3 scale = t.LossyScale();
    const engine::Vec3 half = box.Size() * 0.5f * scale;
    const engine::Vec3 local = t.InverseTransformPoint(s.centre) * scale - box.Center() * scale;
    return glm::length(local - glm::clamp(local, -half, half)) - s.radius;
}

}  // namespace testing_support
