/*
 * Places the race gem on the track and switches it between its fresh and taken looks. Awake
 * records where the collect effect belongs, and Init restores that state, asks StartDistance for a
 * free spot and hands over to BeginRide. On pickup, PlayCollectFX has to run before
 * SetVisualActive.
 */
#include "pickups/RaceGemController.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/SpawnPool.hpp"

// The collected flag, the roll and the effect's home are not copied: Awake reads the home from the
// copy's own effect, and the ride sets the rest.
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

// With the default 60 m and 20 m and a player at 100 m, the gem would start at 160. A newest box
// at 150 is only 50 m ahead, so 160 stands; a newest box at 200 with none farther moves the gem to
// 220.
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
    // The newest box only decides whether the rule applies; the whole list is searched because a
    // box added earlier may be farther along. Boxes without a follower are skipped.
    for (const auto& box : boxes)
        if (float d = 0; boxDistance(box, d)) farthest = std::max(farthest, d);
    return farthest + SpawnDistanceFromEachother;
}

void RaceGemController::Awake() {
    RidingPickup::Awake();
    if (const engine::GameObject* fx = collectFX.Get()) {
        const engine::Transform& t = fx->GetTransform();
        m_FxParent = engine::Ref<engine::Transform>(t.Parent());
        m_FxPosition = t.LocalPosition();
        m_FxRotation = t.LocalRotation();
        m_FxScale = t.LocalScale();
    }
}

void RaceGemController::Init() {
    // The reset comes before the player check, so a gem that cannot ride still goes back with its
    // fresh look.
    m_Collected = false;
    if (engine::GameObject* v = visualObject.Get()) v->SetActive(true);
    if (engine::GameObject* fx = collectFX.Get()) {
        engine::Transform& t = fx->GetTransform();
        if (engine::Transform* home = m_FxParent.Get(); home && t.Parent() != home) {
            t.SetParent(home, false);
            t.SetLocalPosition(m_FxPosition);
            t.SetLocalRotation(m_FxRotation);
            t.SetLocalScale(m_FxScale);
        }
        fx->SetActive(false);
    }
    float distance = 0, speed = 0;
    if (!PlayerRide(distance, speed)) {
        Despawn(GetGameObject());
        return;
    }
    // The speed is fixed here, not updated later: for a player holding 20 m/s the gem rides at 16,
    // and a 60 m gap closes in 15 s.
    BeginRide(StartDistance(distance), speed - PowerupSpeedLessFromPlayer, PowerupMaxAngle, powerupAngle);
}

void RaceGemController::PlayCollectFX() {
    if (engine::GameObject* fx = collectFX.Get()) {
        // Moved under the root first, because an effect left below the visual would vanish when
        // SetVisualActive hides it.
        fx->GetTransform().SetParent(&GetTransform(), true);
        fx->SetActive(true);
    }
}

// Switches the visual off, and marks the gem as taken until the next Init.
void RaceGemController::SetVisualActive() {
    m_Collected = true;
    if (engine::GameObject* v = visualObject.Get()) v->SetActive(false);
}
