// The racer on the tube wall: every physics step the follower calls back here, the pivot takes
// the follower's pose rolled by the steering angle, one ray down from the pivot finds the wall,
// and the body sits on the hit point leaning to the wall's normal. Nothing here allocates: it
// runs for every racer in every physics step.
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/RacerLink.hpp"
#include "characters/TubeRay.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"

using engine::Vec3;
using engine::Quaternions::Euler;
namespace V = engine::Vector3f;

namespace {
// The angle between two directions, 0 when they are too short to tell (a racer standing
// still has no direction to steer by).
float GuardedAngle(Vec3 a, Vec3 b, bool& tooShort) {
    tooShort = V::Magnitude(a) * V::Magnitude(b) < 1e-15f;
    return tooShort ? 0.0f : V::Angle(a, b);
}
}  // namespace

void CharController::BindFollowStep(bool is360) {
    if (!pathFollower) return;
    if (m_FollowBound && m_Follow360 == is360) return;
    m_FollowBound = true;
    m_Follow360 = is360;
    if (is360)
        pathFollower->SetFollowerUpdateCallback([this] { FollowSplineUpdate360(); });
    else
        pathFollower->SetFollowerUpdateCallback([this] { FollowSplineUpdate(); });
}

void CharController::checkFollowing360Tube(bool is360) {
    if (IsPlayer() && Link().CameraFollowing360Tube) Link().CameraFollowing360Tube(is360);
    BindFollowStep(is360);
}

engine::Vec3 CharController::RiderBodyPosition() const {
    engine::Transform* b = Body();
    return b ? b->Position() : Vec3{0, 0, 0};
}

void CharController::FollowSplineUpdate() {
    if (charRidingStatus == CharRidingStatus::Rode) return;
    KeepApart();
    CharControlUpdatePos();
    if (charVisualController) charVisualController->RollAnimation();
    RaycastCharVisualPos();
    CharVelocityCalculate();
    CheckPassedDistance();
    if (!IsPlayer() && Link().BotUpdatePassedDistance && pathFollower)
        Link().BotUpdatePassedDistance(*this, pathFollower->FollowerDistancePassed);
}

void CharController::FollowSplineUpdate360() {
    KeepApart();
    CharControlUpdatePos360();
    if (charVisualController) charVisualController->RollAnimation();
    RaycastCharVisualPos360();
    CharVelocityCalculate();
    CheckPassedDistance();
    if (!IsPlayer() && Link().BotUpdatePassedDistance && pathFollower)
        Link().BotUpdatePassedDistance(*this, pathFollower->FollowerDistancePassed);
}

void CharController::CharControlUpdatePos() {
    engine::Transform* p = Pivot();
    engine::Transform* f = Follower();
    if (!p || !f) return;
    const Vec3 fe = f->EulerAngles();
    const float dt = GetEngine().GetTime().FixedDeltaTime();
    // The steering angle is reached gradually, over the shorter way round; parting from a racer
    // it overlaps moves the racer at once (KeepApart).
    const float r = m_Steering.PivotRoll(p->LocalEulerAngles().z + m_Spacing.TakeRoll(), dt);
    p->SetPositionAndRotation(f->Position(), Euler(fe.x, fe.y, r));
}

void CharController::CharControlUpdatePos360() {
    engine::Transform* p = Pivot();
    engine::Transform* f = Follower();
    if (!p || !f) return;
    const Vec3 fe = f->LocalEulerAngles();
    p->SetPositionAndRotation(f->Position(), Euler(fe.x, fe.y, fe.z + m_Steering.Roll()));
}

bool CharController::PivotPoseNow(PivotPose& out) const {
    engine::Transform* p = Pivot();
    if (!p) return false;
    out.position = p->Position();
    out.rotation = p->Rotation();
    out.up = engine::Quaternions::Rotate(out.rotation, engine::Vectors::Up);
    return true;
}

bool CharController::RaycastDown() {
    PivotPose pivot;
    return PivotPoseNow(pivot) && RaycastDownFrom(pivot);
}

bool CharController::RaycastDownFrom(const PivotPose& pivot) {
    const Vec3 down = -pivot.up;
    // The piece under the follower answers for its own wall: past an open channel's rim there
    // is nothing below, whatever the ray would meet further on. The world query serves only
    // where the piece cannot answer (off the track, or a piece without its own geometry).
    switch (m_TubeRay.Ask(pathFollower.Get(), pivot.position, down, layerMask, hit)) {
        case TubeRay::Answer::Hit:
            return true;
        case TubeRay::Answer::NoWall:
            hit = engine::RaycastHit{};
            return false;
        case TubeRay::Answer::AskTheWorld:
            break;
    }
    hit = engine::RaycastHit{};
    return engine::Physics::Raycast(pivot.position, down, hit, engine::Physics::Infinity, layerMask);
}

