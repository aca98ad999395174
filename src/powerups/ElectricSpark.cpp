/*
 * Moves one spark along the track and strikes the bots it meets. Set launches it: it detaches the
 * follower, hooks FollowerUpdate to the follower's steps, registers the spark with its effect and
 * lists the bots. Each step then moves the spark, extends the trail and tests the bots by distance
 * along the track. DisableSpark reverses the launch by taking the follower back before the object
 * is despawned, so Set can run again on the same spark.
 */
#include "powerups/ElectricSpark.hpp"

#include <algorithm>
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/RacerFeedback.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/SpawnPool.hpp"
#include "race/track/TubeSceneController.hpp"

namespace {
// A missing racer or follower counts as standing at distance 0.
float Distance(const CharController* cc) {
    return cc && cc->pathFollower ? cc->pathFollower->FollowerDistancePassed : 0.0f;
}
}  // namespace

void ElectricSpark::VisitRefs(engine::RefVisitor& visit) {
    visit("pathFollower", pathFollower);
    visit("lineRenderer", lineRenderer);
}

ElectricSpark::ElectricSpark(const ElectricSpark& other)
    : engine::Component(other),
      pathFollower(other.pathFollower),
      lineRenderer(other.lineRenderer),
      currentSettings(other.currentSettings),
      currentSettingsOwner(other.currentSettingsOwner),
      currentCharController(other.currentCharController) {
    // Room for a full field, so a spark's first trip lists the bots and its strikes in place.
    botControllersArray.reserve(32);
    m_Struck.reserve(32);
}

// currentSettings is a plain pointer into the effect, so it is handed out only while the Ref to
// that effect still resolves; after that callers get null.
ElectricPowerupController::SettingsClass* ElectricSpark::Settings() const {
    return currentSettingsOwner ? currentSettings : nullptr;
}

ElectricPowerupController* ElectricSpark::Effect() const {
    return currentSettingsOwner ? static_cast<ElectricPowerupController*>(currentSettingsOwner.Get()) : nullptr;
}

void ElectricSpark::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    engine::Component::OnCloned(map);
    if (PathFollower* f = pathFollower.Get()) RoomForTheTrack(*f);
    if (engine::LineRenderer* line = lineRenderer.Get()) {
        // The count is raised to kTrailRoom and put back at once: the trail looks unchanged, but
        // its room is made here and not during a ride.
        const int had = line->PositionCount();
        line->SetPositionCount(kTrailRoom);
        line->SetPositionCount(had);
    }
}

// Notes the follower's local pose while it is still under the spark. GatherParts restores exactly
// this, so it must be taken before the first Set detaches the follower.
void ElectricSpark::Awake() {
    if (const PathFollower* f = pathFollower.Get()) {
        const engine::Transform& t = f->GetTransform();
        m_FollowerPosition = t.LocalPosition();
        m_FollowerRotation = t.LocalRotation();
        m_FollowerScale = t.LocalScale();
    }
}

float ElectricSpark::charFollowerCurentDistance() const {
    return Distance(currentCharController.Get());
}

void ElectricSpark::Set(bool isForward, CharController& charController, ElectricPowerupController& effect) {
    currentCharController = &charController;
    currentSettings = &effect.Settings;
    currentSettingsOwner = &effect;
    // A spark from the pool still carries its last trip: without clearing these, bots struck then
    // would be passed over now and the old trail would show.
    m_Struck.clear();
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(0);
    if (PathFollower* f = pathFollower.Get()) {
        f->GetTransform().SetParent(nullptr, true);
        // The follower leaves the spark's hierarchy, so its callback holds a Ref and does nothing
        // once the spark is gone.
        engine::Ref<ElectricSpark> self(this);
        f->SetFollowerUpdateCallback([self] {
            if (ElectricSpark* s = self.Get()) s->FollowerUpdate();
        });
        f->InitFollower(0);
        f->SetFollowOffsetDistance(Distance(&charController));
        // With a follow speed of 10 and the default multiplier of 2 the spark travels at 20.
        f->SetSpeed(charController.Speed().FollowSpeed() * effect.Settings.electricSpeedMultiplier);
        f->StartFollow();
        if (engine::SplineFollower* sf = f->splineFollower.Get())
            sf->SetDirection(isForward ? engine::SplineDirection::Forward
                                       : engine::SplineDirection::Backward);
    }
    effect.AddSpark(*this);
    botControllersArray.clear();
    if (BotManager* bots = BotManager::Instance())
        for (BotController* b : bots->botControllers) botControllersArray.emplace_back(b);
}

