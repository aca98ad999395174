/*
 * Scores landings on a ringed target, spins and removes collectable coins, and turns a carousel
 * while holding its seats upright. The target prepares its ring order and surface height in Awake,
 * and CalculateScore relies on both. A coin has two phases, switched by Collect, and its Update
 * does the work of each. Carousel and seats each run an end-of-frame routine tied to being
 * enabled, where the carousel must turn before the seats correct themselves.
 */
#include "obstacles/TargetModeProps.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "characters/CameraUtils.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/mesh/Mesh.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "obstacles/TargetModeViews.hpp"

namespace {
float Horizontal(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

// ---- concentric target ----------------------------------------------------------------------

void ConcentricTarget::Awake() {
    // Scoring uses this sorted copy, so later changes to scoreRings do not reach it. The stable
    // sort keeps rings of equal priority in their listed order, which decides the score where they
    // overlap.
    orderedScoreRings = scoreRings;
    std::stable_sort(orderedScoreRings.begin(), orderedScoreRings.end(),
                     [](const ScoreRing& a, const ScoreRing& b) { return a.Priority > b.Priority; });
    // The top of the target's surface: the highest corner of its mesh collider's box in the world.
    topPositionY = GetTransform().Position().y;
    if (const auto* mesh = GetGameObject().GetComponentInChildren<engine::MeshCollider>(true)) {
        if (const auto& shape = mesh->GetMesh()) {
            const engine::Bounds& b = shape->GetBounds();
            float top = -std::numeric_limits<float>::infinity();
            for (int i = 0; i < 8; ++i) {
                // The bits of i pick min or max per axis: i = 5 takes max x, min y and max z. All
                // eight corners are needed because on a tilted target the highest one may come
                // from any of them.
                const engine::Vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                                          i & 4 ? b.max.z : b.min.z};
                top = std::max(top, mesh->GetTransform().TransformPoint(corner).y);
            }
            topPositionY = top;
        }
    }
    for (ScoreRing& ring : scoreRings)
        for (auto& label : ring.Labels)
            if (auto* l = label.Get()) l->SetText(std::to_string(ring.Score));
}

int ConcentricTarget::CalculateScore(const engine::GameObject& character, engine::Vec3& hitPosition) const {
    const engine::Vec3 from = character.GetTransform().Position();
    engine::RaycastHit hit;
    if (character.CompareTag(kCharacterTag) && engine::Physics::Raycast(from, engine::Vectors::Down, hit)) {
        // The height is left at 0 for now because Horizontal ignores y; the target's top is filled
        // in once a ring matches.
        hitPosition = {hit.point.x, 0, hit.point.z};
        const engine::Transform& t = GetTransform();
        const float scale = t.LocalScale().x;
        for (const ScoreRing& ring : orderedScoreRings) {
            const engine::Vec3 centre = t.TransformPoint(ring.LocalPosition);
            // A radius of 2 on a target scaled by 1.5 reaches 3 m, edge included. The first match
            // returns, so a high-priority inner ring wins over a wider one around it.
            if (Horizontal(centre, hitPosition) <= ring.Radius * scale) {
                hitPosition.y = topPositionY;
                return ring.Score;
            }
        }
    }
    // Reached with the wrong tag, no ground below, or a point outside every ring. It overwrites
    // whatever the ray test stored, using the character's own x and z.
    hitPosition = {from.x, topPositionY, from.z};
    return 1;
}

void ConcentricTarget::Update() {
    engine::Transform* camera = nullptr;
    hasCamera = CameraUtils::TryGetMainCameraTransform(camera);
    mainCameraTransform = camera;
    if (!hasCamera) return;
    ShowLabels(Horizontal(camera->Position(), GetTransform().Position()) <= hideDistance);
}

void ConcentricTarget::ShowLabels(bool show) {
    for (ScoreRing& ring : scoreRings)
        for (auto& label : ring.Labels)
            if (auto* l = label.Get()) show ? l->Show() : l->Hide();
}

void ConcentricTarget::VisitRefs(engine::RefVisitor& visit) {
    for (ScoreRing& ring : scoreRings) visit("scoreRings.Labels", ring.Labels);
    for (ScoreRing& ring : orderedScoreRings) visit("orderedScoreRings.Labels", ring.Labels);
    visit("mainCameraTransform", mainCameraTransform);
}

// ---- coin target ----------------------------------------------------------------------------

void CoinTarget::Collect() {
    // This flag moves Update from spinning to clearing away. The collider goes off at once, so the
    // coin is not met again while its particles play.
    collected = true;
    if (auto* c = collider.Get()) c->SetEnabled(false);
    if (auto* i = inner.Get()) i->GetGameObject().SetActive(false);
    if (auto* p = collectParticles.Get()) p->Play(true);
}

void CoinTarget::Update() {
    engine::Transform* i = inner.Get();
    if (!collected) {
        if (i) {
            // Scaled by frame time, so the spin does not depend on frame rate: 90 degrees per
            // second over 0.02 s turns 1.8 degrees.
            const float dt = GetEngine().GetTime().DeltaTime();
            i->SetLocalRotation(i->LocalRotation() *
                                engine::Quaternions::AngleAxis(rotationSpeed * dt, engine::Vectors::Forward));
        }
        return;
    }
    // Applied per frame, not per second: a scale of 1 becomes 0.3, then 0.09.
    if (i) i->SetLocalScale(i->LocalScale() * kShrinkPerFrame);
    const engine::ParticleSystem* p = collectParticles.Get();
    // Without a particle system there is nothing to wait for, and the coin goes on the first
    // Update after Collect.
    if (!p || !p->IsEffectAlive(true)) GetEngine().Destroy(GetGameObject());
}

void CoinTarget::VisitRefs(engine::RefVisitor& visit) {
    visit("inner", inner);
    visit("collectParticles", collectParticles);
    visit("collider", collider);
}

// ---- carousel -------------------------------------------------------------------------------

void karusselController::OnEnable() {
    KarusseleRoutineC = StartRoutine(KarusseleRoutine());
}

void karusselController::OnDisable() {
    if (KarusseleRoutineC) StopRoutine(KarusseleRoutineC);
    // Dropping the handle keeps a stopped routine from being stopped again; the next OnEnable
    // starts a new one.
    KarusseleRoutineC = {};
}

engine::Routine karusselController::KarusseleRoutine() {
    for (;;) {
        co_await engine::EndOfFrame{};
        engine::Transform& t = GetTransform();
        const float dt = GetEngine().GetTime().DeltaTime();
        t.SetLocalRotation(t.LocalRotation() * engine::Quaternions::AngleAxis(Speed * dt, engine::Vectors::Up));
    }
}

void karuselCapsule::OnEnable() {
    // Started after the carousel's own turn (it woke first, as the capsules are its children), so
    // the seat is put back upright after the carousel has turned it.
    m_Routine = StartRoutine(KeepUpright());
}

void karuselCapsule::Start() {
    // Taken in world space, so it can be restored whatever angle the parent has reached.
    m_Euler = GetTransform().EulerAngles();
    m_Recorded = true;
}

void karuselCapsule::OnDisable() {
    if (m_Routine) StopRoutine(m_Routine);
    m_Routine = {};
}

engine::Routine karuselCapsule::KeepUpright() {
    for (;;) {
        co_await engine::EndOfFrame{};
        // The routine starts in OnEnable, before Start has necessarily run; without this check the
        // seat could be forced to zero angles. The flag survives disabling, so a re-enabled seat
        // returns to the recorded orientation.
        if (m_Recorded) GetTransform().SetEulerAngles(m_Euler);
    }
}
