/*
 * Places an item box on the tube, keeps it on the wall while it rides, and takes it off the track.
 * Init works out a start distance, starts the follower and gives it callbacks; from then on the
 * follower drives the box. After a follow step the control object takes the follower's position,
 * and a ray cast from there seats the visible box. The distance cell is shared with the box's
 * handle, and Init reads such handles to space the next box.
 */
#include "powerups/PowerupController.hpp"

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/SpawnPool.hpp"
#include "race/track/TrackQuery.hpp"
#include "race/track/TubeSceneController.hpp"

namespace Quaternions = engine::Quaternions;
using engine::Vec3;
namespace V = engine::Vector3f;

void PowerupController::VisitRefs(engine::RefVisitor& visit) {
    visit("pathFollower", pathFollower);
    visit("SplineFollowerGO", SplineFollowerGO);
    visit("ControlGO", ControlGO);
    visit("PowerupVisual", PowerupVisual);
}

// The copy needs a distance cell of its own: with a shared one, two boxes would overwrite each
// other's distance and upset the spacing in Init.
void PowerupController::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    engine::Component::OnCloned(map);
    m_Distance = std::make_shared<float>(0.0f);
    m_Ray = TubeRay{};  // the copy rides pieces of its own
    if (PathFollower* f = pathFollower.Get()) RoomForTheTrack(*f);
}

void PowerupController::Awake() {
    m_PlayerController = PlayerController::Instance();
}

float PowerupController::splinePos() const {
    return pathFollower ? pathFollower->FollowerDistancePassed : 0.0f;
}

// Needs a follower, and a player whose racer has one too, since distance and speed both come from
// that racer. On false the box has already been despawned.
bool PowerupController::Init(const std::vector<PowerupBoxHandle>& others) {
    PathFollower* follower = pathFollower.Get();
    PlayerController* player = m_PlayerController.Get();
    if (!player) player = PlayerController::Instance();
    CharController* racer = player ? player->characterController.Get() : nullptr;
    if (!follower || !racer || !racer->pathFollower) {
        engine::Log::Warning("Item box {} has no follower or no player to ride ahead of; removed", Name());
        Despawn(GetGameObject());
        return false;
    }
    m_Ray = TubeRay{};  // a box from the pool rides pieces of its own, as a new copy does
    engine::Ref<PowerupController> self(this);
    follower->SetFollowerUpdateCallback([self] {
        if (PowerupController* box = self.Get()) box->FollowerUpdate();
    });
    const float p = racer->pathFollower->FollowerDistancePassed;
    float d = p + SpawnDistanceFromPlayer;
    // The last handle decides whether to queue, the farthest one where. With the player at 100 and
    // a single box at 170, the gap of 70 exceeds 60, so d = 170 + 25 = 195; with that box at 150,
    // d stays at 160.
    if (!others.empty() && *others.back().lastDistance - p > SpawnDistanceFromPlayer) {
        float farthest = *others.front().lastDistance;
        for (const PowerupBoxHandle& h : others) farthest = std::max(farthest, *h.lastDistance);
        d = farthest + SpawnDistanceFromEachother;
    }
    follower->InitFollower(0);
    if (!follower->SetFollowOffsetDistance(d)) {
        Despawn(GetGameObject());
        return false;
    }
    // Read once, so the box doesn't follow later speed changes. If the player rides at 20, the box
    // rides at 16 and a lead of 60 lasts 15 seconds.
    follower->SetSpeed(racer->Speed().FollowSpeed() - PowerupSpeedLessFromPlayer);
    powerupAngle = GetEngine().GetRandom().Range(-PowerupMaxAngle, PowerupMaxAngle);
    if (engine::GameObject* control = ControlGO.Get())
        control->GetTransform().SetLocalEulerAngles({0, 0, powerupAngle});
    *m_Distance = d;
    PlaceFromTrack(d);
    follower->StartFollow();
    follower->SetReachedLastTubeEndCallback([self] {
        if (PowerupController* box = self.Get()) box->ReachedLastTubeEnd();
    });
    return true;
}

