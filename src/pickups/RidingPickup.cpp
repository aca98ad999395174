/*
 * Moves a pickup along the track with its own path follower and sticks its visible part to the
 * tube wall. A derived class asks PlayerRide for the player's progress and calls BeginRide, which
 * sets up the follower and its callbacks. From then on the follower drives FollowStep, which
 * copies the follower's pose to the control point, casts a ray down and places Surface().
 * RemoveSelf ends the ride.
 */
#include "pickups/RidingPickup.hpp"

#include <algorithm>
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Physics.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/SpawnPool.hpp"

// The last hit and the ray's state belong to one ride and are not copied.
RidingPickup::RidingPickup(const RidingPickup& other)
    : Component(other),
      pathFollower(other.pathFollower),
      SplineFollowerGO(other.SplineFollowerGO),
      ControlGO(other.ControlGO),
      SpawnDistanceFromPlayer(other.SpawnDistanceFromPlayer),
      layerMask(other.layerMask) {}

void RidingPickup::VisitRefs(engine::RefVisitor& visit) {
    visit("pathFollower", pathFollower);
    visit("SplineFollowerGO", SplineFollowerGO);
    visit("ControlGO", ControlGO);
}

void RidingPickup::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    Component::OnCloned(map);
    PathFollower* follower = pathFollower.Get();
    LevelManager* levels = LevelManager::Instance();
    ILevelGenerator* generator = levels ? levels->LevelGenerator() : nullptr;
    if (follower && generator) follower->AlreadyPassedTubeScenes.reserve(generator->Tubes().size());
}

float RidingPickup::splinePos() const {
    const PathFollower* f = pathFollower.Get();
    return f ? f->FollowerDistancePassed : 0.0f;
}

// On false, both outputs are left untouched, so callers set them beforehand.
bool RidingPickup::PlayerRide(float& distance, float& speed) {
    PlayerController* player = PlayerController::Instance();
    CharController* racer = player ? player->characterController.Get() : nullptr;
    PathFollower* follower = racer ? racer->pathFollower.Get() : nullptr;
    if (!follower) return false;
    distance = follower->FollowerDistancePassed;
    speed = racer->Speed().FollowSpeed();
    return true;
}

void RidingPickup::RemoveSelf() {
    Despawn(GetGameObject());
}

// The roll is written only once the follower has accepted the target; after a failure it keeps its
// old value.
bool RidingPickup::BeginRide(float target, float speed, float maxAngle, float& roll) {
    PathFollower* follower = pathFollower.Get();
    engine::Transform* control = ControlGO.Get();
    if (!follower || !control) {
        RemoveSelf();
        return false;
    }
    m_Ray = TubeRay{};  // a pickup from the pool rides pieces of its own, as a new copy does
    // The callbacks hold a reference and check it at each call, instead of keeping a bare pointer
    // to a pickup that may be gone.
    engine::Ref<RidingPickup> self(this);
    follower->SetFollowerUpdateCallback([self] {
        if (RidingPickup* p = self.Get()) p->FollowStep();
    });
    follower->InitFollower(0);
    if (!follower->SetFollowOffsetDistance(target)) {
        RemoveSelf();
        return false;
    }
    // The follower counts its distance from its first step on; the pickup is read before that
    // (the gem's distance by the item boxes), so it starts counted where it was placed.
    follower->FollowerDistancePassed = std::max(target, 0.0f);
    follower->SetSpeed(speed);
    roll = GetEngine().GetRandom().Range(-maxAngle, maxAngle);
    // Must be set before the first FollowStep, which reads the roll back from the control point
    // and carries it on.
    control->SetLocalEulerAngles({0, 0, roll});
    follower->StartFollow();
    follower->SetReachedLastTubeEndCallback([self] {
        if (RidingPickup* p = self.Get()) p->RemoveSelf();
    });
    // Places the pickup at once, so a reused one does not show where its last ride left it.
    FollowStep();
    return true;
}

void RidingPickup::FollowStep() {
    engine::Transform* control = ControlGO.Get();
    const engine::Transform* follower = SplineFollowerGO.Get();
    if (!control || !follower) return;
    const engine::Vec3 fe = follower->EulerAngles();
    // Pitch and yaw come from the follower, while z stays the control point's own roll.
    control->SetPositionAndRotation(follower->Position(),
                                    engine::Quaternions::Euler(fe.x, fe.y, control->EulerAngles().z));
    const engine::Vec3 origin = control->Position();
    const engine::Vec3 up = control->Up();
    const engine::Vec3 down = -up;
    // The pieces' own walls answer first, as they do for the racers; the world is the fallback.
    bool found = m_Ray.Cast(pathFollower.Get(), origin, down, layerMask, hit) && hit.distance <= kRayLength;
    if (!found) {
        // Drops what the first cast may have left, such as a wall beyond 5 m, so it cannot pass
        // for the fallback's result.
        hit = engine::RaycastHit{};
        found = engine::Physics::Raycast(origin, down, hit, kRayLength, layerMask);
    }
    // Whatever lies first under the ray counts: an object without the "tube" tag leaves the
    // visible part where it was.
    if (!found || !hit.gameObject || !hit.gameObject->CompareTag("tube")) return;
    engine::Transform* surface = Surface();
    if (!surface) return;
    const engine::Vec3 right = control->Right();
    const auto angle = [](engine::Vec3 a, engine::Vec3 b) {
        const float d = glm::length(a) * glm::length(b);
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors slightly past 1, where acos gives NaN;
        // the clamp prevents that.
        return std::acos(std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    };
    const float a = angle(hit.normal, up);
    // The angle between normal and up has no sign, so the right vector tells the side. With a roll
    // of 30, a normal leaning 10 degrees to the right is 80 from right, giving -1 and a final z of
    // 20; leaning left it is 100 from right, giving 40.
    const float s = angle(right, hit.normal) > 90 ? 1.0f : -1.0f;
    const engine::Vec3 ce = control->EulerAngles();
    surface->SetPositionAndRotation(hit.point, engine::Quaternions::Euler(ce.x, ce.y, ce.z + a * s));
}