void ElectricSpark::DisableSpark() {
    if (!GetGameObject().ActiveSelf()) return;  // already back in the pool
    // Gathered before the despawn, so that the follower goes back together with the spark and is
    // not left at the scene root.
    GatherParts();
    Despawn(GetGameObject());
}

void ElectricSpark::GatherParts() {
    if (PathFollower* f = pathFollower.Get()) {
        f->StopFollow();
        engine::Transform& t = f->GetTransform();
        // The pose is restored only if the follower is away, so a repeated call merely stops it
        // again.
        if (t.Parent() != &GetTransform()) {
            t.SetParent(&GetTransform(), false);
            t.SetLocalPosition(m_FollowerPosition);
            t.SetLocalRotation(m_FollowerRotation);
            t.SetLocalScale(m_FollowerScale);
        }
    }
}

void ElectricSpark::OnDestroy() {
    // Still at the scene root when the spark is destroyed out: it goes too.
    if (PathFollower* f = pathFollower.Get())
        if (f->GetTransform().Parent() != &GetTransform()) GetEngine().Destroy(f->GetGameObject());
}

// One step of the flight. With the player at 100, the spark at 108 and affectArea 10, the gap of 8
// passes and a bot on the water at 104 is struck; bots at exactly 100 or 108 are not. At 111 the
// spark still moves and draws but strikes nobody.
void ElectricSpark::FollowerUpdate() {
    PathFollower* f = pathFollower.Get();
    auto* settings = Settings();
    if (!f || !settings) return;
    const engine::Vec3 at = f->GetTransform().Position() + settings->ElectrickLineOffset;
    GetTransform().SetPosition(at);
    if (engine::LineRenderer* line = lineRenderer.Get()) {
        const int n = line->PositionCount();
        // The old count is the index of the new last point: with 3 points the count becomes 4 and
        // index 3 is written.
        line->SetPositionCount(n + 1);
        line->SetPosition(n, at);
    }
    const float mine = f->FollowerDistancePassed;
    const float player = charFollowerCurentDistance();
    if (std::fabs(mine - player) > settings->affectArea) return;
    const float lo = std::min(mine, player), hi = std::max(mine, player);
    Sprint1Container* hub = Sprint1Container::Instance();
    for (const auto& ref : botControllersArray) {
        // The list dates from the launch, so a bot may have gone since; its Ref then gives null
        // and it is skipped.
        BotController* bot = ref.Get();
        CharController* cc = bot ? bot->characterController.Get() : nullptr;
        if (!cc || !cc->IsOnWater()) continue;
        const float d = Distance(cc);
        if (!(d > lo && d < hi)) continue;
        // One strike per bot and spark: the bot stays between the spark and the player for many
        // steps, and striking it at each would bump it to a fresh random side and stop the
        // player's control again every step.
        if (std::find(m_Struck.begin(), m_Struck.end(), ref) != m_Struck.end()) continue;
        m_Struck.push_back(ref);
        if (hub) hub->SparkHit(*cc, currentCharController.Get());
        racer_feedback::Effect([](SoundEffect& s) { s.PLayeElectrocutedEnemy(); });
        if (CharRigidController* body = cc->charRigidController.Get()) {
            body->SetElectricVFX(true);
            // The effect outlives this spark's flight and keeps the body, so the glow can be
            // switched off after the spark is back in the pool.
            if (ElectricPowerupController* effect = Effect()) effect->AddStruck(*body);
        }
    }
}