// Rolls the track's frame around its forward axis, then goes one tube radius along the rolled down
// direction to reach the wall. Needs powerupAngle drawn first; without a track point the pose is
// left alone.
void PowerupController::PlaceFromTrack(float distance) {
    const LevelManager* levels = LevelManager::Instance();
    const TrackQuery* track = levels ? levels->Track() : nullptr;
    TrackPoint at;
    engine::GameObject* control = ControlGO.Get();
    if (!track || !control || !track->Locate(distance, at)) return;
    const engine::Quat frame = Quaternions::LookRotation(at.forward, at.up);
    const engine::Quat rolled = frame * Quaternions::AngleAxis(powerupAngle, engine::Vectors::Forward);
    control->GetTransform().SetPositionAndRotation(at.position, rolled);
    if (engine::GameObject* visual = PowerupVisual.Get()) {
        const Vec3 down = Quaternions::Rotate(rolled, engine::Vectors::Down);
        visual->GetTransform().SetPositionAndRotation(at.position + down * at.tubeRadius, rolled);
    }
}

void PowerupController::FollowerUpdate() {
    engine::GameObject* follower = SplineFollowerGO.Get();
    engine::GameObject* control = ControlGO.Get();
    if (pathFollower) *m_Distance = pathFollower->FollowerDistancePassed;
    if (!follower || !control) return;
    engine::Transform& c = control->GetTransform();
    const engine::Transform& f = follower->GetTransform();
    c.SetPosition(f.Position());
    const Vec3 fe = f.LocalEulerAngles();
    c.SetLocalEulerAngles({fe.x, fe.y, powerupAngle});  // the box keeps its own roll
    RaycastVisualPos();
}

void PowerupController::RaycastVisualPos() {
    engine::GameObject* control = ControlGO.Get();
    if (!control) return;
    const engine::Transform& c = control->GetTransform();
    const Vec3 origin = c.Position();
    const Vec3 down = -c.Up();
    bool found = m_Ray.Cast(pathFollower.Get(), origin, down, layerMask, hit) && hit.distance <= RayLength;
    if (!found) {
        // The piece may have answered with a wall beyond RayLength, so that hit is cleared before
        // the physics world is asked.
        hit = engine::RaycastHit{};
        found = engine::Physics::Raycast(origin, down, hit, RayLength, layerMask);
    }
    if (!found) return;
    if (engine::GameObject* go = hit.gameObject.Get(); go && go->CompareTag("tube"))
        UpdateCharVisualPosRaycasted();
}

void PowerupController::UpdateCharVisualPosRaycasted() {
    engine::GameObject* visual = PowerupVisual.Get();
    engine::GameObject* control = ControlGO.Get();
    if (!visual || !control) return;
    const engine::Transform& c = control->GetTransform();
    engine::Transform& v = visual->GetTransform();
    v.SetPosition(hit.point);
    // V::Angle reads 0 for a degenerate pair and the sign then falls to -1: a hit normal that
    // gives no side turns the box the left way, so the box always sits on the wall.
    const float b = V::Angle(hit.normal, c.Up());
    // The angle has no sign, so the side comes from the control's right axis. A normal leaning 10
    // degrees to the right is 80 from that axis and gives z - 10; leaning left it is 100 away and
    // gives z + 10.
    const float s = V::Angle(c.Right(), hit.normal) > 90 ? 1.0f : -1.0f;
    const Vec3 ce = c.LocalEulerAngles();
    v.SetLocalEulerAngles({ce.x, ce.y, ce.z + b * s});
}

void PowerupController::ReachedLastTubeEnd() {
    // The final distance is stored before the despawn, because handles go on reading the cell.
    if (pathFollower) *m_Distance = pathFollower->FollowerDistancePassed;
    Despawn(GetGameObject());
}