void CharController::RaycastCharVisualPos() {
    RaycastCharVisualPosFrom(false);
}

void CharController::RaycastCharVisualPos360() {
    RaycastCharVisualPosFrom(true);
}

void CharController::RaycastCharVisualPosFrom(bool is360) {
    // One read of the pivot serves the ray and the placement: nothing moves it in between.
    PivotPose pivot;
    TubeAtBottomExists = PivotPoseNow(pivot) && RaycastDownFrom(pivot);
    if (_characterStatus != CharacterStatus::OnTube) return;  // the body is left to physics
    // Rolled past the rim with no tube volume held: the racer leaves the tube here, from the rim
    // where the body last sat. A racer high on the wall is out of the volumes before its ray
    // misses the wall, so leaving the last volume alone cannot tell it (see
    // CharacterExitedTube).
    if (!TubeAtBottomExists && TubesThatCharacterIsOn.empty() && m_Flight.TubeChecks()) {
        CharacterExitedTube_();
        return;
    }
    if (TubeAtBottomExists) {
        if (!hit.gameObject || !hit.gameObject->CompareTag(TubeTag)) return;
        if (is360)
            PlaceOnHit360(pivot);
        else
            PlaceOnHit(pivot);
    } else {
        UpdateCharVisualPosNotRaycasted();
    }
}

void CharController::UpdateCharVisualPosRaycasted() {
    PivotPose pivot;
    if (PivotPoseNow(pivot)) PlaceOnHit(pivot);
}

void CharController::UpdateCharVisualPosRaycasted360() {
    PivotPose pivot;
    if (PivotPoseNow(pivot)) PlaceOnHit360(pivot);
}

void CharController::PlaceOnHit(const PivotPose& pivot) {
    engine::Transform* b = Body();
    if (!b) return;
    const engine::Quat pr = pivot.rotation;
    const Vec3 right = engine::Quaternions::Rotate(pr, engine::Vectors::Right);
    bool tiny = false;
    const float lean = GuardedAngle(hit.normal, pivot.up, tiny);
    const float sideAngle = GuardedAngle(right, hit.normal, tiny);
    const float s = !tiny && sideAngle > 90 ? 1.0f : -1.0f;
    const Vec3 pe = engine::Quaternions::ToEuler(pr);
    const float dt = GetEngine().GetTime().FixedDeltaTime();
    const float f = engine::Mathf::LerpAngle(b->EulerAngles().z, pe.z + lean * s,
                                             engine::Mathf::Clamp01(CharNormalReaction * dt));
    b->SetPositionAndRotation(hit.point, Euler(pe.x, pe.y, f));
    if (engine::Transform* v = Visual()) CharVisualControlR = v->Position() - pivot.position;
}

void CharController::PlaceOnHit360(const PivotPose& pivot) {
    engine::Transform* p = Pivot();
    if (!p || !rb) return;
    const Vec3 right = engine::Quaternions::Rotate(pivot.rotation, engine::Vectors::Right);
    bool tiny = false;
    error = GuardedAngle(hit.normal, pivot.up, tiny);
    anglewithright = GuardedAngle(right, hit.normal, tiny);
    m = anglewithright > 90 ? 1.0f : -1.0f;
    const Vec3 pe = p->LocalEulerAngles();
    // On a 360-degree tube the physics engine moves the body, so it sweeps the loop.
    rb->MovePosition(hit.point);
    rb->MoveRotation(Euler(pe.x, pe.y, pe.z + m * error));
    if (engine::Transform* v = Visual()) CharVisualControlR = v->Position() - pivot.position;
}

void CharController::UpdateCharVisualPosNotRaycasted() {
    engine::Transform* p = Pivot();
    engine::Transform* b = Body();
    if (!p || !b) return;
    // Nothing below: keep the last measured distance from the axis.
    b->SetPosition(p->Position() - p->Up() * V::Magnitude(CharVisualControlR));
    b->SetLocalRotation(p->LocalRotation());
}

void CharController::CharVelocityCalculate() {
    engine::Transform* v = Visual();
    if (!v) return;
    const Vec3 pos = v->Position();
    if (V::SqrMagnitude(pos - lastPos) < 1e-10f) return;
    const float now = GetEngine().GetTime().FixedTime();
    deltaTime = now - lastTime;
    if (deltaTime > 0) velocity = (pos - lastPos) / deltaTime;
    lastPos = pos;
    lastTime = now;
}

void CharController::CheckPassedDistance() {
    RacerLink& link = Link();
    if (IsPlayer()) {
        if (link.UpdatePlayerSliderPos) link.UpdatePlayerSliderPos();
    } else if (CurrentRacePos == 0 && pathFollower && link.UpdateLeaderSliderPos) {
        link.UpdateLeaderSliderPos(pathFollower->FollowerDistancePassed);
    }
}
